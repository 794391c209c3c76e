// The ledger's end of a run: the countdown, the end panel's count-up rows, the coin payout and
// its video rewards, the mission hand-over, and the rate and map-suggestion counters.
#include "run/RunScene.h"
#include "services/FakeNetwork.h"
#include "services/ServiceComponents.h"

namespace run_test {

using EndOfRunTest = RunScene;

// Each digit lasts one second, so the whole countdown takes 180 frames. The checks sit well inside
// the digits or a frame clear of the end, so rounding cannot upset them.
TEST_F(EndOfRunTest, CountdownShowsThreeTwoOneAndRestartsAfterTheBodyMoves) {
    OpenMap();
    eng::Label* digits = LabelAt("UI/CountDown");
    run->_End();
    Frames(46);  // 0.77 s
    EXPECT_TRUE(Shown("UI/CountDown"));
    EXPECT_EQ(digits->text, "3");
    Frames(45);
    EXPECT_EQ(digits->text, "2");
    // The body moves again: the countdown stops and hides; the next rest starts from 3.
    run->StopEnd();
    EXPECT_FALSE(Shown("UI/CountDown"));
    // Two more seconds bring the old countdown to 211 frames, past its end at 180, so a routine
    // that survived StopEnd would complete the run here.
    Frames(120);
    EXPECT_FALSE(run->_IsComplete);
    run->_End();
    // 179 frames are 2.98 s, just short of the end; the two frames below reach 3.02 s and complete
    // the run.
    std::vector<std::string> seen = Watch(digits, 179);
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(run->_IsComplete);
    Frames(2);
    EXPECT_TRUE(run->_IsComplete);
    EXPECT_FALSE(Shown("UI/CountDown"));
    EXPECT_TRUE(Shown("UI/End"));
    EXPECT_FALSE(Shown("UI/Start"));
    EXPECT_FALSE(Shown("World"));
}

TEST_F(EndOfRunTest, ResetCancelsTheCountdownAndAFinishedRunIgnoresRests) {
    OpenMap();
    run->ClickForce();
    run->UnClick();
    run->_End();
    Frames(100);
    run->UnClick();  // the reset press
    // With the 100 frames before the reset this makes 5 s, more than the 3 s a surviving countdown
    // would need.
    Frames(200);
    EXPECT_FALSE(run->_IsComplete);
    EXPECT_FALSE(Shown("UI/CountDown"));

    FinishRun();
    run->StopEnd();
    run->_End();
    EXPECT_FALSE(engine.IsRoutineRunning(run->_CoroCountDown));
    EXPECT_TRUE(run->_IsComplete);
}

TEST_F(EndOfRunTest, RowsCountUpInFifthsAndSmallTotalsShowAtOnce) {
    struct Case {
        int total;
        std::vector<std::string> shown;
    };
    // The step is a fifth of the total in whole numbers: 12 / 5 = 2 gives 2, 4, 6, 8, 10 and then
    // 12. For 4 the step would be 0, so the total shows at once.
    const Case cases[] = {{12, {"2", "4", "6", "8", "10", "12"}}, {4, {"4"}}, {0, {"0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        OpenMap();
        eng::Label* dmg = LabelAt("UI/End/Rows/Dmg");
        // Watch records whatever text the row holds once the panel shows, so a total left from the
        // previous case could end up in the list.
        dmg->text.clear();
        run->AddScore(c.total, ScoreEnum::Regular);
        run->_End();
        EXPECT_EQ(Watch(dmg, 400), c.shown);
    }
}

TEST_F(EndOfRunTest, RowsCarryTheirDetailsAndTheVehicleRowHidesWithoutAVehicle) {
    OpenMap();
    StickMan* man = run->_StickManCurrent.get();
    // 600 flip points at 100 a flip read as 6 flips.
    man->_FlipScore = 100;
    man->_AirTime = 0.8f;
    man->_TotalBoneBreak = 3;
    run->AddScore(600, ScoreEnum::Flip);
    run->AddScore(50, ScoreEnum::Air);
    run->AddScore(300, ScoreEnum::BoneBreak);
    // These points count in the total: 600 + 50 + 300 + 77 = 1027.
    run->AddScore(77, ScoreEnum::Dismembered);
    eng::Label* air = LabelAt("UI/End/Rows/Air");
    run->_End();
    std::vector<std::string> airShown = Watch(air, 900);
    EXPECT_EQ(airShown, (std::vector<std::string>{"50 (~0 " + Word("Seconds") + ")"}))
        << "below 1 s: no count-up";
    EXPECT_EQ(man->_AirTime, 0);
    EXPECT_EQ(LabelAt("UI/End/Rows/Flip")->text, "600 (6 " + Word("Flips") + ")");
    EXPECT_EQ(LabelAt("UI/End/Rows/Bone")->text, "300 (3 " + Word("Times") + ")");
    EXPECT_EQ(LabelAt("UI/End/Rows/Total")->text, Word("Score") + ": 1027");
    EXPECT_FALSE(Shown("UI/End/Rows/VehicleRow"));
    EXPECT_TRUE(Shown("UI/End/Buttons/Replay"));
    EXPECT_FALSE(Shown("UI/End/Buttons/Back")) << "an ordinary map offers replay only";
    EXPECT_FALSE(Shown("UI/End/Buttons/X2"));
}

TEST_F(EndOfRunTest, AirTimeOfASecondOrMoreCountsUpWithItsSeconds) {
    OpenMap();
    run->_StickManCurrent->_AirTime = 2.7f;
    run->AddScore(100, ScoreEnum::Air);
    eng::Label* air = LabelAt("UI/End/Rows/Air");
    run->_End();
    std::vector<std::string> shown = Watch(air, 900);
    // Steps of 100 / 5 = 20 give five texts, and 2.7 s is cut to 2. The assert ends the test
    // before front() and back() can touch an empty list.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.front(), "20 (~2 " + Word("Seconds") + ")");
    EXPECT_EQ(shown.back(), "100 (~2 " + Word("Seconds") + ")");
}

TEST_F(EndOfRunTest, CoinsAreSevenTenthsOfAPercentOfTheScore) {
    struct Case {
        int score, coins;
    };
    // Fractions are dropped: 999 * 0.007 = 6.993 pays 6, and 100 pays 0. The sign is dropped too,
    // so -5000 pays the same 35 as 5000.
    for (Case c : {Case{5000, 35}, Case{10000, 70}, Case{999, 6}, Case{-5000, 35}, Case{100, 0}}) {
        SCOPED_TRACE(c.score);
        // This sets the balance and does not add to it, so each case starts again from 1000.
        profile->Coin(1000);
        OpenMap();
        run->AddScore(c.score, ScoreEnum::Regular);
        FinishRun();
        EXPECT_EQ(run->CoinsEarned(), c.coins);
        EXPECT_EQ(LabelAt("UI/End/Rows/Coins")->text, std::to_string(c.coins));
        EXPECT_EQ(profile->Coin(), 1000.0f + float(c.coins));
    }
}

TEST_F(EndOfRunTest, PayoutCountsTheBalanceUpAndTheVideoPaysThreeTimesMore) {
    OpenMap();
    run->AddScore(5000, ScoreEnum::Regular);
    int copies = store.LastGoodRequests();
    FinishRun();
    EXPECT_EQ(profile->Coin(), 35);
    EXPECT_EQ(store.LastGoodRequests(), copies + 1) << "the paid run gets a last-good copy";
    Frames(60);
    EXPECT_EQ(LabelAt("UI/Balance")->text, "35");
    EXPECT_TRUE(Shown("UI/Coins")) << "flying coins left from the end panel";

    // The rewarded videos are watched to the end.
    auto fake = std::make_unique<FakeNetwork>();
    // The raw pointer is taken before the move hands ownership to the service root; afterwards
    // `fake` is empty.
    FakeNetwork* net = fake.get();
    CreateServiceRoot(engine, std::move(fake));
    Frames(1);
    net->Loaded(AdKind::Rewarded);
    // The video pays 3 * 35 = 105 on top of the 35 already paid, 140 in all.
    run->X2Coin();
    net->WatchRewarded();
    Frames(1);
    EXPECT_EQ(profile->Coin(), 140) << "105 more";
    EXPECT_TRUE(Shown("UI/CoinPanel"));
    // With the frame above this makes 241 frames, 4.02 s; the next 80 reach 5.35 s, past the wait
    // and the count-up.
    Frames(4 * 60);
    EXPECT_EQ(LabelAt("UI/Balance")->text, "35") << "the balance labels wait 4.5 s";
    Frames(80);
    EXPECT_EQ(LabelAt("UI/Balance")->text, "140");
    EXPECT_EQ(LabelAt("UI/CoinPanel/Num")->text, "+105");

    net->Loaded(AdKind::Rewarded);
    // The call adds 1000 coins, whatever its name says: 140 + 1000 = 1140.
    run->Get100Coin();
    net->WatchRewarded();
    Frames(1);
    EXPECT_EQ(profile->Coin(), 1140);
    EXPECT_FALSE(Shown("UI/End/Buttons/Get1000"));
}

TEST_F(EndOfRunTest, TrialMapOffersTheWayBackInsteadOfReplay) {
    OpenMap(true);
    FinishRun();
    EXPECT_FALSE(Shown("UI/End/Buttons/Replay"));
    EXPECT_TRUE(Shown("UI/End/Buttons/Back"));
}

TEST_F(EndOfRunTest, RatePromptFromTheSeventhRunAndASuggestionAtTheFifth) {
    OpenMap();
    // The eighth run shows that the rate prompt still comes after the seventh, while the
    // suggestion does not return after the fifth.
    for (int finished = 1; finished <= 8; ++finished) {
        SCOPED_TRACE(finished);
        FinishRun();
        EXPECT_EQ(Shown("UI/Rate"), finished >= 7);
        if (finished == 5) {
            EXPECT_TRUE(Shown("UI/Suggest"));
            // Both suggestion counters start over once a map is suggested, which keeps the sixth
            // run free of another one.
            EXPECT_EQ(run->countSuggestEndGame, 0);
            EXPECT_EQ(run->countSuggestBackMenu, 0);
            EXPECT_FALSE(LabelAt("UI/Suggest/Name")->text.empty());
            shop->Later();
            EXPECT_FALSE(Shown("UI/Suggest"));
        } else {
            EXPECT_FALSE(Shown("UI/Suggest"));
        }
        run->ReplayGame();
        Frames(1);
    }
    run->LaterRate();
    EXPECT_FALSE(Shown("UI/Rate"));
    EXPECT_EQ(run->_CountRate, 0);
}

TEST_F(EndOfRunTest, ScoreMissionGetsTheRunAndFillsTheBar) {
    profile->MissionSaveName("Score");
    profile->OneTimeMission(-1);
    profile->MissionSaveEndCount(10000);
    profile->MissionSaveCurrentCount(6000);
    mission->_MissionType = GoalType::Score;
    eng::Node* bar = engine.CreateNode("bar", scene);
    mission->_ImgFill = bar->AddComponent<eng::Image>();
    mission->BtnReceive = engine.CreateNode("receive", scene);
    // The button starts hidden, so finding it active later proves that reaching the goal turned it
    // on.
    mission->BtnReceive->SetActive(false);
    OpenMap();
    run->AddScore(5000, ScoreEnum::Regular);
    FinishRun();
    EXPECT_EQ(profile->MissionSaveCurrentCount(), 11000);
    Frames(120);
    // 6000 + 5000 = 11000 of 10000, and the bar keeps the surplus as 1.1 instead of stopping at 1.
    EXPECT_FLOAT_EQ(mission->_ImgFill->fillAmount, 1.1f);
    EXPECT_TRUE(mission->BtnReceive->ActiveSelf());
}

TEST_F(EndOfRunTest, PointsRaiseTheLiveAndBestScoreOfTheMap) {
    // Map 1 is the ID in MapJson. The best score is stored before OpenMap because the label is
    // checked right after the map opens.
    profile->SetBestScore(1, 300);
    OpenMap();
    EXPECT_EQ(LabelAt("UI/Best")->text, "300");
    run->AddScore(200, ScoreEnum::Regular);
    EXPECT_EQ(LabelAt("UI/Score")->text, Word("Score") + ": 200");
    EXPECT_EQ(profile->GetBestScore(1), 300);
    // The best score follows the sum of all kinds of points: 200 + 150 = 350 passes 300, while 200
    // alone did not.
    run->AddScore(150, ScoreEnum::Flip);
    EXPECT_EQ(profile->GetBestScore(1), 350);
    EXPECT_EQ(LabelAt("UI/Best")->text, "350");
}

}  // namespace run_test
