// The shell's services to the rest of the game: the coin balance and its count-up, and the
// language table's file format.
#include "menus/GameLanguage.h"
#include "run/RunScene.h"

namespace run_test {

using MainMenuTest = RunScene;

TEST_F(MainMenuTest, SetCoinChangesTheBalanceAndCountsTheLabelsToIt) {
    eng::Label* balance = LabelAt("UI/Balance");
    struct Case {
        float start;
        int coin;
        std::vector<std::string> shown;  ///< label texts after the change, in order
        float stored;
    };
    const Case cases[] = {
        {100, -50, {"105", "110", "115", "120", "125", "130", "135", "140", "145", "150"}, 150},
        {1000, 300, {"970", "940", "910", "880", "850", "820", "790", "760", "730", "700"}, 700},
        {3, -4, {"4", "5", "6", "7"}, 7},
        {40, 0, {"40"}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        profile->Coin(c.start);
        balance->text.clear();
        menu->SetCoin(c.coin, 0);
        EXPECT_EQ(profile->Coin(), c.stored) << "the balance changes at once";
        EXPECT_EQ(Watch(balance, 60), c.shown);
    }
    // Out of range: clamped without a count-up, and the labels show the clamped balance at
    // once (never one the profile does not hold).
    balance->text = "keep";
    profile->Coin(20);
    menu->SetCoin(50, 0);
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_EQ(balance->text, "0");
    profile->Coin(9999990);
    menu->SetCoin(-100, 0);
    EXPECT_EQ(profile->Coin(), 9999999);
    EXPECT_EQ(Watch(balance, 60), std::vector<std::string>{"9999999"});
}

TEST_F(MainMenuTest, DelayedCountUpWaitsInRealTimeWhilePaused) {
    eng::Label* balance = LabelAt("UI/Balance");
    profile->Coin(0);
    balance->text = std::string("0");
    engine.time.timeScale = 0;
    menu->SetCoin(-1000, 1);
    Frames(59);
    EXPECT_EQ(balance->text, "0");
    Frames(40);
    EXPECT_EQ(balance->text, "1000");
}

TEST(GameLanguageTest, LinesAreKeyBarTextWithCaseFreeKeys) {
    GameLanguage::GameTexts t = GameLanguage::Parse(
        "Score|Punkte\nTip|Line one\\nLine two\nA|x|y\nB|\n|z\nno bar\n"
        "score|later\nEnd|cr\r");
    EXPECT_EQ(t.getText("score"), "Punkte");
    EXPECT_EQ(t.getText("SCORE"), "Punkte") << "the first of two equal keys wins";
    EXPECT_EQ(t.getText("Tip"), "Line one\nLine two");
    EXPECT_EQ(t.getText("A"), "x");
    EXPECT_EQ(t.getText("B"), "");
    EXPECT_EQ(t.getText(""), "");
    EXPECT_EQ(t.getText("End"), "cr\r") << "only the line feed separates lines";
    EXPECT_EQ(t.values.size(), 5u);
}

}  // namespace run_test
