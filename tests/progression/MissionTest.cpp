// Missions: the candidate table, the draw, loading a stored mission, the texts, the end-of-run
// fill with its failure and completion, collecting and doubling.
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/TweenScale.h"
#include "progression/ProgressionScene.h"
#include "run/RunScene.h"

namespace progression_test {

using MissionTest = ProgressionScene;

TEST(MissionCandidates, TheTwentyOneRowsDrawTheirTargetsFromTheirRanges) {
    // One expected candidate. The checks compare by index, so these rows must stay in the order in
    // which Candidates() returns them.
    struct Row {
        GoalType goal;
        bool oneTime;
        const char* part;
        int step, first, last;  ///< targets first, first + step, ..., last
    };
    using G = GoalType;
    // Each goal or bone part has a one-time and a cumulative row, except Velocity, which is
    // one-time only: ten pairs and one single make 21.
    const Row rows[21] = {
        {G::Score, true, "", 2000, 2000, 20000},
        {G::Score, false, "", 10000, 10000, 100000},
        {G::ScoreWithoutVehicle, true, "", 2000, 2000, 20000},
        {G::ScoreWithoutVehicle, false, "", 10000, 10000, 100000},
        {G::Air, true, "", 1, 2, 6},
        {G::Air, false, "", 5, 5, 25},
        {G::Flips, true, "", 1, 1, 5},
        {G::Flips, false, "", 3, 3, 30},
        {G::VehicleParts, true, "", 1, 1, 4},
        {G::VehicleParts, false, "", 10, 10, 90},
        {G::Velocity, true, "", 10, 20, 110},
        {G::Bones, true, "", 4, 1, 33},
        {G::Bones, false, "", 20, 20, 200},
        {G::Bones, true, "Leg", 2, 2, 10},
        {G::Bones, false, "Leg", 20, 20, 100},
        {G::Bones, true, "Arm", 2, 2, 10},
        {G::Bones, false, "Arm", 20, 20, 100},
        {G::Bones, true, "Spine", 1, 2, 2},
        {G::Bones, false, "Spine", 20, 20, 100},
        {G::Bones, true, "Head", 2, 2, 10},
        {G::Bones, false, "Head", 20, 20, 100},
    };
    // The fixed seed makes the draws repeatable, so the coverage check below gives the same result
    // on every run.
    eng::Random random(11);
    std::vector<std::set<int>> seen(21);
    // The widest ranges hold ten values. If they are drawn evenly, the chance of one value staying
    // unseen in 400 draws is 0.9 to the power 400, practically zero.
    for (int draw = 0; draw < 400; ++draw) {
        std::vector<MissionListCon> list = MissionSet::Candidates(random);
        // Stops the test on a wrong size, since the loop below indexes all 21 entries.
        ASSERT_EQ(list.size(), 21u);
        for (size_t i = 0; i < 21; ++i) {
            const Row& r = rows[i];
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(list[i].Type, r.goal);
            EXPECT_EQ(list[i].IsOneTime, r.oneTime);
            EXPECT_EQ(list[i].NameBreak, r.part);
            int t = list[i].EndMissionCount;
            // For one-time Bones the targets are 1, 5, 9 and so on up to 33. A target of 30 lies
            // in the range but fails, because 29 is not a multiple of 4.
            EXPECT_TRUE(t >= r.first && t <= r.last && (t - r.first) % r.step == 0) << t;
            seen[i].insert(t);
        }
    }
    // Every value of every range comes up.
    for (size_t i = 0; i < 21; ++i)
        EXPECT_EQ(int(seen[i].size()), (rows[i].last - rows[i].first) / rows[i].step + 1)
            << "row " << i + 1;
}

TEST_F(MissionTest, AFreshProfileDrawsAMissionAndVehicleGoalsNeedASecondVehicle) {
    Launch();
    EXPECT_FALSE(profile->MissionSaveName().empty());
    EXPECT_GT(profile->MissionSaveEndCount(), 0);
    EXPECT_EQ(profile->CoinGetAfterCompleteMission(), 10);
    EXPECT_EQ(LabelAt("UI/Mission/Text")->text, LabelAt("UI/Banner/Text")->text);

    // The unlock list may repeat an ID, so its length proves nothing: {0, 0, 0} still counts as
    // one vehicle, while {0, 5} allows vehicle goals.
    struct Case {
        std::vector<int> vehicles;
        bool vehicleGoals;
    };
    for (const Case& c :
         {Case{{0}, false}, Case{{0, 0}, false}, Case{{0, 0, 0}, false}, Case{{0, 5}, true}}) {
        SCOPED_TRACE(c.vehicles.size());
        profile->VehicleUnLock(c.vehicles);
        std::map<GoalType, int> goals;
        // Enough draws that a vehicle goal is very unlikely to be missed when allowed, and that
        // one slipping through when forbidden is likely to be seen.
        for (int i = 0; i < 600; ++i) {
            mission->CreateNewMission();
            GoalType g;
            // Must be an ASSERT: if the name matched no goal, g would be used without a value.
            ASSERT_TRUE(GoalTypeFromName(profile->MissionSaveName(), g));
            // The saved name and the component's own goal have to change together, as the texts
            // and the end-of-run count depend on both.
            EXPECT_EQ(g, mission->_MissionType);
            ++goals[g];
        }
        int vehicle = goals[GoalType::VehicleParts] + goals[GoalType::Velocity];
        EXPECT_EQ(vehicle > 0, c.vehicleGoals) << vehicle;
        // Shows that missions really were drawn, so zero vehicle goals in the first three cases
        // means something. Bone goals make up ten of the 21 candidates.
        EXPECT_GT(goals[GoalType::Bones], 0);
    }
}

TEST_F(MissionTest, AStoredMissionLoadsWithOneTimeVehiclePartTargetsCappedAtFour) {
    // `target` is the stored value and `loaded` the one expected after the launch. Only one-time
    // VehicleParts is capped: 7 becomes 4, while a cumulative 70 and a one-time Score of 7 stay.
    struct Case {
        const char* name;
        int oneTime;
        float target, loaded;
    };
    for (const Case& c : {Case{"VehicleParts", 1, 7, 4}, Case{"VehicleParts", 1, 4, 4},
                          Case{"VehicleParts", -1, 70, 70}, Case{"Score", 1, 7, 7}}) {
        SCOPED_TRACE(c.name);
        store.EraseAll();
        profile = nullptr;
        // With a marker present the launch is not a first one, so the mission stored below is
        // kept. Any text will do, as "x" shows.
        store.SetString("New", "x");
        store.SetString("MissionSaveName", c.name);
        store.SetInt("OneTimeMission", c.oneTime);
        store.SetFloat("MissionSaveEndCount", c.target);
        store.SetFloat("MissionSaveCurrentCount", 2);
        Launch();
        EXPECT_EQ(profile->MissionSaveEndCount(), c.loaded);
        // The label shows the stored progress even for a one-time mission, "2/4" in the first
        // case, although its bar starts empty.
        EXPECT_EQ(LabelAt("UI/Mission/Count")->text, "2/" + MissionSet::Number(c.loaded));
        // A one-time mission starts each run from an empty bar.
        EXPECT_FLOAT_EQ(At("UI/Mission/Bar")->GetComponent<eng::Image>()->fillAmount,
                        c.oneTime == 1 ? 0 : 2 / c.loaded);
    }
}

TEST_F(MissionTest, TextsFollowTheSentencePatternWithItsSpacing) {
    Launch();
    // Saves the mission in the profile and then rebuilds the sentence from it. The component keeps
    // its goal between calls, so the order of the checks below matters.
    auto text = [&](const char* goal, int oneTime, const char* part, float target) {
        profile->MissionSaveName(goal);
        profile->OneTimeMission(oneTime);
        profile->PartBreakBoneMission(part);
        profile->MissionSaveEndCount(target);
        profile->MissionSaveCurrentCount(0);
        mission->SetTextLanguagleMission();
        return LabelAt("UI/Mission/Text")->text;
    };
    EXPECT_EQ(text("Bones", 1, "Leg", 6),
              Word("Break") + " 6 " + Word("Leg") + " " + Word("bones") + " " + Word("atonce"));
    EXPECT_EQ(text("Bones", -1, "", 40), Word("Break") + " 40  " + Word("bones"))
        << "a bone mission of any part has two spaces";
    // Large targets are written out in full, without an exponent or separators.
    EXPECT_EQ(text("Score", -1, "", 100000), Word("Get") + " 100000 " + Word("Points"));
    EXPECT_EQ(text("Velocity", 1, "", 50),
              Word("Reach") + " 50 " + Word("velocity") + " " + Word("atonce"));
    // Relies on the Velocity check just above: the unknown name leaves that goal in place, hence
    // the velocity sentence. Moving this check would change the expected text.
    EXPECT_EQ(text("Nonsense", -1, "", 3), Word("Reach") + " 3 " + Word("velocity"))
        << "a name that matches no goal leaves the goal as it was";
    // Progress is shown unrounded.
    mission->SetTxtMission(GoalType::Flips, 2.5f, 5);
    EXPECT_EQ(LabelAt("UI/Mission/Count")->text, "2.5/5");
    // Eight significant digits are kept, where a stream's default of six would give 2.33333.
    EXPECT_EQ(MissionSet::Number(7.0f / 3.0f), "2.3333333");
}

TEST_F(MissionTest, AFailedOneTimeMissionReturnsToZeroAndTheBannerShowsIt) {
    Launch();
    profile->MissionSaveName("Score");
    profile->OneTimeMission(1);
    profile->MissionSaveEndCount(6000);
    // One thousand short of the target, so this one-time mission fails at the end of the run.
    profile->MissionSaveCurrentCount(5000);
    mission->SetEndMission();
    // The waits add up to 1 s on paper. With frames of 1/60 s, each 0.04 s wait takes three
    // frames, or 0.05 s, which makes 1.25 s in all.
    Seconds(1.4);  // 25 waits of 0.04 s, each rounded up to whole frames
    EXPECT_NEAR(At("UI/Mission/Bar")->GetComponent<eng::Image>()->fillAmount, 5.0f / 6, 1e-5);
    EXPECT_EQ(LabelAt("UI/Mission/Count")->text, "5000/6000");
    // The saved progress is already zero while the panel still shows 5000, so the label has to
    // keep the run's result by itself.
    EXPECT_EQ(profile->MissionSaveCurrentCount(), 0);
    EXPECT_FALSE(Shown("UI/Mission/Receive"));

    auto* banner = At("UI/Banner")->GetComponent<eng::TweenScale>();
    mission->StartFillRun();
    Frames(1);
    EXPECT_TRUE(banner->Enabled() && banner->IsForward()) << "the banner comes in";
    EXPECT_EQ(LabelAt("UI/Banner/Count")->text, "0/6000");
    // Has to outlast the banner's fill and the second it stays afterwards.
    Seconds(2.6);
    EXPECT_FALSE(banner->IsForward()) << "and goes away a second after its fill";
}

TEST_F(MissionTest, ReceivingPaysOnceRaisesTheNextRewardAndDoublingPaysItAgain) {
    Launch();
    profile->Coin(0);
    profile->CoinGetAfterCompleteMission(30);
    profile->MissionSaveName("Flips");
    profile->OneTimeMission(-1);
    profile->MissionSaveEndCount(3);
    // Half a flip past the target: progress above the target completes the mission just as an
    // exact hit does.
    profile->MissionSaveCurrentCount(3.5f);
    mission->SetEndMission();
    Seconds(1.4);  // 25 waits of 0.04 s, each rounded up to whole frames
    ASSERT_TRUE(Shown("UI/Mission/Receive"));
    mission->Receive();
    // Must pay nothing. A second payment would bring the coins above 30 and the next reward to 50.
    mission->Receive();  // a second tap in the same frame
    EXPECT_EQ(profile->Coin(), 30);
    EXPECT_EQ(profile->CoinGetAfterCompleteMission(), 40);
    EXPECT_EQ(profile->MissionSaveCurrentCount(), 0);
    // The doubling label shows the 30 just paid, not the next reward, which has already risen to
    // 40.
    EXPECT_EQ(LabelAt("UI/Mission/X2Coin")->text, "30");
    EXPECT_FALSE(Shown("UI/Mission/Receive"));
    ASSERT_TRUE(Shown("UI/Mission/X2"));

    // The next mission comes a second later.
    profile->MissionSaveEndCount(-1);
    // No candidate has a target below 1, so the -1 set above stays recognisable until a new
    // mission replaces it. The waits of 0.9 s and 1.1 s in total enclose the one-second delay.
    Seconds(0.9);
    EXPECT_EQ(profile->MissionSaveEndCount(), -1);
    Seconds(0.2);
    EXPECT_GT(profile->MissionSaveEndCount(), 0);

    FakeNetwork* net = Adverts();
    mission->ClickX2Coin();
    net->WatchRewarded();
    Frames(1);
    // Doubling uses the reward that was received. Taking the raised one would give 70.
    EXPECT_EQ(profile->Coin(), 60) << "doubling a 30-coin reward adds 30";
    EXPECT_FALSE(Shown("UI/Mission/X2"));
}

}  // namespace progression_test

