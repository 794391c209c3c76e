// The game from start-up, headless, driven only by taps on its buttons from a fresh profile:
// loading, main menu, level select, map 1, the launch, the end panel paying coins, back to the
// menus, and a pause in the next run.
#include "engine/ui/Label.h"
#include "menus/ShellScene.h"
#include "run/ForceBar.h"

namespace shell_test {

class ShellFlowTest : public ShellScene {
  protected:
    ShellFlowTest() : ShellScene("Loading") {}
};

TEST_F(ShellFlowTest, FromLoadingThroughARunAndBackByTheButtons) {
    ASSERT_TRUE(Shown("UI/Bar")) << "the loading screen comes first";
    for (int i = 0; i < 10 && !MainMenuCTL::_instance; ++i) Frames(1);
    ASSERT_NE(MainMenuCTL::_instance, nullptr);
    Frames(2);
    scene = MainMenuCTL::_instance->node()->Parent()->Parent();  // the game scene's root
    Func& profile = *Func::_instance;
    GamePlayCTL& run = *GamePlayCTL::_instance;
    ASSERT_EQ(profile.Coin(), 0) << "a fresh profile";
    CloseDailyGift();
    ASSERT_TRUE(Shown("UI/PnlMainMenu"));
    Frames(30);

    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    ASSERT_TRUE(Shown("UI/PnlSelectStage"));
    Frames(20);
    StartMap(1);
    ASSERT_TRUE(run.MapCurrent);
    ASSERT_TRUE(Shown("UI/PnlUiGamePlay/StartAnchor/ButtonStart"));
    Frames(30);

    // Hold the launch button a second, then let go.
    Tap("UI/PnlUiGamePlay/StartAnchor/ButtonStart", 60);
    ASSERT_TRUE(run._isClick) << "the release launched the run";
    bool counted = false;
    for (int i = 0; i < 60 * 40 && !counted; ++i) {
        Frames(1);
        counted = run._IsComplete && run.BtnReplay && run.BtnReplay->ActiveSelf();
    }
    ASSERT_TRUE(counted) << "the end panel never counted up";
    EXPECT_GT(run.Score, 0);
    const int paid = run.CoinsEarned();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(int(profile.Coin()), paid) << "the run's coins are credited";
    Frames(60 * 3);  // the coins fly to the balance, which counts up to them
    auto* balance = At("UI/CoinBalance/TxtCoinBalance")->GetComponent<eng::Label>();
    EXPECT_EQ(balance->text, std::to_string(paid));

    // Back to the menus through the pause screen, then to the main menu.
    Tap("UI/PnlUiGamePlay/Pause/BtnPause");
    ASSERT_TRUE(Shown("UI/PnlPause"));
    Frames(20);
    Tap("UI/PnlPause/Body/BtnMenu");
    ASSERT_TRUE(Shown("UI/PnlSelectStage"));
    EXPECT_FALSE(Shown("GamePlay"));
    Frames(20);
    Tap("UI/PnlSelectStage/BackButton/BtnBack");
    ASSERT_TRUE(Shown("UI/PnlMainMenu"));
    EXPECT_TRUE(run._IsAnimMainMenuIsPlay) << "a new showcase plays behind the menu";
    Frames(30);

    // The next run: pause and resume.
    Tap("UI/PnlMainMenu/Play/Slide/BtnPlay");
    Frames(20);
    StartMap(1);
    Frames(20);
    Tap("UI/PnlUiGamePlay/Pause/BtnPause");
    EXPECT_TRUE(Shown("UI/PnlPause"));
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0);
    Frames(20);
    Tap("UI/PnlPause/Body/BtnResume");
    EXPECT_FALSE(Shown("UI/PnlPause"));
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1);
    EXPECT_FALSE(run._isClick) << "back in set-up on map 1";
    EXPECT_EQ(int(profile.Coin()), paid);
}

}  // namespace shell_test
