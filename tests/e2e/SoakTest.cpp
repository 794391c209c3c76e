// Soak: many consecutive runs with replays in one process, across every playable map and a
// mix of vehicles. Every run reaches the end panel, nothing turns NaN, no error line is
// logged, and (in the long version) resident memory stays flat after a warm-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "game/Simulation.h"
#include "ragdoll/StickMan.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Maps of the catalogue whose template exists; the missing ones' resource paths go to
/// `missing`.
std::vector<int> PlayableMaps(std::vector<std::string>& missing) {
    std::vector<int> out;
    auto maps = eng::resources::LoadJson("Data/Map");
    for (const auto& e : *maps) {
        std::string path = "Level/" + e.value("LevelName", std::string());
        if (eng::resources::FindFile(path).empty())
            missing.push_back(path);
        else
            out.push_back(e.value("ID", 0));
    }
    return out;
}

bool AllFinite(const SimulationResult& r) {
    for (double v : {double(r.fill), double(r.airTime), double(r.flips), r.gameSeconds,
                     r.panelSeconds, r.simulatedSeconds})
        if (!std::isfinite(v)) return false;
    StickMan* doll =
        GamePlayCTL::_instance ? GamePlayCTL::_instance->_StickManCurrent.get() : nullptr;
    if (!doll) return false;
    for (const auto& [name, part] : doll->_AllStickPart) {
        if (!part) continue;
        eng::Vec3 p = part->node()->Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

struct SoakFigures {
    int runs = 0, finished = 0, nonFinite = 0, errorLines = 0;
    std::vector<double> rss;  ///< resident MB after each run
    std::string firstError;
};

/// `runs` runs in one process: each map and vehicle of the mix in turn, `replays` replays of
/// each before moving on.
SoakFigures Soak(int runs, int replays) {
    SoakFigures f;
    // While maps are still being made, the end panel's map suggestion may name one without a
    // template and log that it is missing: a content gap, not a fault of the runs (the crash
    // lab lists the gaps). Only those exact lines are let through.
    std::vector<std::string> missing;
    std::vector<int> maps = PlayableMaps(missing);
    SimulationOptions o;
    o.seed = 11;
    o.timeLimit = 60;
    SimulatedRun probe(o);
    std::vector<int> vehicles{0};
    for (const auto& v : GamePlayCTL::_instance->_VehiclesPrefabs)
        if (v) vehicles.push_back(v->ID);
    eng::log::SetQuiet(true);
    eng::log::SetSink([&f, &missing](bool isError, std::string_view text) {
        if (!isError) return;
        for (const std::string& path : missing)
            if (text == "resource not found: " + path) return;
        if (f.errorLines++ == 0) f.firstError = std::string(text);
    });
    SimulatedRun& sim = probe;
    int stint = 0;
    for (int i = 0; i < runs; ++i) {
        bool entered;
        if (i == 0) {
            entered = sim.EnterOtherMap(maps[0], 0);
        } else if (i % (replays + 1) != 0) {
            entered = sim.Replay();
        } else {
            ++stint;
            int map = maps[size_t(stint) % maps.size()];
            int vehicle = vehicles[size_t(stint / int(maps.size())) % vehicles.size()];
            entered = sim.EnterOtherMap(map, vehicle);
        }
        bool ok = entered && sim.Launch() && sim.Finish();
        SimulationResult r = sim.Result();
        ++f.runs;
        f.finished += ok && r.finished;
        f.nonFinite += !AllFinite(r);
        f.rss.push_back(ResidentMegabytes());
        if (!ok) break;
    }
    eng::log::SetSink({});
    eng::log::SetQuiet(false);
    return f;
}

}  // namespace

TEST(Soak, TwentyRunsWithReplaysAllReachTheEndPanelCleanly) {
    SoakFigures f = Soak(20, 4);
    EXPECT_EQ(f.runs, 20);
    EXPECT_EQ(f.finished, 20);
    EXPECT_EQ(f.nonFinite, 0);
    EXPECT_EQ(f.errorLines, 0) << f.firstError;
}

TEST(LongSoak, AThousandRunsWithReplaysKeepMemoryFlat) {
    SoakFigures f = Soak(1000, 9);
    EXPECT_EQ(f.finished, 1000);
    EXPECT_EQ(f.nonFinite, 0);
    EXPECT_EQ(f.errorLines, 0) << f.firstError;
    ASSERT_EQ(f.rss.size(), 1000u);
    // Warm-up: the first hundred runs fill the caches (templates, sprites, pools).
    double warm = f.rss[99], end = f.rss.back(), peak = warm;
    for (size_t i = 100; i < f.rss.size(); ++i) peak = std::max(peak, f.rss[i]);
    std::printf(
        "resident MB: after run 1 %.1f, run 100 %.1f, run 1000 %.1f, peak after warm-up %.1f\n",
        f.rss[0], warm, end, peak);
    EXPECT_LT(end - warm, 8.0) << "memory grows run after run";
    EXPECT_LT(peak - warm, 16.0);
}
