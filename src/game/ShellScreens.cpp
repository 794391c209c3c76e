/*
 * Loads a real scene and plays it forward in fixed frames until a named screen shows, then hands
 * back the scene's root. A requested name is first turned into its listed spelling, which selects
 * the steps: menu calls, a map opened through OpenMap, or a whole run launched with the gauge. The
 * controllers are reached through their static instances, which are relied on only after the scene
 * has loaded and run one frame. A separate function picks the asset folder.
 */
#include "game/ShellScreens.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "game/Simulation.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "menus/SceneLoad.h"
#include "run/ForceBar.h"
#include "run/GamePlayCTL.h"

namespace {

// Waits below are counted in these frames: 30 are half a second of game time, 150 are 2.5 seconds.
constexpr double kFrame = 1.0 / 60.0;

void Frames(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.StepFrame(kFrame);
}

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// A load that stays half way, so the picture shows the bar filling.
class HeldLoad : public SceneLoadOperation {
  public:
    float progress() const override { return 0.55f; }
    bool isDone() const override { return false; }
    void Advance() override {}
};

void PressButton(eng::Node* node, bool down) {
    for (eng::Button* b : node->GetComponents<eng::Button>()) {
        if (down)
            b->Press();
        else
            b->Release(true);
    }
}

/// Map 1 in set-up, as its card opens it.
bool EnterRun(eng::Engine& engine) {
    // OpenMap only reports that the map was found and its opening asked for; whether it was built
    // shows in MapCurrent after the frames.
    if (!OpenMap(1)) return false;
    Frames(engine, 30);
    return GamePlayCTL::_instance && GamePlayCTL::_instance->MapCurrent;
}

/// A full-power launch on map 1, then frames until the end panel has counted up.
bool FinishRun(eng::Engine& engine) {
    GamePlayCTL* run = GamePlayCTL::_instance;
    // EnterRun fails when there is no controller instance, so testing it first keeps `run` from
    // being dereferenced while null.
    if (!EnterRun(engine) || !run->_ButtonStart || !run->_forceBar) return false;
    PressButton(run->_ButtonStart.get(), true);
    // Holds the button until the fill is 0.8 or more, for at most 600 frames (10 seconds); after
    // that it lets go at whatever fill there is.
    for (int i = 0; i < 600 && run->_forceBar->Value() < 0.8f; ++i) Frames(engine, 1);
    PressButton(run->_ButtonStart.get(), false);
    // Gives up after 3600 frames, one minute of game time. Completion alone is not enough, as the
    // replay or menu button must be showing too.
    for (int i = 0; i < 60 * 60; ++i) {
        Frames(engine, 1);
        bool countedUp = (run->BtnReplay && run->BtnReplay->ActiveSelf()) ||
                         (run->_BtnBackToMenu && run->_BtnBackToMenu->ActiveSelf());
        if (run->_IsComplete && countedUp) return true;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& ShellScreenNames() {
    static const std::vector<std::string> names = {
        "Loading",     "Menu",     "LevelSelect", "Settings", "Pause", "Run",          "EndPanel",
        "VehicleShop", "SkinShop", "PropShop",    "MapOffer", "Daily", "MissionBanner"};
    return names;
}

std::string ShellScreenName(const std::string& name) {
    // Returns the listed spelling, so "endpanel" becomes "EndPanel"; StageShellScreen compares
    // against that exact form.
    for (const std::string& n : ShellScreenNames())
        if (Lower(n) == Lower(name)) return n;
    return "";
}

eng::Node* StageShellScreen(eng::Engine& engine, const std::string& asked) {
    const std::string name = ShellScreenName(asked);
    if (name.empty()) {
        eng::log::Error(eng::Str("no shell screen named ", asked));
        return nullptr;
    }
    if (name == "Loading") {
        // The factory has to be in place before the scene loads and runs its frame, and is cleared
        // afterwards so that later loads are not held at 55%.
        sceneload::SetFactory([](int, eng::Node*) { return std::make_unique<HeldLoad>(); });
        eng::Node* scene = eng::LoadScreen(engine, "Loading");
        Frames(engine, 1);
        sceneload::SetFactory({});
        return scene;
    }
    eng::Node* scene = eng::LoadScreen(engine, "Game");
    if (!scene) return nullptr;
    Frames(engine, 1);  // every controller starts: the menu and its showcase show
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu || !GamePlayCTL::_instance) {
        eng::log::Error("screens: the game scene lacks its controllers");
        return nullptr;
    }
    // A first launch opens on the daily gift: every other screen is reached by closing it.
    LevelCTL* shop = LevelCTL::_instance;
    // Remembered before the panel is closed, because "Daily" succeeds only if the scene opened on
    // it by itself.
    bool daily = shop && shop->_PnlDaiLyBonus && shop->_PnlDaiLyBonus->ActiveSelf();
    if (daily && name != "Daily") shop->BackDaily();
    bool ok = true;
    if (name == "Daily") {
        ok = daily;
        Frames(engine, 40);  // the panel's entrance
    } else if (name == "Menu") {
        Frames(engine, 150);  // the showcase crash plays out behind the menu
    } else if (name == "LevelSelect") {
        menu->LevelSelectShow();
        Frames(engine, 30);
    } else if (name == "Settings") {
        Frames(engine, 90);
        menu->ActiveSetting();
        Frames(engine, 30);
    } else if (name == "Pause") {
        ok = EnterRun(engine);
        if (ok) menu->ActivePause();
        Frames(engine, 30);
    } else if (name == "Run") {
        ok = EnterRun(engine);
    } else if (name == "EndPanel") {
        ok = FinishRun(engine);
    } else if (name == "VehicleShop" || name == "SkinShop") {
        ok = EnterRun(engine);
        if (ok && name == "VehicleShop") GamePlayCTL::_instance->ShowPnlVehicle();
        if (ok && name == "SkinShop") GamePlayCTL::_instance->ShowStickShop();
        Frames(engine, 30);
    } else if (name == "PropShop") {
        ok = EnterRun(engine);
        GamePlayCTL* run = GamePlayCTL::_instance;
        // The holder is looked at only when the run was entered, and an empty one fails here,
        // before front() is called below.
        ok = ok && !run->_PropHolder.empty();
        if (ok) {
            run->ClickPropBt();
            Frames(engine, 60);
            run->GetPosiSetProp(run->_PropHolder.front().get());
        }
        Frames(engine, 30);
    } else if (name == "MapOffer") {
        menu->LevelSelectShow();
        if (LevelCTL::_instance) LevelCTL::_instance->SetSuggestMap();
        Frames(engine, 30);
    } else if (name == "MissionBanner") {
        // Opened directly instead of through EnterRun, so the picture falls exactly 45 frames
        // (0.75 seconds) after the opening.
        ok = OpenMap(1);
        Frames(engine, 45);  // the banner is in and filling
    }
    if (!ok) {
        eng::log::Error(eng::Str("screens: could not reach the screen ", name));
        return nullptr;
    }
    return scene;
}

void LocateAssets() {
    const char* env = std::getenv("WRECKDOLL_ASSETS");
    if (env && *env) return;
    char* base = SDL_GetBasePath();
    if (!base) return;
    // SDL's base path ends in a separator, so the first parent_path only strips that: "/usr/bin/"
    // becomes "/usr/bin", then "/usr", giving "/usr/share/wreckdoll/assets".
    std::filesystem::path installed =
        std::filesystem::path(base).parent_path().parent_path() / "share" / "wreckdoll" / "assets";
    SDL_free(base);
    std::error_code ec;
    // With the error code this check does not throw; a missing or unreadable folder just leaves
    // the asset root as it was.
    if (std::filesystem::is_regular_file(installed / "Scenes" / "Game.json", ec)) {
        eng::resources::SetAssetRoot(installed.string());
        eng::log::Info(eng::Str("assets: ", installed.string()));
    }
}