namespace run_test {

using MissionRunTest = RunScene;

// Cumulative missions carry their progress from run to run, unlike one-time ones, which go back to
// zero when they fail.
TEST_F(MissionRunTest, ACumulativeScoreMissionFillsOverTwoRunsToOverFull) {
    profile->MissionSaveName("Score");
    profile->OneTimeMission(-1);
    profile->MissionSaveEndCount(10000);
    profile->MissionSaveCurrentCount(0);
    // Set by hand because the profile setters above do not touch the component, and the two have
    // to agree on the goal.
    mission->_MissionType = GoalType::Score;
    eng::Node* bar = engine.CreateNode("bar", scene);
    mission->_ImgFill = bar->AddComponent<eng::Image>();
    mission->_ImgFill->fillAmount = 0;
    mission->BtnReceive = engine.CreateNode("receive", scene);
    // Starts hidden, so finding it active at the end shows that completing the mission turned it
    // on.
    mission->BtnReceive->SetActive(false);
    OpenMap();
    run->AddScore(6000, ScoreEnum::Regular);
    FinishRun();
    // Long enough for the stepwise fill to end: 90 frames of 1/60 s are 1.5 s. The bar then stands
    // at 6000 / 10000 = 0.6.
    Frames(90);
    EXPECT_FLOAT_EQ(mission->_ImgFill->fillAmount, 0.6f);
    EXPECT_FALSE(mission->BtnReceive->ActiveSelf());
    run->ReplayGame();  // no advert without a network: straight back to set-up
    Frames(1);
    run->AddScore(5000, ScoreEnum::Regular);
    FinishRun();
    Frames(90);
    // The second run is added to the first, 6000 + 5000. Neither the saved sum nor the bar is cut
    // off at the target, so the fill is 11000 / 10000 = 1.1.
    EXPECT_EQ(profile->MissionSaveCurrentCount(), 11000);
    EXPECT_FLOAT_EQ(mission->_ImgFill->fillAmount, 1.1f);
    EXPECT_TRUE(mission->BtnReceive->ActiveSelf());
}

}  // namespace run_test
