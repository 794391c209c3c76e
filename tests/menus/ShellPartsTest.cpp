// The shell's parts on their own: a flying coin's jump, the loading controller against loads
// that report chosen progress, and playing the screens by keyboard and by controller.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "ShellScene.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefs.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameRuntime.h"
#include "menus/EffectCoin.h"
#include "menus/GameLanguage.h"
#include "menus/LevelCTL.h"
#include "menus/Loading.h"
#include "menus/SceneLoad.h"
#include "profile/Func.h"
#include "run/ForceBar.h"

namespace shell_test {

// [SECTION] flying coin

class EffectCoinTest : public ::testing::Test {
  protected:
    EffectCoinTest() {
        RegisterAllComponents();
        coin = engine.CreateNode("Coin")->AddComponent<EffectCoin>();
    }
    ~EffectCoinTest() override {
        // Runs while the `engine` member is still alive, since members are destroyed only after
        // this body. The flush completes the destruction that Destroy asks for.
        engine.Destroy(coin->node());
        engine.FlushDestroyed();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame(kFrame);
    }
    eng::Engine engine;
    EffectCoin* coin = nullptr;
};

TEST_F(EffectCoinTest, HeightZeroOrLessFliesStraightAndArrives) {
    for (float height : {0.0f, -50.0f}) {
        SCOPED_TRACE(height);
        // Both heights reuse one coin, and the flight before leaves it inactive at the
        // destination, so it is switched on and put back at the start.
        coin->node()->SetActive(true);
        coin->node()->SetLocalPosition({0, 0, 0});
        const eng::Vec3 dest{300, 400, 0};
        coin->OnStart(dest, 1, height);
        // The check multiplies across instead of dividing, so a coin still at x = 0 passes too; at
        // the destination both sides are 1200. The 10 frames after the loop carry the flight past
        // its end.
        for (int i = 0; i < 55; ++i) {
            Frames(1);
            eng::Vec3 p = coin->node()->LocalPosition();
            // On the straight line from the start: y / x stays 4 / 3.
            EXPECT_NEAR(p.y * 3, p.x * 4, 1e-2f) << "frame " << i;
        }
        Frames(10);
        // Exact equality: the coin has to finish on the destination itself, not on a last
        // interpolated point close to it.
        EXPECT_EQ(coin->node()->LocalPosition(), dest);
        EXPECT_FALSE(coin->node()->ActiveSelf()) << "an arrived coin is free again";
    }
}

TEST_F(EffectCoinTest, ArcBulgesDownLeftAtMidFlightAndIgnoresThePause) {
    engine.time.timeScale = 0;  // paused: the flight runs on real time
    coin->node()->SetLocalPosition({0, 0, 0});
    coin->OnStart({300, 400, 0}, 1, 200);
    while (coin->JumpProgress < 0.5f) Frames(1);
    eng::Vec3 p = coin->node()->LocalPosition();
    // The loop stops at the first frame at or past one half, so the expected position is worked
    // out from the progress actually reached.
    float t = coin->JumpProgress;
    // The sine is 0 at both ends and 1 halfway. At t = 0.5, h is 200, so x = 150 - 300 = -150 and
    // y = 200 - 400 = -200.
    float h = std::sin(eng::kPi * t) * 200;
    EXPECT_NEAR(p.x, 300 * t - 1.5f * h, 0.5f);
    EXPECT_NEAR(p.y, 400 * t - 2.0f * h, 0.5f);
    EXPECT_NEAR(p.x, 150 - 300, 20.0f) << "about 300 left of the midpoint";

    // A new jump mid-flight starts again from where the coin is.
    coin->Jump({0, 0, 0}, 0, 1);
    EXPECT_LT(coin->JumpProgress, 0.05f) << "the progress starts again from 0";
    Frames(1);
    eng::Vec3 q = coin->node()->LocalPosition();
    // p lies near (-150, -200), about 250 from the origin. The origin is both the first flight's
    // start and the new target, so a jump that snapped to either would break the bound of 20.
    EXPECT_LT((q - p).Length(), 20.0f);
}

// [SECTION] loading

/// A load that reports the progress values it is given, one per piece of work.
class ScriptedLoad : public SceneLoadOperation {
  public:
    explicit ScriptedLoad(std::deque<float> steps) : steps_(std::move(steps)) {}
    float progress() const override { return progress_; }
    bool isDone() const override { return done_; }
    // One call does one piece of work. Activation is tested before the next step is taken, so the
    // call that reports 0.9 does not finish the load; a later call does, and only if activation is
    // allowed. Once the steps run out, the progress stays at the last value.
    void Advance() override {
        if (allowSceneActivation && progress_ >= 0.9f) {
            done_ = true;
            return;
        }
        if (!steps_.empty()) {
            progress_ = steps_.front();
            steps_.pop_front();
        }
    }
    bool activatedAtStart = false;

