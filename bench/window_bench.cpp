// Start-up into a run and frame times of the game window (run it under a display, e.g.
// xvfb-run):
//
//   bench_window_bench [--starts N]   N fresh processes of ../wreckdoll each with an empty
//       sprite cache and a new profile, then N with the cache the first start left: time from
//       spawn to the first presented frame, and resident memory after two seconds of the run view.
//   bench_window_bench --run [--runs N] one whole run on map 1 in a window in this process
//       (Space held 0.7 s, then to the end panel's last count): every frame's work (update,
//       draw, present) and the process CPU per frame while the doll flies.
//   --plain-spans  draws with the rasteriser's plain loops, as on a CPU without AVX2.
//
// Medians and worst cases are printed; no figure is checked here.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Input.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/GameRuntime.h"
#include "game/Simulation.h"
#include "run/GamePlayCTL.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct FrameLine {
    double at = 0, workMs = 0, cpuMs = 0;
};

std::vector<FrameLine> ReadFrameLog(const std::string& file) {
    std::vector<FrameLine> out;
    std::ifstream in(file);
    FrameLine f;
    while (in >> f.at >> f.workMs >> f.cpuMs) out.push_back(f);
    return out;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void Summary(const char* what, const std::vector<double>& v, const char* unit) {
    std::printf("%-44s median %8.2f  p90 %8.2f  worst %8.2f %s  (n=%zu)\n", what,
                Percentile(v, 0.5), Percentile(v, 0.9), Percentile(v, 1.0), unit, v.size());
}

long StatusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

struct StartResult {
    double firstFrame = -1;  ///< seconds from spawn
    double rssMb = -1, hwmMb = -1;
};

// One start of the game: spawn, wait for the first frame, let it run two seconds, read its
// memory, ask it to quit.
StartResult OneStart(const std::string& game, const std::string& profile,
                     const std::string& cache) {
    StartResult r;
    std::string log = profile + "/frames.txt";
    fs::remove(log);
    std::string cacheEnv = "WRECKDOLL_CACHE_DIR=" + cache;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "WRECKDOLL_CACHE_DIR=", 20) != 0) env.push_back(*e);
    env.push_back(cacheEnv.data());
    env.push_back(nullptr);
    std::vector<std::string> args = {game, "--profile", profile, "--map", "1", "--frame-log", log};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    double t0 = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), env.data()) != 0) {
        std::perror("posix_spawn");
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    for (double until = t0 + 20; Now() < until;) {
        auto lines = ReadFrameLog(log);
        if (r.firstFrame < 0 && !lines.empty()) r.firstFrame = lines[0].at - t0;
        if (lines.size() >= 120) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.rssMb = double(StatusKb(pid, "VmRSS:")) / 1024.0;
    r.hwmMb = double(StatusKb(pid, "VmHWM:")) / 1024.0;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

int Starts(const std::string& game, int n) {
    fs::path root = fs::temp_directory_path() / ("wreckdoll-startup-" + std::to_string(getpid()));
    std::vector<double> cold, warm, rss, hwm;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            // Empty: a new player with nothing cached. Warm: the same folders a second time.
            fs::path dir = root / (pass == 0 ? "cold" + std::to_string(i) : "cold0");
            fs::create_directories(dir / "profile");
            StartResult r = OneStart(game, (dir / "profile").string(), (dir / "cache").string());
            if (r.firstFrame < 0) {
                std::fprintf(stderr, "start %d: no frame within 20 s\n", i);
                continue;
            }
            (pass == 0 ? cold : warm).push_back(r.firstFrame * 1000.0);
            rss.push_back(r.rssMb);
            hwm.push_back(r.hwmMb);
        }
    }
    fs::remove_all(root);
    Summary("start to first frame, empty cache", cold, "ms");
    Summary("start to first frame, warm cache", warm, "ms");
    Summary("resident memory after 120 frames", rss, "MB");
    Summary("peak resident memory", hwm, "MB");
    return 0;
}

