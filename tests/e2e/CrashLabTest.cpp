// The crash lab and --simulate on a real profile: a career played headless lands in the
// profile as the window's would; the lab's figures do not depend on how many workers play
// them or how the plan is cut into shards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/SqlitePrefsStore.h"
#include "game/CrashLab.h"
#include "game/Simulation.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::path(WRECKDOLL_BINARY_DIR) / "test-output" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// The report without the machine's timing: what must not depend on the workers.
std::string Figures(const LabReport& r) {
    LabReport copy = r;
    copy.timing = {};
    copy.lab.erase("shard");
    copy.lab.erase("shards");
    return LabReportJson(copy).dump();
}

LabOptions SmallPlan() {
    LabOptions o;
    o.runs = 3;
    o.maps = {1};
    o.vehicles = {0};
    o.seed = 5;
    o.timeLimit = 60;
    return o;
}

}  // namespace

TEST(SimulateOnProfile, TwoRunsLeaveTheMarkerTheSummedCoinsAndTheBestScore) {
    fs::path dir = FreshDir("simulate-profile");
    SimulationOptions o;
    o.map = 1;
    o.seed = 3;
    o.timeLimit = 60;
    o.profileDir = dir.string();
    SimulationResult first, second;
    ASSERT_TRUE(SimulateRun(o, first));
    ASSERT_TRUE(SimulateRun(o, second));
    ASSERT_TRUE(first.finished && second.finished);
    EXPECT_GT(first.coins, 0);
    // The second run starts from the first one's balance: the first-launch step did not run
    // again and erase it.
    EXPECT_EQ(second.balance, first.coins + second.coins);

    auto store = eng::OpenProfileStore(dir.string());
    ASSERT_TRUE(store && store->Healthy());
    EXPECT_EQ(store->HasKey("New"), eng::PrefStatus::Ok);
    EXPECT_EQ(store->GetFloat("Coin", -1), float(first.coins + second.coins));
    EXPECT_EQ(store->GetInt("BestScore1", -1), std::max(first.score, second.score));
    EXPECT_TRUE(fs::exists(dir / "wreckdoll.log"));
}

TEST(SimulateOnProfile, WithoutAProfileEveryRunStartsFromNothing) {
    SimulationOptions o;
    o.seed = 3;
    o.timeLimit = 60;
    SimulationResult a, b;
    ASSERT_TRUE(SimulateRun(o, a));
    ASSERT_TRUE(SimulateRun(o, b));
    EXPECT_EQ(a.balance, a.coins);
    EXPECT_EQ(b.balance, b.coins);
}

TEST(CrashLab, SameFiguresForOneWorkerOrThree) {
    LabOptions o = SmallPlan();
    o.jobs = 1;
    LabReport one, three;
    std::string error;
    ASSERT_TRUE(RunCrashLab(o, one, error)) << error;
    o.jobs = 3;
    ASSERT_TRUE(RunCrashLab(o, three, error)) << error;
    EXPECT_EQ(Figures(one), Figures(three));
    ASSERT_EQ(one.runs.size(), 3u);
    for (const auto& run : one.runs) {
        EXPECT_TRUE(run["finished"].get<bool>());
        EXPECT_EQ(run["errors"].get<int>(), 0);
        // The end panel's flips figure is triangular in the flips it counted; the real turns
        // sit beside it.
        EXPECT_TRUE(run.contains("turns"));
        EXPECT_GE(run["turns"].get<int>(), 0);
    }
    ASSERT_EQ(one.entries.size(), 1u);
    EXPECT_EQ(one.entries[0]["runs"].get<int>(), 3);
    EXPECT_EQ(one.entries[0]["endedWithin60s"].get<double>(), 1.0);
    EXPECT_NE(LabReportMarkdown(one).find("| 1 Playground | 0 None | 3 |"), std::string::npos);
}

TEST(CrashLab, ShardsMergedEqualTheWhole) {
    fs::path dir = FreshDir("crash-lab-shards");
    LabOptions o = SmallPlan();
    o.jobs = 2;
    LabReport whole;
    std::string error;
    ASSERT_TRUE(RunCrashLab(o, whole, error)) << error;
    std::vector<std::string> files;
    for (int i = 1; i <= 2; ++i) {
        LabOptions s = o;
        s.shardIndex = i;
        s.shardCount = 2;
        LabReport part;
        ASSERT_TRUE(RunCrashLab(s, part, error)) << error;
        std::string file = (dir / ("shard" + std::to_string(i))).string();
        ASSERT_TRUE(WriteLabReport(part, file));
        files.push_back(file + ".json");
    }
    LabReport merged;
    ASSERT_TRUE(MergeLabReports(files, merged, error)) << error;
    EXPECT_EQ(Figures(merged), Figures(whole));

    // A shard given twice, or one missing, is no whole.
    EXPECT_FALSE(MergeLabReports({files[0], files[0]}, merged, error));
    EXPECT_FALSE(MergeLabReports({files[0]}, merged, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(CrashLab, EntriesWithoutATemplateAreSkippedAndReported) {
    LabOptions o = SmallPlan();
    o.runs = 1;
    o.maps = {1, 999};
    o.vehicles = {0, 999};
    LabReport r;
    std::string error;
    ASSERT_TRUE(RunCrashLab(o, r, error)) << error;
    ASSERT_EQ(r.entries.size(), 4u);
    int played = 0;
    for (const auto& e : r.entries) {
        bool playable = e["map"] == 1 && e["vehicle"] == 0;
        EXPECT_EQ(e.contains("skipped"), !playable) << e.dump();
        played += playable;
    }
    EXPECT_EQ(played, 1);
    EXPECT_EQ(r.runs.size(), 1u);
    EXPECT_NE(LabReportMarkdown(r).find("Skipped 3"), std::string::npos);
}