  private:
    std::deque<float> steps_;
    float progress_ = 0;
    bool done_ = false;
};

class LoadingTest : public ::testing::Test {
  protected:
    LoadingTest() { RegisterAllComponents(); }
    ~LoadingTest() override {
        // The factory is set outside the fixture, and the one Run installs captures that call's
        // locals by reference, so it is replaced before the next test.
        sceneload::SetFactory({});
        engine.FlushDestroyed();
    }
    /// Runs a loading scene over loads reporting `steps`; returns the bar's fill each frame.
    std::vector<float> Run(std::deque<float> steps, int frames, bool* done) {
        // A non-owning view of the load, null until the factory is called; hence the null tests
        // below.
        ScriptedLoad* load = nullptr;
        sceneload::SetFactory([&](int index, eng::Node*) {
            EXPECT_EQ(index, 1) << "the loading scene brings in the game scene";
            // The steps are copied into the load, so a further call of the factory would start the
            // same script afresh.
            auto op = std::make_unique<ScriptedLoad>(steps);
            load = op.get();
            return op;
        });
        eng::Node* root = engine.CreateNode("Loading");
        auto* bar = engine.CreateNode("Bar", root)->AddComponent<eng::Image>();
        bar->fillAmount = 0;
        auto* loading = engine.CreateNode("Loader", root)->AddComponent<Loading>();
        loading->loadingImg = bar;
        std::vector<float> fills;
        for (int i = 0; i < frames; ++i) {
            engine.StepFrame(kFrame);
            // Recorded before the test for the end, so the frame in which the load finishes is in
            // the result as well.
            fills.push_back(bar->fillAmount);
            if (load && load->isDone()) break;
        }
        *done = load && load->isDone();
        engine.Destroy(root);
        return fills;
    }
    eng::Engine engine;
};

TEST_F(LoadingTest, BarFollowsTheLoadAndActivatesAtNinetyPercent) {
    bool done = false;
    // Expected frame by frame: 0 before any progress shows, then 0.3, then 1 in place of the
    // reported 0.9.
    std::vector<float> fills = Run({0.3f, 0.9f}, 20, &done);
    EXPECT_TRUE(done);
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills[0], 0);
    EXPECT_FLOAT_EQ(fills[1], 0.3f);
    EXPECT_EQ(fills[2], 1) << "at 0.9 the bar shows full";
    for (float f : fills) EXPECT_FALSE(f > 0.9f && f < 1) << "never between 0.9 and full";
}

TEST_F(LoadingTest, ActivatesOnlyOnceTheProgressReachesNinety) {
    struct Case {
        float last;
        bool activates;
    };
    // 0.89 is the last step, so the load stays there and all 30 frames pass without activation.
    // 0.90000004f is the next float above 0.9f, so the pair covers the limit itself and the
    // smallest step past it.
    for (Case c : {Case{0.89f, false}, Case{0.9f, true}, Case{0.90000004f, true}}) {
        SCOPED_TRACE(c.last);
        bool done = false;
        Run({0.5f, c.last}, 30, &done);
        EXPECT_EQ(done, c.activates);
    }
}

