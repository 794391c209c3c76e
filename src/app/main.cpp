// wreckdoll: the game in a window, one headless run (--simulate), the crash lab (--simulate
// --runs N), or a picture of one screen (--screenshot). See README.md for the options.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/CommandLine.h"
#include "game/CrashLab.h"
#include "game/GameRuntime.h"
#include "game/ShellScreens.h"
#include "game/Simulation.h"

namespace {

// A name that ShellScreenName knows is staged by StageShellScreen; other names go to LoadScreen,
// with "demo" standing in for an empty one. A screen that cannot be set up returns 1 before
// RenderScreenshot is called.
int Screenshot(const CommandLine& o) {
    RuntimeOptions ro;
    ro.profileDir = o.profile;
    ro.memoryProfile = o.profile.empty();  // a picture never touches the player's profile
    ro.audio = eng::AudioBackend::Null;
    ro.seed = o.seed;
    GameRuntime rt(ro);
    if (!ShellScreenName(o.screen).empty()) {
        if (!StageShellScreen(rt.engine(), o.screen)) return 1;
    } else if (!eng::LoadScreen(rt.engine(), o.screen.empty() ? "demo" : o.screen)) {
        return 1;
    }
    return eng::RenderScreenshot(rt.engine(), o.screenshot, o.width, o.height, o.frames) ? 0 : 1;
}

int Windowed(const CommandLine& o) {
    // Checked before the GameRuntime is built, so a machine without a display gets this message
    // and exit code 1 without starting the game. The lookup is passed in as a function, here one
    // that reads the real environment.
    if (!HasDisplay([](const char* name) -> const char* { return std::getenv(name); })) {
        std::fprintf(stderr,
                     "wreckdoll: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset); use --simulate or --screenshot\n");
        return 1;
    }
    RuntimeOptions ro;
    ro.profileDir = o.profile;
    ro.seed = o.seed;
    GameRuntime rt(ro);
    // The loading scene brings in the game; --map goes straight into a run for development.
    const std::string screen = !o.screen.empty() ? o.screen : o.mapGiven ? "Game" : "Loading";
    // An explicit screen wins over the map: with a map given and another screen named, that screen
    // opens and the map is not entered below.
    if (!eng::LoadScreen(rt.engine(), screen)) return 1;
    if (screen == "Game" && o.mapGiven) {
        rt.engine().StepFrame(0);  // the controllers start before the map entry uses them
        if (!OpenMap(o.map)) return 1;
    }
    eng::WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    wo.frameLog = o.frameLog;
    return eng::RunWindow(rt.engine(), wo);
}

int Simulate(const CommandLine& o) {
    SimulationOptions so;
    so.map = o.map;
    so.vehicle = o.vehicle;
    so.skin = o.skin;
    so.pose = o.pose;
    so.power = o.power;
    so.seed = o.seed;
    so.json = o.json;
    so.profileDir = o.profile;
    return RunSimulation(so);
}

/// Prints or writes a lab report; 0 when every run finished.
int Report(const LabReport& r, const CommandLine& o) {
    // The file is written first, so a failed write returns 1 with nothing printed to stdout.
    if (!o.report.empty() && !WriteLabReport(r, o.report)) return 1;
    // JSON goes to stdout even when a report file was written too; the Markdown form is printed
    // only when there is no file.
    if (o.json)
        std::printf("%s\n", LabReportJson(r).dump(1).c_str());
    else if (o.report.empty())
        std::printf("%s", LabReportMarkdown(r).c_str());
    // One incomplete entry is enough to fail: 98 finished out of 100 runs returns 1. Skipped
    // entries are passed over before their counts are read.
    for (const auto& e : r.entries)
        if (!e.contains("skipped") && e["finished"] != e["runs"]) return 1;
    return 0;
}

int Lab(const CommandLine& o) {
    LabOptions lo;
    lo.runs = o.runs;
    lo.maps = o.maps;
    lo.vehicles = o.vehicles;
    lo.seed = o.seed;
    lo.skin = o.skin;
    lo.power = o.power;
    lo.jobs = o.jobs;
    lo.shardIndex = o.shardIndex;
    lo.shardCount = o.shardCount;
    // Progress is shown only when stderr is a terminal, which keeps it out of redirected logs.
    lo.progress = isatty(STDERR_FILENO);
    LabReport r;
    std::string error;
    eng::log::SetQuiet(true);  // the workers count error lines into the report instead
    bool ok = RunCrashLab(lo, r, error);
    eng::log::SetQuiet(false);
    if (!ok) {
        std::fprintf(stderr, "wreckdoll: %s\n", error.c_str());
        // 2 means the lab itself could not run, as opposed to the 1 that Report returns for
        // unfinished runs.
        return 2;
    }
    return Report(r, o);
}

int Merge(const CommandLine& o) {
    LabReport r;
    std::string error;
    if (!MergeLabReports(o.merge, r, error)) {
        std::fprintf(stderr, "wreckdoll: %s\n", error.c_str());
        return 2;
    }
    return Report(r, o);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine o;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    switch (ParseCommandLine(args, o, error)) {
        case ParseOutcome::Help: {
            std::fputs(UsageText(), stdout);
            std::string names;
            for (const std::string& n : ShellScreenNames())
                names += (names.empty() ? "" : ", ") + n;
            std::printf("screens: %s (also Game, demo)\n", names.c_str());
            return 0;
        }
        case ParseOutcome::Error:
            std::fprintf(stderr, "wreckdoll: %s\n", error.c_str());
            return 2;
        case ParseOutcome::Run:
            break;
    }
    if (!ValidateCommandLine(o, error)) {
        std::fprintf(stderr, "wreckdoll: %s\n", error.c_str());
        return 2;
    }
    // The order sets which mode wins: merging, then a screenshot, then simulation, and the window
    // when none was asked for. With simulate set, a run count of 100 goes to Lab and 0 to a single
    // Simulate.
    if (!o.merge.empty()) return Merge(o);
    if (o.screenshotGiven) return Screenshot(o);
    if (o.simulate) return o.runs > 0 ? Lab(o) : Simulate(o);
    return Windowed(o);
}
