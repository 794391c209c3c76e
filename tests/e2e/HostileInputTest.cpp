// Hostile content and surroundings: nesting deep enough to exhaust the stack, authored values
// that overflow the ledger, a FIFO in place of a data file, a screenshot to a full disk. Each
// is refused with a logged error, never a crash, a hang or a failure reported as success.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/render/Assets.h"
#include "engine/render/Screenshot.h"
#include "game/GameRuntime.h"
#include "game/Simulation.h"
#include "profile/Func.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"

namespace fs = std::filesystem;

namespace {

/// Collects error lines while alive and keeps stderr quiet.
struct ErrorLog {
    // Holds error lines only, in order of arrival; a test that checks several cases clears it
    // between them.
    std::vector<std::string> lines;
    ErrorLog() {
        eng::log::SetQuiet(true);
        // The sink keeps a pointer to this object, so the log must not be copied or moved and has
        // to stay alive until the destructor takes the sink out.
        eng::log::SetSink([this](bool isError, std::string_view text) {
            // The view is copied into a string because the line is read long after the call that
            // logged it.
            if (isError) lines.emplace_back(text);
        });
    }
    ~ErrorLog() {
        eng::log::SetSink({});
        eng::log::SetQuiet(false);
    }
    bool Mentions(const std::string& what) const {
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
};

/// An asset folder of the test's own, with the real one back afterwards.
struct ScratchAssets {
    fs::path root;
    explicit ScratchAssets(const std::string& name) {
        // Each test passes its own folder name. Clearing it first matters for the FIFO test, as
        // mkfifo fails if the path is left over from an earlier run.
        root = fs::path(WRECKDOLL_BINARY_DIR) / "test-output" / name;
        fs::remove_all(root);
        fs::create_directories(root / "Data");
        // The asset root is shared by the whole process, hence the destructor's reset: later tests
        // would otherwise look for content here.
        eng::resources::SetAssetRoot(root.string());
    }
    ~ScratchAssets() {
        eng::resources::SetAssetRoot(std::string(WRECKDOLL_SOURCE_DIR) + "/assets");
    }
    void Write(const std::string& rel, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it. Only Data exists below the root; another folder would have to be
        // created first.
        std::ofstream(root / rel, std::ios::binary) << text;
    }
};

RuntimeOptions Headless() {
    RuntimeOptions ro;
    ro.memoryProfile = true;
    ro.audio = eng::AudioBackend::Null;
    ro.logFile = false;
    return ro;
}

}  // namespace

// The brackets balance, so the text is well-formed JSON and depth is the only ground for refusing
// it. The second file, 101 levels deep, shows that the limit leaves room for ordinary nesting.
TEST(HostileInput, AMillionNestedBracketsInACatalogueFileAreSkipped) {
    ScratchAssets assets("hostile-deep-catalogue");
    assets.Write("Data/Deep.json", std::string(1000000, '[') + std::string(1000000, ']'));
    assets.Write("Data/Fine.json", "[" + std::string(100, '[') + std::string(100, ']') + "]");
    // Declared before the runtime and so destroyed after it, which means errors from start-up and
    // shutdown are caught too.
    ErrorLog log;
    GameRuntime rt(Headless());
    Func func;
    EXPECT_TRUE(func._JsonData("Data/Deep").is_null());
    EXPECT_TRUE(log.Mentions("Data/Deep")) << "the file is named in the log";
    // Nesting that content really uses still loads.
    EXPECT_TRUE(func._JsonData("Data/Fine").is_array());
}

TEST(HostileInput, ATemplateWithFiftyThousandNestedChildrenIsSkipped) {
    ErrorLog log;
    GameRuntime rt(Headless());
    // Built in memory so the builder itself, not only the file parser, is bounded.
    eng::Json tree = {{"name", "leaf"}};
    // Each pass wraps the tree in one more parent, from the leaf outwards, without recursion in
    // the test. Moving the tree avoids copying everything built so far on each of the 50000
    // passes.
    for (int i = 0; i < 50000; ++i) {
        eng::Json parent = {{"name", "n"}, {"children", eng::Json::array()}};
        parent["children"].push_back(std::move(tree));
        tree = std::move(parent);
    }
    EXPECT_EQ(eng::resources::BuildTemplate(tree, "Props/Deep"), nullptr);
    EXPECT_TRUE(log.Mentions("Props/Deep"));

    eng::Json shallow = {{"name", "leaf"}};
    for (int i = 0; i < 50; ++i) {
        eng::Json parent = {{"name", "n"}, {"children", eng::Json::array()}};
        parent["children"].push_back(std::move(shallow));
        shallow = std::move(parent);
    }
    // Fifty parents above a leaf must still build, so a limit that refuses all nesting fails here.
    EXPECT_NE(eng::resources::BuildTemplate(shallow, "Props/Shallow"), nullptr);
}

TEST(HostileInput, AnAuthoredDamageMultiplierOutOfRangeIsKeptAtOne) {
    ErrorLog log;
    GameRuntime rt(Headless());
    struct Case {
        double authored;
        float kept;
    } cases[] = {{1e30, 1.0f}, {-2, 1.0f}, {0, 1.0f}, {1.2, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authored);
        // The extra braces around the component make a list with one object in it.
        eng::Json tree = {
            {"name", "part"},
            {"components", {{{"type", "StickManPart"}, {"DmgMultiplier", c.authored}}}}};
        eng::Node* original = eng::resources::BuildTemplate(tree, "Characters/Hostile");
        ASSERT_NE(original, nullptr);
        eng::Node* copy = rt.engine().Instantiate(original);
        rt.engine().StepFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(copy->GetComponent<StickManPart>()->DmgMultiplier, c.kept);
        // An error is expected exactly when the value was replaced. The cast matters: 1.2 as a
        // double differs from 1.2f, and without it the accepted case would seem to need an error.
        EXPECT_EQ(log.Mentions("DmgMultiplier"), c.kept != float(c.authored));
        // Without this, the line logged for 1e30 would still be found when 1.2 is checked.
        log.lines.clear();
        rt.engine().Destroy(copy);
    }
}

TEST(HostileInput, TheLedgerSaturatesInsteadOfWrapping) {
    SimulationOptions o;
    o.levelName = "Test";
    SimulatedRun sim(o);
    ASSERT_TRUE(sim.Ready() && sim.EnterMap());
    GamePlayCTL* run = GamePlayCTL::_instance;
    int start = run->Score;
    // Brings the total to INT_MAX - 5, so the next 1000 points go past the top and the 1000 after
    // that, of another kind, must leave it there.
    run->AddScore(INT_MAX - start - 5, ScoreEnum::Regular);
    run->AddScore(1000, ScoreEnum::Regular);
    run->AddScore(1000, ScoreEnum::Air);
    EXPECT_EQ(run->Score, INT_MAX);
    EXPECT_GT(run->AllScores[ScoreEnum::Regular], 0);
    run->AddScore(INT_MIN, ScoreEnum::Regular);
    // The kind's sum is positive before these two calls, so one INT_MIN can't reach the floor:
    // INT_MAX + INT_MIN is -1. The second goes below it and must stop at INT_MIN.
    run->AddScore(INT_MIN, ScoreEnum::Regular);
    EXPECT_EQ(run->AllScores[ScoreEnum::Regular], INT_MIN);
}

TEST(HostileInput, AFifoInPlaceOfADataFileIsNotOpened) {
    ScratchAssets assets("hostile-fifo");
    ASSERT_EQ(mkfifo((assets.root / "Data/Map.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((assets.root / "Data/Picture.svg").c_str(), 0600), 0);
    ErrorLog log;
    // Opening a FIFO for reading blocks until a writer comes: before the fix this never
    // returned.
    EXPECT_EQ(eng::resources::LoadJson("Data/Map"), nullptr);
    // The lookup treats the FIFO as no file at all, so callers get an empty path and have nothing
    // to open.
    EXPECT_TRUE(eng::resources::FindFile("Data/Map").empty());
    EXPECT_TRUE(eng::FindAssetFile("Data/Picture", {".svg"}).empty());
    EXPECT_FALSE(eng::resources::IsRegularFile(assets.root.string()));
}

TEST(HostileInput, AScreenshotToAFullDiskFails) {
    // This Linux device opens normally but fails every write with "no space left", which imitates
    // a full disk without filling one.
    ASSERT_TRUE(fs::exists("/dev/full"));
    ErrorLog log;
    {
        GameRuntime rt(Headless());
        ASSERT_NE(eng::LoadScreen(rt.engine(), "demo"), nullptr);
        EXPECT_FALSE(eng::RenderScreenshot(rt.engine(), "/dev/full", 64, 64, 1));
        EXPECT_TRUE(log.Mentions("/dev/full"));
        EXPECT_TRUE(fs::exists("/dev/full")) << "a device is never removed";
    }
    std::string err;
    // A single byte can sit in a stream's buffer without error, so the failure may show only on
    // flush or close, and it must still be reported.
    EXPECT_FALSE(eng::WriteFileChecked("/dev/full", "x", 1, err));
    EXPECT_FALSE(err.empty());
    fs::path ok = fs::path(WRECKDOLL_BINARY_DIR) / "test-output" / "checked-write.bin";
    fs::create_directories(ok.parent_path());
    // The same call on an ordinary path has to succeed and leave exactly 3 bytes, so a function
    // that always fails can't pass.
    EXPECT_TRUE(eng::WriteFileChecked(ok.string(), "abc", 3, err)) << err;
    EXPECT_EQ(fs::file_size(ok), 3u);

    // The executable says so with its exit code.
    std::string cmd = std::string(WRECKDOLL_BINARY_DIR) +
                      "/wreckdoll --screenshot /dev/full --screen demo --size 64x64 --frames 1 "
                      ">/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}