TEST(LoadingSceneTest, RealLoadReplacesTheLoadingSceneWithTheGame) {
    RuntimeOptions ro;
    ro.memoryProfile = true;
    ro.audio = eng::AudioBackend::Null;
    ro.logFile = false;
    GameRuntime rt(ro);
    eng::Node* loading = eng::LoadScreen(rt.engine(), "Loading");
    ASSERT_NE(loading, nullptr);
    // The reference turns false once the node is destroyed, which a plain pointer could not show.
    eng::Ref<eng::Node> loadingRef = loading;
    // The controller's instance signals that the game scene has arrived; the limit of 10 frames
    // makes a load that never finishes fail instead of hang.
    for (int i = 0; i < 10 && !MainMenuCTL::_instance; ++i) rt.engine().StepFrame(kFrame);
    ASSERT_NE(MainMenuCTL::_instance, nullptr) << "the game scene never came";
    rt.engine().StepFrame(kFrame);
    EXPECT_FALSE(loadingRef) << "the loading scene is gone";
    // A first launch opens on the daily gift, with the menu behind it hidden.
    EXPECT_FALSE(MainMenuCTL::_instance->_PnlMainMenu->ActiveInHierarchy());
    ASSERT_NE(LevelCTL::_instance, nullptr);
    EXPECT_TRUE(LevelCTL::_instance->_PnlDaiLyBonus->ActiveInHierarchy());
}

TEST(LoadingSceneTest, CaptionShowsThePlayersLanguageBeforeTheProfileStarts) {
    struct Case {
        const char* stored;  // the profile's language after an earlier start; "" = first start
        const char* device;
        const char* shown;
    };
    // Kept so that the replaced device language can be put back after the last case.
    auto device = Func::SystemLanguageSource;
    // In order: a stored language beats the device's, a first start takes the device's, a device
    // language without a file falls back to English, and stored English also beats the device.
    for (Case c : {Case{"Spanish", "Russian", "Spanish"}, Case{"", "Russian", "Russian"},
                   Case{"", "French", "English"}, Case{"English", "Spanish", "English"}}) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.device);
        Func::SystemLanguageSource = [&c] { return std::string(c.device); };
        // Drops the texts loaded by the case before, which would otherwise answer for this one.
        GameLanguage::Forget();
        RuntimeOptions ro;
        ro.memoryProfile = true;
        ro.audio = eng::AudioBackend::Null;
        ro.logFile = false;
        GameRuntime rt(ro);
        // Written after the runtime is built but before the loading scene, whose caption already
        // depends on the stored language.
        if (*c.stored) {
            eng::prefs::Current().SetString("New", "Choi Lan dau ne");
            eng::prefs::Current().SetString("Language", c.stored);
        }
        eng::Node* loading = eng::LoadScreen(rt.engine(), "Loading");
        ASSERT_NE(loading, nullptr);
        // A single frame, so the caption is checked before the game scene takes over.
        rt.engine().StepFrame(kFrame);
        eng::Label* caption = loading->Find("UI/Caption")->GetComponent<eng::Label>();
        ASSERT_NE(caption, nullptr);
        const std::string expected = GameLanguage::loadLanguage(c.shown).getText("Loading");
        // A missing key reads as an empty text, and two empty texts would compare equal below.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(caption->text, expected);
        // The game scene's texts follow the profile once its controller has started.
        for (int i = 0; i < 10 && !MainMenuCTL::_instance; ++i) rt.engine().StepFrame(kFrame);
        ASSERT_NE(Func::_instance, nullptr);
        EXPECT_EQ(Func::_instance->Language(), c.shown);
        EXPECT_EQ(GameLanguage::getText("Play"),
                  GameLanguage::loadLanguage(c.shown).getText("Play"));
    }
    Func::SystemLanguageSource = device;
    GameLanguage::Forget();
}

// [SECTION] keyboard and controller

class FocusTest : public ShellScene {
  protected:
    eng::FocusNavigator& nav() {
        return *scene->Find("UI/Focus")->GetComponent<eng::FocusNavigator>();
    }
    std::string FocusedName() {
        eng::Node* n = nav().Focused();
        // An empty name stands for no focus, so a failed comparison prints a readable value.
        return n ? n->Name() : "";
    }
    // Press and release each get a frame of their own, so the screens see the key held before it
    // is let go.
    void Key(const char* name) {
        eng::input::FeedKey(name, true);
        Frames(1);
        eng::input::FeedKey(name, false);
        Frames(1);
    }
    void Pad(eng::input::PadButton b) {
        // Split over two frames like Key, for the same reason.
        eng::input::FeedPadButton(b, true);
        Frames(1);
        eng::input::FeedPadButton(b, false);
        Frames(1);
    }
};

