// Start-up: from starting the program to the first presented frame that shows the interactive
// main menu, in a real window (run under Xvfb or on a desktop; skipped without a display). Each
// iteration starts a fresh process (this program again, in its child mode) that does what the
// game does at start (profile, audio, the loading scene, the window, frames until the game scene
// has replaced it and the menu is drawn) and reports the time since the parent started it.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_startup_bench
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/GameRuntime.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"

extern char** environ;

namespace {

const char* const kChildVar = "WRECKDOLL_STARTUP_CHILD";

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool MenuShown() {
    // A first start opens on the daily gift over the menu: that is the first interactive screen.
    MainMenuCTL* menu = MainMenuCTL::_instance;
    LevelCTL* shop = LevelCTL::_instance;
    if (shop && shop->_PnlDaiLyBonus && shop->_PnlDaiLyBonus->ActiveInHierarchy()) return true;
    return menu && menu->_PnlMainMenu && menu->_PnlMainMenu->ActiveInHierarchy();
}

/// The child: the game's start, then the elapsed nanoseconds on stdout.
[[noreturn]] void Child(int64_t startedNs, const char* profileDir) {
    int code = 1;
    {
        RuntimeOptions ro;
        ro.profileDir = profileDir;
        GameRuntime rt(ro);
        if (eng::LoadScreen(rt.engine(), "Loading")) {
            std::unique_ptr<eng::Window> window = eng::Window::Open({});
            if (window) {
                window->Install(rt.engine());
                for (int frame = 0; frame < 600 && window->PumpEvents(); ++frame) {
                    // Counted once a whole frame has been drawn and presented with the menu
                    // already shown when it began.
                    bool shown = MenuShown();
                    rt.engine().StepFrame(1.0 / 60.0);
                    if (shown) {
                        std::printf("%lld\n", (long long)(NowNs() - startedNs));
                        std::fflush(stdout);
                        code = 0;
                        break;
                    }
                }
                rt.engine().SetRender({});
            }
        }
    }
    std::_Exit(code);
}

// Runs before the benchmark library's main in the child.
const bool kIsChild = [] {
    const char* v = std::getenv(kChildVar);
    if (v && *v) Child(std::atoll(v), std::getenv("WRECKDOLL_STARTUP_PROFILE"));
    return false;
}();

void BM_StartupToMenu(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    char dir[] = "/tmp/wreckdoll-startup-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary profile folder");
        return;
    }
    std::string profileVar = std::string("WRECKDOLL_STARTUP_PROFILE=") + dir;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::string startVar = std::string(kChildVar) + "=" + std::to_string(NowNs());
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(startVar.data());
        env.push_back(profileVar.data());
        env.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        pid_t pid = 0;
        int rc = posix_spawn(&pid, self, &fa, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        char buf[64] = {};
        ssize_t n = rc == 0 ? read(out[0], buf, sizeof buf - 1) : -1;
        close(out[0]);
        int status = 0;
        if (rc == 0) waitpid(pid, &status, 0);
        if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child never showed the menu");
            return;
        }
        state.SetIterationTime(double(std::atoll(buf)) * 1e-9);
    }
}
BENCHMARK(BM_StartupToMenu)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
