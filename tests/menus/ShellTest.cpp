// The shell on the real game scene: the screens it switches between, the settings toggles, the
// rating reward, the background pause, the showcase behind the menu and its freeze, and the
// reward panel's count.
#include <algorithm>
#include <cmath>

#include "ShellScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenPosition.h"
#include "ragdoll/StickMan.h"

namespace shell_test {

namespace {
const char* const kSelect = "UI/PnlSelectStage";
const char* const kMenu = "UI/PnlMainMenu";
const char* const kPause = "UI/PnlPause";
}  // namespace

class ShellTest : public ShellScene {
  protected:
    MainMenuCTL& menu() { return *MainMenuCTL::_instance; }
    GamePlayCTL& run() { return *GamePlayCTL::_instance; }
    Func& profile() { return *Func::_instance; }
    float TimeScale() { return engine().time.timeScale; }
    /// Level select, then map 1's card: the run in set-up.
    void EnterRun() {
        Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
        StartMap(1);
        ASSERT_TRUE(run().MapCurrent) << "map 1 did not open";
    }
};

TEST_F(ShellTest, MenuLevelSelectAndRunSwitchAsTheButtonsSay) {
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_TRUE(Shown("Showcase"));
    EXPECT_TRUE(run()._IsAnimMainMenuIsPlay);
    EXPECT_FALSE(Shown(kSelect));

    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_TRUE(Shown(kSelect));
    EXPECT_FALSE(Shown("Showcase"));
    EXPECT_FLOAT_EQ(TimeScale(), 1);

    // A locked map opens on its price and trial buttons; no run starts.
    Frames(45);
    Tap("UI/PnlSelectStage/Content/GridLevel/Map2");
    EXPECT_TRUE(Shown(kSelect));
    EXPECT_FALSE(run().MapCurrent);

    Tap("UI/PnlSelectStage/BackButton/BtnBack");
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_TRUE(Shown("Showcase"));

    EnterRun();
    EXPECT_TRUE(Shown("GamePlay"));
    EXPECT_TRUE(Shown("UI/PnlUiGamePlay"));
    EXPECT_FALSE(Shown(kSelect));
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_FALSE(run()._IsAnimMainMenuIsPlay);

    Tap("UI/PnlUiGamePlay/Pause/BtnPause");
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    Tap("UI/PnlPause/Body/BtnResume");
    EXPECT_FALSE(Shown(kPause));
    EXPECT_FLOAT_EQ(TimeScale(), 1);

    Tap("UI/PnlUiGamePlay/Pause/BtnPause");
    Tap("UI/PnlPause/Body/BtnMenu");
    EXPECT_FALSE(Shown(kPause));
    EXPECT_FALSE(Shown("GamePlay"));
    EXPECT_TRUE(Shown(kSelect));
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_EQ(run().countSuggestBackMenu, 1);
}

TEST_F(ShellTest, TogglingSoundTwiceRestoresItAndTheKnob) {
    auto* knob = At("UI/PnlSetting/Body/Sound/Toggle/Knob")->GetComponent<eng::TweenPosition>();
    auto* click = At("Controllers/Click")->GetComponent<eng::AudioSource>();
    Tap("UI/PnlMainMenu/Settings/BtnSetting");
    ASSERT_TRUE(Shown("UI/PnlSetting"));
    const eng::Vec3 start = knob->node()->LocalPosition();
    EXPECT_EQ(start, knob->from) << "sound on: the knob rests at the tween's start";

    Tap("UI/PnlSetting/Body/Sound/Toggle");
    EXPECT_EQ(profile().Sound(), -1.0f);
    EXPECT_TRUE(Shown("UI/PnlSetting/Body/Sound/Toggle/TxtSoundOff"));
    EXPECT_FALSE(Shown("UI/PnlSetting/Body/Sound/Toggle/TxtSoundOn"));
    Frames(30);
    EXPECT_EQ(knob->node()->LocalPosition(), knob->to);

    // With sound off the buttons make no click.
    click->Stop();
    menu().ClickButton();
    EXPECT_FALSE(click->IsPlaying());

    Tap("UI/PnlSetting/Body/Sound/Toggle");
    EXPECT_EQ(profile().Sound(), 1.0f);
    EXPECT_TRUE(Shown("UI/PnlSetting/Body/Sound/Toggle/TxtSoundOn"));
    Frames(30);
    EXPECT_EQ(knob->node()->LocalPosition(), start);

    Tap("UI/PnlSetting/Body/Slow/Toggle");
    EXPECT_EQ(profile().Slow(), -1.0f);
    Tap("UI/PnlSetting/Body/BtnClose");
    EXPECT_FALSE(Shown("UI/PnlSetting"));
}

TEST_F(ShellTest, RatingRewardOf555IsPaidOnceAndOnlyWhenOffered) {
    struct Case {
        int offered;
        int firstPaid;
    };
    for (Case c : {Case{1, 555}, Case{0, 0}}) {
        SCOPED_TRACE(c.offered);
        eng::prefs::Current().SetInt("IsRewardRateGame", c.offered);
        profile().IsRate(false);
        profile().Coin(10);
        menu().ActivePnlRate(true);
        Frames(20);  // the prompt pops in
        EXPECT_EQ(Shown("UI/Pnlrate/Body/TxtRate"), c.offered == 1);
        Tap("UI/Pnlrate/Body/BtnRateNow");
        EXPECT_FALSE(Shown("UI/Pnlrate"));
        EXPECT_EQ(int(profile().Coin()), 10 + c.firstPaid);
        EXPECT_EQ(Shown("UI/PnlCoin"), c.offered == 1) << "the reward panel counts the 555";
        Frames(60 * 6);  // the reward panel runs out
        menu().ActivePnlRate(true);
        Frames(20);
        Tap("UI/Pnlrate/Body/BtnRateNow");
        EXPECT_EQ(int(profile().Coin()), 10 + c.firstPaid) << "a second rating pays nothing";
        EXPECT_FALSE(Shown("UI/PnlCoin"));
    }
}

TEST_F(ShellTest, BackgroundPausesOnlyARun) {
    eng::input::FeedAppPause(true);
    eng::input::FeedAppPause(false);
    EXPECT_FALSE(Shown(kPause)) << "on the main menu";
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    eng::input::FeedAppPause(true);
    eng::input::FeedAppPause(false);
    EXPECT_FALSE(Shown(kPause)) << "on the level select";
    StartMap(1);
    eng::input::FeedAppPause(true);
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    eng::input::FeedAppPause(false);
    EXPECT_TRUE(Shown(kPause)) << "coming back keeps the pause";
}

TEST_F(ShellTest, ShowcaseScoresNothingAndStaysSilent) {
    profile().Sound(1);
    ASSERT_TRUE(run()._IsAnimMainMenuIsPlay);
    ASSERT_TRUE(run()._StickManMainMenu);
    eng::Node* doll = run()._StickManMainMenu->node();
    EXPECT_TRUE(doll->IsChildOf(run().ParentAnim.get()));
    eng::Vec3 before = doll->GetComponent<StickMan>()->_TargetFollowCam->Position();
    Frames(240);
    eng::Vec3 after = doll->GetComponent<StickMan>()->_TargetFollowCam->Position();
    EXPECT_GT((after - before).Length(), 2.0f) << "the showcase doll was launched";
    EXPECT_EQ(run().Score, 0);
    for (const auto& [type, total] : run().AllScores) EXPECT_EQ(total, 0);
    // No hit, crash or bomb one-shot anywhere in the showcase (a steam vent may hiss), and the
    // doll neither screams nor sounds its hits.
    for (eng::AudioSource* s : At("Showcase")->GetComponentsInChildren<eng::AudioSource>(true))
        EXPECT_EQ(s->LastOneShot().count, 0) << s->node()->Name();
    for (eng::AudioSource* s : doll->GetComponentsInChildren<eng::AudioSource>(true))
        EXPECT_FALSE(s->IsPlaying()) << s->node()->Name();
}

TEST_F(ShellTest, EnteringARunEndsEveryFreezeOfTheShowcase) {
    ASSERT_TRUE(run()._IsAnimMainMenuIsPlay);
    // Two hits in a row leave two freezes pending; only the last is in _CoroSlowTime.
    run().ChangeSlowTime();
    Frames(3);
    run().ChangeSlowTime();
    EnterRun();
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(run()._IsAnimMainMenuIsPlay);
    Frames(60);
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "an earlier freeze fired in the run";
    // A body's slow-on-hit in the run asks for a freeze: none comes.
    run().ChangeSlowTime();
    Frames(60);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(ShellTest, ShowcaseFreezesAQuarterSecondAfterAHit) {
    run().ChangeSlowTime();
    Frames(14);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    Frames(2);
    EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
    // A new showcase (back from the level select) starts at full speed.
    menu().LevelSelectShow();
    menu().LevelSelectShow();
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(ShellTest, RewardPanelCountsInStepsOf49) {
    auto* figure = At("UI/PnlCoin/TxtNumCoin")->GetComponent<eng::Label>();
    menu().ShowPnlCoin(1000);
    std::vector<std::string> seen;
    for (int i = 0; i < 90; ++i) {
        if (figure->node()->ActiveInHierarchy() && (seen.empty() || seen.back() != figure->text))
            seen.push_back(figure->text);
        Frames(1);
    }
    // Twenty steps of 49; the twentieth (+980) gives way to the amount in the same frame.
    ASSERT_EQ(seen.size(), 21u) << testing::PrintToString(seen);
    EXPECT_EQ(seen.front(), "+0");
    for (int i = 1; i < 20; ++i) EXPECT_EQ(seen[size_t(i)], eng::Str("+", 49 * i));
    EXPECT_EQ(seen.back(), "+1000");
}

}  // namespace shell_test