TEST_F(FocusTest, KeysMoveAVisibleFocusAndPressWhatItShows) {
    EXPECT_FALSE(nav().RingShown());
    Key("Tab");  // the first key shows where the focus is
    EXPECT_EQ(FocusedName(), "BtnPlay");
    EXPECT_TRUE(nav().RingShown());
    EXPECT_TRUE(Shown("UI/FocusRing"));
    Key("Left");
    EXPECT_EQ(FocusedName(), "BtnMaps");
    Key("Right");
    EXPECT_EQ(FocusedName(), "BtnPlay");
    Key("Return");
    ASSERT_TRUE(Shown("UI/PnlSelectStage"));

    Frames(45);  // the maps pop in
    Key("Down");
    EXPECT_EQ(FocusedName(), "Map1") << "the level select focuses its first map";
    Key("Right");
    ASSERT_TRUE(nav().Focused());
    // Either of map 2's buttons may take the focus, so the test asks for a descendant of Map2, not
    // a fixed name.
    EXPECT_TRUE(nav().Focused()->IsChildOf(At("UI/PnlSelectStage/Content/GridLevel/Map2")))
        << "map 2's price or trial: " << FocusedName();
    Key("Escape");
    EXPECT_TRUE(Shown("UI/PnlMainMenu")) << "Escape goes back";
    Frames(30);  // the menu slides in

    // Covered buttons are out of reach: with settings open only its own buttons take focus.
    Key("Tab");
    Key("Up");
    Key("Right");
    ASSERT_EQ(FocusedName(), "BtnSetting");
    Key("Space");
    ASSERT_TRUE(Shown("UI/PnlSetting"));
    // Checks the whole set of candidates, not just one move, so a covered menu button would be
    // caught wherever it lies.
    for (eng::Node* n : nav().Reachable()) EXPECT_TRUE(n->IsChildOf(At("UI/PnlSetting")));
    Key("Escape");
    EXPECT_FALSE(Shown("UI/PnlSetting"));

    // The pointer hides the ring.
    eng::input::FeedPointer({eng::input::PointerPhase::Down, {5, 700}});
    eng::input::FeedPointer({eng::input::PointerPhase::Up, {5, 700}});
    Frames(1);
    EXPECT_FALSE(Shown("UI/FocusRing"));
}

TEST_F(FocusTest, ControllerPlaysARunFromTheMenu) {
    using B = eng::input::PadButton;
    using A = eng::input::PadAxis;
    Pad(B::A);  // A on nothing focused yet presses the first choice: Play
    ASSERT_TRUE(Shown("UI/PnlSelectStage"));
    Frames(45);                               // the maps pop in
    eng::input::FeedPadAxis(A::LeftX, 0.9f);  // stick right: the focus shows on map 1
    Frames(1);
    // The stick returns close to the centre, not exactly to 0, and this must count as let go: the
    // focus is still on map 1 afterwards.
    eng::input::FeedPadAxis(A::LeftX, 0.1f);
    Frames(1);
    EXPECT_EQ(FocusedName(), "Map1");
    Pad(B::Right);
    EXPECT_NE(FocusedName(), "Map1");
    Pad(B::Left);
    EXPECT_EQ(FocusedName(), "Map1");
    Pad(B::A);  // opens map 1: its start button grows out of it
    Frames(20);
    Pad(B::Down);
    EXPECT_EQ(FocusedName(), "BtnStart");
    Pad(B::A);
    auto& run = *GamePlayCTL::_instance;
    ASSERT_TRUE(run.MapCurrent) << "A on map 1 opens it";
    Frames(10);

    // The right trigger holds the launch button like Space.
    eng::input::FeedPadAxis(A::RightTrigger, 1);
    // The trigger stays down for these frames so that the force bar has time to rise above 0.1
    // before the release launches.
    Frames(30);
    EXPECT_GT(run._forceBar->Value(), 0.1f);
    eng::input::FeedPadAxis(A::RightTrigger, 0);
    Frames(1);
    EXPECT_TRUE(run._isClick) << "letting go launches";

    Pad(B::Start);
    EXPECT_TRUE(Shown("UI/PnlPause"));
    // Pausing stops game time, yet the B press below is still handled and has to set the scale
    // back to 1.
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0);
    Pad(B::B);
    EXPECT_FALSE(Shown("UI/PnlPause"));
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1);
}

}  // namespace shell_test
