#include "game/Simulation.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "game/GameRuntime.h"
#include "hazards/Map.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "ragdoll/StickMan.h"
#include "ragdoll/StickManPart.h"
#include "run/ForceBar.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
/// Half a gauge step: the release comes at the first fill within it of the asked power.
constexpr float kHalfStep = 0.02f;

const char* const kCategoryNames[] = {"Regular",      "BoneBreak", "Dismembered",
                                      "VehicleBreak", "Air",       "Flip"};

void Step(eng::Engine& engine, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.StepFrame(kFrame);
}

/// Presses (or releases) a button node the way a finger does: every button on it hears it.
void Press(eng::Node* node, bool down) {
    for (eng::Button* b : node->GetComponents<eng::Button>()) {
        if (down)
            b->Press();
        else
            b->Release(true);
    }
}

double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

bool Fail(const std::string& message) {
    eng::log::Error(eng::Str("--simulate: ", message));
    return false;
}

}  // namespace

bool OpenMap(int mapId, const std::string& levelName) {
    GamePlayCTL* run = GamePlayCTL::_instance;
    MainMenuCTL* menu = MainMenuCTL::_instance;
    Func* func = Func::_instance;
    if (!run || !menu || !func) return Fail("the game scene's controllers are not there");
    std::string level = levelName;
    if (level.empty()) {
        const eng::Json* entry = func->NodeMap(mapId);
        if (!entry) return Fail(eng::Str("no map with ID ", mapId, " in Data/Map"));
        level = Func::EntryText(entry, "LevelName");
    }
    Map* map = GamePlayCTL::MapTemplate(level);
    if (!map) return false;  // logged, naming the map
    // As the map's entry starts it: through an interstitial (closed at once without adverts)
    // into the run view, then the map build.
    menu->InterAds(true, [menu, run, map] {
        menu->ShowGamePlay();
        run->_CreMap(map, false);
    });
    eng::sprites::ScreenOpened();  // the map's art, preloaded before its first frame
    return true;
}

SimulatedRun::SimulatedRun(const SimulationOptions& o) : options_(o) {
    RuntimeOptions ro;
    // Without a profile folder a simulated run never touches the player's profile; with one it
    // plays on it as the window does, log file included.
    ro.memoryProfile = o.profileDir.empty();
    ro.profileDir = o.profileDir;
    ro.audio = eng::AudioBackend::Null;
    ro.seed = o.seed;
    ro.logFile = !ro.memoryProfile;
    runtime_ = std::make_unique<GameRuntime>(ro);
    scene_ = eng::LoadScreen(runtime_->engine(), "Game");
    if (!scene_) {
        Fail("the game scene (Scenes/Game) did not load");
        return;
    }
    // Nothing is heard headless: with sound off in the throw-away profile (set after its
    // first-launch step, before the controllers start) the menu music is never decoded. A real
    // profile keeps the player's setting.
    if (Func::_instance && ro.memoryProfile) Func::_instance->Sound(-1);
    Step(Engine());  // Start of every controller: menus, music, missions
    if (!GamePlayCTL::_instance || !MainMenuCTL::_instance || !Func::_instance) {
        Fail("the game scene lacks its controllers");
        scene_ = nullptr;
    }
}

SimulatedRun::~SimulatedRun() = default;

eng::Engine& SimulatedRun::Engine() {
    return runtime_->engine();
}

bool SimulatedRun::EnterMap() {
    if (!Ready()) return false;
    const SimulationOptions& o = options_;
    GamePlayCTL* run = GamePlayCTL::_instance;
    Func* func = Func::_instance;

    // The skin is the profile's choice before the run view opens, as the skin shop leaves it.
    if (!func->NodeStickShop(o.skin)) return Fail(eng::Str("no skin with ID ", o.skin));
    func->StickManCurrent(float(o.skin));
    const eng::Json* vehicleEntry = nullptr;
    if (o.vehicle != 0) {
        vehicleEntry = func->NodeVehicleShop(o.vehicle);
        if (!vehicleEntry) return Fail(eng::Str("no vehicle with ID ", o.vehicle));
    }
    if (!OpenMap(o.map, o.levelName)) return false;
    Step(Engine());
    if (!run->MapCurrent) return Fail("the map did not build");
    mapName_ = run->MapCurrent->node()->Name();

    // The vehicle entry selects the vehicle with its pose set, then the pose arrows.
    if (vehicleEntry) {
        run->SetPoseWhenSelectNewVehicle(o.vehicle, Func::EntryText(vehicleEntry, "NameVehicle"),
                                         false, true);
        Step(Engine());
    }
    size_t poses = func->StringNamePose(run->_NameVehicle).size();
    if (size_t(o.pose) >= poses)
        return Fail(eng::Str("no pose ", o.pose, " in the pose set of ", run->_NameVehicle,
                             " (it has ", poses, ")"));
    for (int i = 0; i < o.pose; ++i) {
        run->_NextPos();
        Step(Engine());
    }
    Step(Engine(), 30);  // half a second in set-up: the pose settles, the gauge idles
    return true;
}

