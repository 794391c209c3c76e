// wreckdoll: the game in a window, one headless run (--simulate), or a picture of one screen
// (--screenshot). See README.md for the options.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/GameRuntime.h"
#include "game/ShellScreens.h"
#include "game/Simulation.h"

namespace {

struct Options {
    bool simulate = false;
    bool json = false;
    int map = 1, vehicle = 0, skin = 1, pose = 0;
    float power = 0.8f;
    uint64_t seed = 1;
    std::string screenshot, screen, profile;
    int width = 1280, height = 720, frames = 30;
    bool fullscreen = false;
    bool mapGiven = false;  ///< --map: straight into a run (development)
};

void Usage() {
    std::puts(
        "usage: wreckdoll [--profile DIR] [--fullscreen]\n"
        "       wreckdoll --simulate --map ID [--vehicle ID] [--skin ID] [--pose N] [--power "
        "0..1]\n"
        "                 [--seed N] [--json]\n"
        "       wreckdoll --screenshot FILE --screen NAME [--size WxH] [--frames N]");
    std::string names;
    for (const std::string& n : ShellScreenNames()) names += (names.empty() ? "" : ", ") + n;
    std::printf("screens: %s (also Game, demo)\n", names.c_str());
}

bool ParseInt(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

/// False (with a message) on a bad command line.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "wreckdoll: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        auto integer = [&](long lo, long hi, auto& out) {
            const char* v = value("a number");
            long n = 0;
            if (!v || !ParseInt(v, lo, hi, n)) {
                if (v) std::fprintf(stderr, "wreckdoll: bad value for %s: %s\n", a.c_str(), v);
                return false;
            }
            out = std::remove_reference_t<decltype(out)>(n);
            return true;
        };
        if (a == "--simulate")
            o.simulate = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--map") {
            if (!integer(1, 1000, o.map)) return false;
            o.mapGiven = true;
        } else if (a == "--vehicle") {
            if (!integer(0, 1000, o.vehicle)) return false;
        } else if (a == "--skin") {
            if (!integer(1, 1000, o.skin)) return false;
        } else if (a == "--pose") {
            if (!integer(0, 1000, o.pose)) return false;
        } else if (a == "--frames") {
            if (!integer(1, 100000, o.frames)) return false;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return false;
            char* end = nullptr;
            o.seed = std::strtoull(v, &end, 10);
            if (!v[0] || *end) {
                std::fprintf(stderr, "wreckdoll: bad seed: %s\n", v);
                return false;
            }
        } else if (a == "--power") {
            const char* v = value("a number from 0 to 1");
            if (!v) return false;
            char* end = nullptr;
            o.power = std::strtof(v, &end);
            if (!v[0] || *end || !(o.power >= 0 && o.power <= 1)) {
                std::fprintf(stderr, "wreckdoll: --power takes a number from 0 to 1\n");
                return false;
            }
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--screen") {
            const char* v = value("a screen name");
            if (!v) return false;
            o.screen = v;
        } else if (a == "--profile") {
            const char* v = value("a folder");
            if (!v) return false;
            o.profile = v;
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 ||
                o.height < 16 || o.width > 8192 || o.height > 8192) {
                std::fprintf(stderr, "wreckdoll: --size takes WxH, e.g. 1280x720\n");
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "wreckdoll: unknown option %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

int Screenshot(const Options& o) {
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

int Windowed(const Options& o) {
    RuntimeOptions ro;
    ro.profileDir = o.profile;
    ro.seed = o.seed;
    GameRuntime rt(ro);
    // The loading scene brings in the game; --map goes straight into a run for development.
    const std::string screen = !o.screen.empty() ? o.screen : o.mapGiven ? "Game" : "Loading";
    if (!eng::LoadScreen(rt.engine(), screen)) return 1;
    if (screen == "Game" && o.mapGiven) {
        rt.engine().StepFrame(0);  // the controllers start before the map entry uses them
        if (!OpenMap(o.map)) return 1;
    }
    eng::WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    return eng::RunWindow(rt.engine(), wo);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (!o.screenshot.empty()) return Screenshot(o);
    if (o.simulate) return RunSimulation(o.map, o.vehicle, o.skin, o.pose, o.power, o.seed, o.json);
    return Windowed(o);
}