// A whole run in a window of this process, Space held for 0.7 s like a player would.
int Runs(int n) {
    std::vector<double> work, flightCpu, flightWork;
    int over = 0;
    for (int k = 0; k < n; ++k) {
        std::string log =
            (fs::temp_directory_path() / ("wreckdoll-run-" + std::to_string(getpid()))).string();
        RuntimeOptions ro;
        ro.memoryProfile = true;
        ro.logFile = false;
        ro.seed = uint64_t(k + 1);
        GameRuntime rt(ro);
        double t0 = Now();
        if (!eng::LoadScreen(rt.engine(), "Game")) return 1;
        rt.engine().StepFrame(0);
        if (!OpenMap(1)) return 1;
        eng::WindowOptions wo;
        wo.frameLog = log;
        int launchFrame = -1, panelFrame = -1, doneFrame = -1;
        wo.beforeFrame = [&](int frame) {
            if (frame == 30) eng::input::FeedKey("Space", true);
            if (frame == 72) {
                eng::input::FeedKey("Space", false);
                launchFrame = frame;
            }
            GamePlayCTL* run = GamePlayCTL::_instance;
            if (run && run->_IsComplete && panelFrame < 0) panelFrame = frame;
            bool countedUp = run && ((run->BtnReplay && run->BtnReplay->ActiveSelf()) ||
                                     (run->_BtnBackToMenu && run->_BtnBackToMenu->ActiveSelf()));
            if (panelFrame >= 0 && countedUp && doneFrame < 0) doneFrame = frame;
            return frame < 3000 && (doneFrame < 0 || frame < doneFrame + 30);
        };
        if (eng::RunWindow(rt.engine(), wo) != 0) return 1;
        auto lines = ReadFrameLog(log);
        fs::remove(log);
        if (k == 0 && !lines.empty())
            std::printf("run %d: first frame %.0f ms after the scene load began\n", k,
                        (lines[0].at - t0) * 1000.0);
        if (doneFrame < 0) std::fprintf(stderr, "run %d: the end panel was not reached\n", k);
        for (size_t i = 0; i < lines.size(); ++i) {
            work.push_back(lines[i].workMs);
            if (lines[i].workMs > 16.7) {
                ++over;
                std::printf("  frame %zu: %.2f ms of work\n", i, lines[i].workMs);
            }
            // The flight: from the launch to the end panel (the CPU figure of a frame counts
            // from the previous frame's line, so it holds that frame's pacing).
            if (launchFrame >= 0 && int(i) > launchFrame + 1 &&
                (panelFrame < 0 || int(i) < panelFrame)) {
                flightCpu.push_back(lines[i].cpuMs);
                flightWork.push_back(lines[i].workMs);
            }
        }
        std::printf("run %d: %zu frames, launch at %d, end panel at %d, counted up at %d\n", k,
                    lines.size(), launchFrame, panelFrame, doneFrame);
    }
    Summary("frame work, whole runs", work, "ms");
    Summary("frame work, in flight", flightWork, "ms");
    Summary("process CPU per frame, in flight", flightCpu, "ms");
    std::printf("frames over 16.7 ms of work: %d\n", over);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int starts = 5, runs = 1;
    bool run = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--run")
            run = true;
        else if (a == "--starts" && i + 1 < argc)
            starts = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--plain-spans")
            eng::RasterBackend::UseVectorSpans(false);
        else if (a.rfind("--benchmark", 0) == 0)
            continue;  // flags meant for the other benchmark programs
        else {
            std::fprintf(stderr, "usage: %s [--starts N] | --run [--runs N] [--plain-spans]\n",
                         argv[0]);
            return 2;
        }
    }
    if (run) return Runs(std::max(1, runs));
    std::string game = (fs::path(argv[0]).parent_path() / ".." / "wreckdoll").string();
    return Starts(game, std::max(1, starts));
}