bool SimulatedRun::Launch() {
    if (!Ready()) return false;
    if (!(options_.power >= 0 && options_.power <= 1)) return Fail("the power must lie in 0..1");
    GamePlayCTL* run = GamePlayCTL::_instance;
    eng::Node* button = run->_ButtonStart.get();
    ForceBar* bar = run->_forceBar.get();
    if (!button || !bar) return Fail("the game scene has no gauge button");
    // Hold the gauge button until the sweep reaches the asked fill, then let go.
    Press(button, true);
    for (int i = 0; i < 600 && bar->Value() + kHalfStep < options_.power; ++i) Step(Engine());
    fill_ = bar->Value();
    Press(button, false);
    if (!run->_isClick) return Fail("the gauge release did not launch the run");
    launchedAt_ = Engine().time.time;
    TrackSpin();
    return true;
}

void SimulatedRun::TrackSpin() {
    StickMan* doll =
        GamePlayCTL::_instance ? GamePlayCTL::_instance->_StickManCurrent.get() : nullptr;
    if (!doll) return;
    auto spine = doll->_AllStickPart.find("spine1");
    if (spine == doll->_AllStickPart.end() || !spine->second) return;
    double angle = spine->second->node()->EulerAngles().z;
    if (haveSpineAngle_) {
        // Frames turn far less than half a turn, so the shortest way is the way it went.
        double d = std::remainder(angle - lastSpineAngle_, 360.0);
        if (std::isfinite(d)) spinDegrees_ += d;
    }
    lastSpineAngle_ = angle;
    haveSpineAngle_ = true;
}

bool SimulatedRun::StepRun() {
    if (!Ready() || launchedAt_ < 0) return false;
    if (finishedAt_ >= 0) return true;
    GamePlayCTL* run = GamePlayCTL::_instance;
    Step(Engine());
    ++frames_;
    if (panelAt_ < 0) TrackSpin();
    double now = Engine().time.time;
    if (run->_IsComplete && panelAt_ < 0) panelAt_ = now;
    // The count-up ends by showing the replay button (the menu button on a trial map).
    bool countedUp = (run->BtnReplay && run->BtnReplay->ActiveSelf()) ||
                     (run->_BtnBackToMenu && run->_BtnBackToMenu->ActiveSelf());
    if (panelAt_ >= 0 && countedUp) finishedAt_ = now;
    return finishedAt_ >= 0;
}

bool SimulatedRun::Finish() {
    if (!Ready() || launchedAt_ < 0) return false;
    while (!StepRun()) {
        if (Engine().time.time - launchedAt_ >= options_.timeLimit) {
            eng::log::Error(eng::Str("--simulate: the run did not reach the end panel within ",
                                     options_.timeLimit, " s of game time"));
            return false;
        }
    }
    return true;
}

void SimulatedRun::ForgetRun() {
    launchedAt_ = panelAt_ = finishedAt_ = -1;
    frames_ = 0;
    spinDegrees_ = 0;
    haveSpineAngle_ = false;
}

bool SimulatedRun::Replay() {
    if (!Ready() || finishedAt_ < 0) return Fail("replay asked before the end panel counted up");
    GamePlayCTL* run = GamePlayCTL::_instance;
    if (run->BtnReplay && run->BtnReplay->ActiveSelf()) {
        Press(run->BtnReplay.get(), true);
        Press(run->BtnReplay.get(), false);
    } else {
        run->ReplayGame();
    }
    ForgetRun();
    Step(Engine(), 30);  // back in set-up: the doll stands, the gauge idles
    if (run->_IsComplete) return Fail("the replay did not leave the end panel");
    return true;
}

bool SimulatedRun::EnterOtherMap(int map, int vehicle) {
    if (!Ready()) return false;
    options_.map = map;
    options_.vehicle = vehicle;
    options_.levelName.clear();
    ForgetRun();
    return EnterMap();
}

