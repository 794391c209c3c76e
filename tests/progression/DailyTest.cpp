// The daily gift: the day-of-month cycle, the calendar and its day-7 item, the captions, granting
// coins (doubled after a video) or an item, once per panel, and closing.
#include "engine/ui/TweenAlpha.h"
#include "progression/ProgressionScene.h"

namespace progression_test {

using DailyTest = ProgressionScene;

namespace {
/// Everything but maps owned (each ID once): the day-7 gift can only be a map.
void OwnAllButMaps(Func& f) {
    f.PropUnLock(All(0, f._AllPropCount()));
    f.VehicleUnLock(All(0, f._AllVehicleCount()));
    f.StickUnLock(All(1, f._AllStickShopCount()));
}
}  // namespace

TEST_F(DailyTest, ANewDayNumberAdvancesTheGiftDayByOneAndTheSameNumberGivesNothing) {
    Launch("2026-03-03");
    EXPECT_TRUE(Shown("UI/Daily"));
    EXPECT_FALSE(Shown("UI/Menu")) << "the daily panel stands alone";
    EXPECT_EQ(profile->DailyCount(), 1);
    EXPECT_EQ(profile->CurrentDay(), 3);
    std::vector<std::string> calendar = profile->DailyReward();
    ASSERT_EQ(calendar.size(), 8u) << "an empty first element, six coin days and the final gift";
    EXPECT_EQ(calendar[0], "");
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(calendar[size_t(d)], "Coin");
    EXPECT_NE(calendar[7], "Coin") << "a fresh player owns little";

    struct Step {
        const char* date;
        bool panel;
        int count;
    };
    const Step steps[] = {
        {"2026-03-20", true, 2},  {"2026-03-21", true, 3},
        {"2026-03-21", false, 3}, {"2026-04-21", false, 3},  // a month later on the same day number
        {"2027-01-05", true, 4},  // however many days have passed: one step
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.date);
        Launch(s.date);
        EXPECT_EQ(Shown("UI/Daily"), s.panel);
        EXPECT_EQ(Shown("UI/Menu"), !s.panel);
        EXPECT_EQ(profile->DailyCount(), s.count);
    }
    EXPECT_EQ(profile->DailyReward(), calendar) << "the calendar is kept through the cycle";
}

TEST_F(DailyTest, EntriesShowCoinsTodayDayNumbersAndTheHiddenFinalGift) {
    Launch("2026-03-03");
    Launch("2026-03-04");  // day 2
    EXPECT_EQ(LabelAt("UI/Daily/Day2/Caption")->text, "100 " + Word("Coin"));
    EXPECT_EQ(LabelAt("UI/Daily/Day3/Caption")->text, Word("Day") + " 3");
    EXPECT_TRUE(At("UI/Daily/Day2")->GetComponent<eng::TweenAlpha>()->Enabled())
        << "today's entry pulses";
    EXPECT_FALSE(At("UI/Daily/Day3")->GetComponent<eng::TweenAlpha>()->Enabled());
    EXPECT_EQ(LabelAt("UI/Daily/Day7/Caption")->text, Word("Random") + " ?");
    auto* gift = At("UI/Daily/Day7/Gift/Picture")->GetComponent<eng::Image>();
    ASSERT_TRUE(gift->sprite);
    EXPECT_EQ(gift->sprite->Name(), "gift");
    EXPECT_TRUE(Shown("UI/Daily/Day7/Gift/Shadow"));
    EXPECT_FALSE(Shown("UI/Daily/Day7/Coin"));
    EXPECT_TRUE(Shown("UI/Daily/Buttons/X2")) << "coin gifts can be doubled";
}

TEST_F(DailyTest, TodaysCoinGiftIsGrantedOnceAndClosesThePanelTwoSecondsLater) {
    Launch("2026-03-03");
    profile->Coin(0);
    Day(1)->GetDaily();
    Day(1)->GetDaily();  // further taps until the panel closes do nothing
    shop->Recieve();
    EXPECT_EQ(profile->Coin(), 200);
    EXPECT_TRUE(Shown("UI/CoinPanel"));
    EXPECT_FALSE(Shown("UI/Daily/Buttons/Receive"));
    Day(3)->GetDaily();  // not today's entry
    EXPECT_EQ(profile->Coin(), 200);
    Seconds(2.1);
    EXPECT_FALSE(Shown("UI/Daily")) << "the panel closes 2 s after a coin gift";
    EXPECT_TRUE(Shown("UI/Menu"));
}

