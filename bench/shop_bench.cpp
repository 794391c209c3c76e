// The shops' cost: which templates the game scene has built once the menu shows (and after each
// shop has opened), how many nodes they hold, resident memory, and the time to open each shop
// and draw its first frame at 1280 x 720 on the software path (the first opening, which
// rasterises the shop's pictures into an empty sprite cache, and the median of later ones).
//
//   bench_shop_bench [--opens N]
//
// Runs in this process with a memory profile and no sound; no display needed. Figures are
// printed; none is checked here.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/GameRuntime.h"
#include "game/ShellScreens.h"
#include "menus/MainMenuCTL.h"
#include "run/GamePlayCTL.h"

namespace {

namespace fs = std::filesystem;

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

int CountNodes(const eng::Node* n, int& components) {
    components += int(n->ComponentCount());
    int count = 1;
    for (size_t i = 0; i < n->ChildCount(); ++i) count += CountNodes(n->Child(i), components);
    return count;
}

/// The templates built so far, by folder ("Characters", "Vehicles", ...): count and nodes.
void ListTemplates(const eng::Engine& engine, const char* when, bool detail) {
    struct Folder {
        int templates = 0, nodes = 0, components = 0;
    };
    std::map<std::string, Folder> folders;
    const eng::Node* root = engine.PrefabRoot();
    int total = 0, nodes = 0;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        const eng::Node* t = root->Child(i);
        if (!t->IsAlive()) continue;
        int comps = 0;
        int n = CountNodes(t, comps);
        Folder& f = folders[t->Name()];
        ++f.templates;
        f.nodes += n;
        f.components += comps;
        ++total;
        nodes += n;
    }
    std::printf("%s: %d templates, %d nodes; resident %.1f MB\n", when, total, nodes,
                double(StatusKb("VmRSS:")) / 1024.0);
    if (!detail) return;
    for (const auto& [name, f] : folders)
        std::printf("    %-28s x%-3d %6d nodes %6d components\n", name.c_str(), f.templates,
                    f.nodes, f.components);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int opens = 9;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--opens" && i + 1 < argc)
            opens = std::max(1, std::atoi(argv[++i]));
        else if (a.rfind("--benchmark", 0) == 0)
            continue;  // flags meant for the other benchmark programs
        else {
            std::fprintf(stderr, "usage: %s [--opens N]\n", argv[0]);
            return 2;
        }
    }
    fs::path cache = fs::temp_directory_path() / ("wreckdoll-shop-" + std::to_string(getpid()));
    RuntimeOptions ro;
    ro.memoryProfile = true;
    ro.logFile = false;
    ro.audio = eng::AudioBackend::Null;
    ro.cacheDir = cache.string();
    GameRuntime rt(ro);
    eng::Engine& engine = rt.engine();

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return 1;
    int code = 0;
    {
        eng::RasterBackend backend(surface);
        eng::Renderer renderer(backend);
        eng::screen::SetSize(1280, 720);
        renderer.Install(engine);
        double t0 = NowMs();
        if (!StageShellScreen(engine, "Run")) return 1;
        std::printf("game scene to the run view: %.0f ms\n", NowMs() - t0);
        ListTemplates(engine, "run view", true);

        GamePlayCTL* run = GamePlayCTL::_instance;
        MainMenuCTL* menu = MainMenuCTL::_instance;
        if (!run) return 1;
        struct Shop {
            const char* name;
            std::function<void()> toggle;
        };
        std::vector<Shop> shops = {
            {"skin shop", [run] { run->ShowStickShop(); }},
            {"vehicle shop", [run] { run->ShowPnlVehicle(); }},
            {"prop shop",
             [run] {
                 if (run->_PnlProp && run->_PnlProp->ActiveSelf())
                     run->UnActivePnlProp();
                 else if (!run->_PropHolder.empty())
                     run->GetPosiSetProp(run->_PropHolder.front().get());
             }},
        };
        for (const Shop& s : shops) {
            // The prop places show first; the prop shop opens from one.
            if (std::strcmp(s.name, "prop shop") == 0) run->ClickPropBt();
            std::vector<double> times;
            double first = 0;
            for (int k = 0; k <= opens; ++k) {
                double start = NowMs();
                s.toggle();
                engine.StepFrame(1.0 / 60.0);
                double ms = NowMs() - start;
                (k == 0 ? first : times.emplace_back()) = ms;
                for (int i = 0; i < 20; ++i) engine.StepFrame(1.0 / 60.0);
                s.toggle();  // closed again
                for (int i = 0; i < 5; ++i) engine.StepFrame(1.0 / 60.0);
            }
            std::printf("%-13s first open %7.2f ms, later opens median %6.2f ms worst %6.2f ms\n",
                        s.name, first, Median(times),
                        *std::max_element(times.begin(), times.end()));
            ListTemplates(engine, (std::string("  after the ") + s.name).c_str(), false);
        }
        if (menu) {
            double start = NowMs();
            menu->LevelSelectShow();
            engine.StepFrame(1.0 / 60.0);
            std::printf("level select first open %.2f ms\n", NowMs() - start);
        }
        std::printf("peak resident %.1f MB\n", double(StatusKb("VmHWM:")) / 1024.0);
        engine.SetRender({});
    }
    SDL_FreeSurface(surface);
    std::error_code ec;
    fs::remove_all(cache, ec);
    return code;
}