SimulationResult SimulatedRun::Result() const {
    SimulationResult out;
    out.mapName = mapName_;
    out.fill = fill_;
    out.finished = finishedAt_ >= 0;
    out.frames = frames_;
    GamePlayCTL* run = GamePlayCTL::_instance;
    if (!Ready() || !run) return out;
    double now = runtime_->engine().time.time;
    out.simulatedSeconds = now;
    if (launchedAt_ >= 0) {
        out.gameSeconds = (panelAt_ >= 0 ? panelAt_ : now) - launchedAt_;
        out.panelSeconds = (finishedAt_ >= 0 ? finishedAt_ : now) - launchedAt_;
    }
    out.score = run->Score;
    out.coins = run->CoinsEarned();
    out.balance = Func::_instance ? int(Func::_instance->Coin()) : 0;
    for (const char* name : kCategoryNames) out.categories[name] = 0;
    for (auto [type, points] : run->AllScores) out.categories[kCategoryNames[int(type)]] = points;
    if (StickMan* doll = run->_StickManCurrent.get()) {
        out.airTime = doll->_AirTime;
        auto flip = run->AllScores.find(ScoreEnum::Flip);
        int flipPoints = flip == run->AllScores.end() ? 0 : flip->second;
        out.flips = doll->_FlipScore != 0 ? float(flipPoints) / doll->_FlipScore : 0.0f;
        out.turns = int(std::fabs(spinDegrees_) / 360.0);
        out.boneBreaks = doll->_TotalBoneBreak;
        out.tornParts = int(doll->TearedParts.size());
    }
    if (Vehicle* v = run->_CurrentVehicle.get()) out.vehicleParts = v->_TotalBreak;
    return out;
}

bool SimulateRun(const SimulationOptions& o, SimulationResult& out) {
    SimulatedRun sim(o);
    bool ok = sim.Ready() && sim.EnterMap() && sim.Launch();
    if (ok) sim.Finish();
    out = sim.Result();
    return ok;
}

std::string SimulationJson(const SimulationOptions& o, const SimulationResult& r) {
    nlohmann::ordered_json j;
    j["map"] = o.map;
    j["level"] = r.mapName;
    j["vehicle"] = o.vehicle;
    j["skin"] = o.skin;
    j["pose"] = o.pose;
    j["seed"] = o.seed;
    j["power"] = Round3(o.power);
    j["fill"] = Round3(r.fill);
    j["finished"] = r.finished;
    j["score"] = r.score;
    j["coins"] = r.coins;
    nlohmann::ordered_json cats = nlohmann::ordered_json::object();
    for (const char* name : kCategoryNames)
        cats[name] = r.categories.count(name) ? r.categories.at(name) : 0;
    j["categories"] = cats;
    j["airTime"] = Round3(r.airTime);
    j["flips"] = Round3(r.flips);
    j["turns"] = r.turns;
    j["boneBreaks"] = r.boneBreaks;
    j["tornParts"] = r.tornParts;
    j["vehicleParts"] = r.vehicleParts;
    j["gameSeconds"] = Round3(r.gameSeconds);
    return j.dump();
}

int RunSimulation(const SimulationOptions& o) {
    SimulationResult r;
    if (!SimulateRun(o, r)) return 2;
    if (o.json) {
        std::printf("%s\n", SimulationJson(o, r).c_str());
    } else {
        auto cat = [&](const char* name) {
            return r.categories.count(name) ? r.categories.at(name) : 0;
        };
        std::printf(
            "Wreckdoll run: map %d (%s), vehicle %d, skin %d, pose %d, power %.2f, seed %llu\n",
            o.map, r.mapName.c_str(), o.vehicle, o.skin, o.pose, double(o.power),
            static_cast<unsigned long long>(o.seed));
        std::printf("  %-16s %8d\n", "Damage", cat("Regular"));
        std::printf("  %-16s %8d   (~%d s)\n", "Air time", cat("Air"), int(r.airTime));
        std::printf("  %-16s %8d   (%g flips)\n", "Flips", cat("Flip"), double(r.flips));
        std::printf("  %-16s %8d   (%d times)\n", "Bone breaks", cat("BoneBreak"), r.boneBreaks);
        std::printf("  %-16s %8d   (%d limbs)\n", "Torn limbs", cat("Dismembered"), r.tornParts);
        std::printf("  %-16s %8d   (%d parts)\n", "Vehicle parts", cat("VehicleBreak"),
                    r.vehicleParts);
        std::printf("  %-16s %8d\n", "Score", r.score);
        std::printf("  %-16s %8d\n", "Coins", r.coins);
        std::printf("  %-16s %8.2f s%s\n", "Game time", r.gameSeconds,
                    r.finished ? "" : "   (the end panel was not reached)");
    }
    return r.finished ? 0 : 1;
}