TEST_F(DailyTest, ADoubledTwoHundredCoinGiftGrantsFourHundred) {
    Launch("2026-03-03");
    profile->Coin(0);
    FakeNetwork* net = Adverts();
    shop->x2Recieve();
    EXPECT_EQ(profile->Coin(), 0) << "nothing before the video is watched";
    net->WatchRewarded();
    Frames(1);
    EXPECT_EQ(profile->Coin(), 400);
    EXPECT_FALSE(Shown("UI/Daily/Buttons/X2"));
    EXPECT_FALSE(Shown("UI/Daily/Buttons/Receive"));
    shop->Recieve();
    EXPECT_EQ(profile->Coin(), 400);
}

TEST_F(DailyTest, LeavingThePanelCancelsItsPendingClose) {
    Launch("2026-03-03");
    shop->Recieve();
    shop->BackDaily();  // the player closes it at once
    EXPECT_TRUE(Shown("UI/Menu"));
    At("UI/Menu")->SetActive(false);  // and moves on to another screen
    Seconds(3);
    EXPECT_FALSE(Shown("UI/Menu")) << "the old close must not bring the menu back";

    // Hidden some other way (a run entered): the pending close does nothing either.
    Launch("2026-03-04");
    shop->Recieve();
    shop->CloseDaily();
    Seconds(3);
    EXPECT_FALSE(Shown("UI/Menu"));
    EXPECT_FALSE(Shown("UI/Daily"));
}

TEST_F(DailyTest, OwningEverythingMakesDaySevenPayCoins) {
    Launch("2026-03-01");
    // Day 7 of a cycle done, for a player who owns every item (one map of them twice).
    OwnAllButMaps(*profile);
    std::vector<int> maps = All(1, profile->_AllMapCount());
    maps.push_back(4);
    profile->MapUnLock(maps);
    profile->DailyCount(7);
    Launch("2026-03-03");
    ASSERT_EQ(profile->DailyCount(), 1);
    EXPECT_EQ(profile->DailyReward().back(), "Coin");
    EXPECT_EQ(profile->DaillyIdGift(), 0);
    for (int d = 4; d <= 9; ++d) Launch("2026-03-0" + std::to_string(d));  // days 2 ... 7
    ASSERT_EQ(profile->DailyCount(), 7);
    EXPECT_EQ(LabelAt("UI/Daily/Day7/Caption")->text, "500 " + Word("Coin"));
    float before = profile->Coin();
    Day(7)->GetDaily();
    EXPECT_EQ(profile->Coin(), before + 500);
    // After day 7 a new cycle starts at day 1 with a new calendar.
    Launch("2026-03-10");
    EXPECT_EQ(profile->DailyCount(), 1);
}

TEST_F(DailyTest, ARepeatedIdCountsOnceAndTheDaySevenItemIsTheLowestUnowned) {
    Launch("2026-03-01");
    OwnAllButMaps(*profile);
    // Map 1 unlocked twice: eleven maps are still to give.
    profile->MapUnLock({1, 1, 3});
    profile->DailyCount(7);  // the next new day starts a cycle
    Launch("2026-03-02");
    ASSERT_EQ(profile->DailyReward().back(), "Map");
    EXPECT_EQ(profile->DaillyIdGift(), 2);

    // Bought before day 7: day 7 unlocks it again, and it stands twice in the list.
    profile->MapUnLock({1, 1, 3, 2});
    for (int d = 3; d <= 8; ++d) Launch("2026-03-0" + std::to_string(d));
    ASSERT_EQ(profile->DailyCount(), 7);
    EXPECT_FALSE(Shown("UI/Daily/Buttons/X2")) << "an item gift cannot be doubled";
    EXPECT_EQ(LabelAt("UI/Daily/Day7/Caption")->text, "scene text")
        << "day 7 keeps the scene's caption until the gift is received";
    shop->Recieve();
    EXPECT_EQ(profile->MapUnLock(), (std::vector<int>{1, 1, 3, 2, 2}));
    Frames(1);
    EXPECT_TRUE(Shown("UI/Daily/Day7/Gift/Shadow"));
    Seconds(0.35);
    EXPECT_FALSE(Shown("UI/Daily/Day7/Gift/Shadow")) << "revealed after 0.3 s";
    EXPECT_EQ(LabelAt("UI/Daily/Day7/Caption")->text, "Quarry");
    auto* picture = At("UI/Daily/Day7/Gift/Picture")->GetComponent<eng::Image>();
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->Name(), "Quarry");
    EXPECT_FLOAT_EQ(At("UI/Daily/Day7/Gift/Picture")->LocalScale().x, 0.65f);
    Seconds(2.7);
    EXPECT_FALSE(Shown("UI/Daily")) << "the panel closes 3 s after an item gift";
}

}  // namespace progression_test
