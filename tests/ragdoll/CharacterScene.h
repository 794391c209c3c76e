// A scene for the tests of the authored characters: engine on the test clock, a Bullet world
// with the game's layers, every game component registered, the run controller and the
// "Blood" effect under a ParticlesManager, plus the skin and pose catalogues read from
// assets/Data. Characters come from their real templates ("Characters/<NameDoll>").
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiModule.h"
#include "hazards/Ground.h"
#include "hazards/HazardComponents.h"
#include "hazards/ParticlesManager.h"
#include "progression/ProgressionComponents.h"
#include "ragdoll/RagdollComponents.h"
#include "ragdoll/StickMan.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"
#include "run/RunComponents.h"
#include "vehicles/VehicleComponents.h"

namespace character_test {

using eng::Json;
using eng::Vec2;
using eng::Vec3;

constexpr double kStep = 1.0 / 60.0;

inline const char* const kPartNames[] = {"head",  "spine1", "spine2", "spine3", "armLU",
                                         "armLL", "armRU",  "armRL",  "legLU",  "legLL",
                                         "legRU", "legRL",  "footL",  "footR"};

struct Skin {
    int id = 0;
    std::string name;  ///< NameDoll: the template is "Characters/" + name
};

inline std::vector<Skin> Skins() {
    std::vector<Skin> out;
    if (auto shop = eng::resources::LoadJson("Data/StickShop"))
        for (const Json& e : *shop)
            out.push_back({e["ID"].get<int>(), e["NameDoll"].get<std::string>()});
    return out;
}

struct PoseSet {
    std::string name;  ///< a vehicle's name, or "None"
    std::vector<std::string> poses;
};

inline std::vector<PoseSet> PoseSets() {
    std::vector<PoseSet> out;
    if (auto sets = eng::resources::LoadJson("Data/Pose")) {
        for (const Json& e : *sets) {
            PoseSet s{e["Name"].get<std::string>(), {}};
            std::string all = e["NameAnim"].get<std::string>();
            size_t from = 0;
            while (from <= all.size()) {
                size_t dash = all.find('-', from);
                if (dash == std::string::npos) dash = all.size();
                s.poses.push_back(all.substr(from, dash - from));
                from = dash + 1;
            }
            out.push_back(s);
        }
    }
    return out;
}

inline PoseSet PosesOf(const std::string& set) {
    for (const PoseSet& s : PoseSets())
        if (s.name == set) return s;
    return {};
}

/// Counts error lines from construction to destruction (and keeps the first for messages).
class ErrorCapture {
  public:
    ErrorCapture() {
        eng::log::SetSink([this](bool isError, std::string_view line) {
            if (!isError) return;
            if (count == 0) first = std::string(line);
            ++count;
        });
    }
    ~ErrorCapture() { eng::log::SetSink({}); }
    int count = 0;
    std::string first;
};

class CharacterScene {
  public:
    explicit CharacterScene(uint32_t seed = 1) : world(seed) {
        eng::RegisterPhysicsComponents();
        eng::RegisterUiComponents();
        eng::RegisterAudioComponents();
        RegisterRagdollComponents();
        RegisterVehicleComponents();
        RegisterRunComponents();
        RegisterHazardComponents();
        RegisterProgressionComponents();
        world.Attach(engine);
        engine.random.Seed(seed);
        run = engine.CreateNode("run")->AddComponent<GamePlayCTL>();
        // The manager registers the effects below it when it is created: effects first.
        eng::Node* effects = engine.CreateNode("effects");
        if (eng::Node* blood = eng::resources::LoadTemplate("Effects/Blood"))
            engine.Instantiate(blood, effects);
        effects->AddComponent<ParticlesManager>();
    }
    ~CharacterScene() { world.Detach(); }

    /// A copy of the skin's template at the origin (feet on y = 0), posed.
    StickMan* Spawn(const std::string& nameDoll, const std::string& pose) {
        eng::Node* original = eng::resources::LoadTemplate("Characters/" + nameDoll);
        if (!original) return nullptr;
        eng::Node* copy = engine.Instantiate(original, nullptr);
        auto* man = copy->GetComponent<StickMan>();
        if (man && !pose.empty()) man->SetPose(pose);
        run->_StickManCurrent = man;
        return man;
    }

    /// A static box with the Ground marker, its top at `top`.
    eng::Node* Floor(float top, float x0 = -300, float x1 = 300) {
        return Box("floor", {(x0 + x1) / 2, top - 1}, {x1 - x0, 2});
    }
    eng::Node* Box(const std::string& name, Vec2 center, Vec2 size, bool ground = true) {
        eng::Node* n = engine.CreateNode(name);
        n->SetPosition({center.x, center.y, 0});
        n->AddComponent<eng::BoxCollider>()->SetSize({size.x, size.y, 1});
        if (ground) n->AddComponent<Ground>();
        return n;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame(kStep);
    }

    eng::Engine engine;
    eng::PhysicsWorld world;
    GamePlayCTL* run = nullptr;
};

inline eng::Rigidbody* BodyOf(StickMan* man, const char* part) {
    StickManPart* p = man->Part(part);
    return p ? p->GetComponent<eng::Rigidbody>() : nullptr;
}

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// What one launch did, watched step by step until the body rests or time runs out.
struct Flight {
    double restAt = -1;       ///< game time the body last came to rest and stayed so; -1: never
    float peakRise = 0;       ///< highest "spine1" got above where it started, units
    float turned = 0;         ///< largest net turn of "spine1" since the launch, degrees
    bool finite = true;       ///< no NaN or infinity in any part's position or velocity
    bool inPlane = true;      ///< every part kept z = 0 and turned only about z
    int bones = 0;            ///< bone-break events
    size_t torn = 0;          ///< limbs torn off
    size_t tornAtLaunch = 0;  ///< of those, torn in the first quarter second
    std::map<ScoreEnum, int> scores;
};

/// Launches a posed character with the gauge at `fill` and watches it until the run's end
/// countdown finishes or `seconds` of game time have passed.
inline Flight Fly(CharacterScene& scene, StickMan* man, float fill, double seconds) {
    Flight f;
    // A pose moves the kinematic bodies at the next step, and Bullet gives them the speed of
    // that move for the step: a launch in the same step would carry it into the body. A
    // player holds the gauge for far longer than the two steps waited here.
    scene.Steps(2);
    eng::Rigidbody* spine = BodyOf(man, "spine1");
    float startY = spine->Position().y;
    man->_AddArowForce(fill);
    eng::Engine& engine = scene.engine;
    double start = engine.time.time;
    double turn = 0;
    bool wasSleeping = false;
    while (engine.time.time - start < seconds && !scene.run->_IsComplete) {
        int64_t steps = engine.time.fixedStepCount;
        engine.StepFrame(kStep);
        if (engine.time.fixedStepCount == steps) continue;  // slow motion: no step this frame
        turn += spine->AngularVelocity().z * engine.time.fixedDeltaTime *
                double(engine.time.fixedStepCount - steps);
        f.turned = std::max(f.turned, float(std::fabs(turn) * 180.0 / 3.14159265358979));
        f.peakRise = std::max(f.peakRise, spine->Position().y - startY);
        for (auto& [name, part] : man->_AllStickPart) {
            auto* body = part->GetComponent<eng::Rigidbody>();
            eng::Node* n = part->node();
            if (!Finite(n->Position()) || !Finite(body->Velocity())) f.finite = false;
            eng::Quat q = n->Rotation();
            if (std::fabs(n->Position().z) > 1e-4f || std::fabs(q.x) > 1e-4f ||
                std::fabs(q.y) > 1e-4f)
                f.inPlane = false;
        }
        if (engine.time.time - start < 0.25) f.tornAtLaunch = man->TearedParts.size();
        if (man->_IsSleep && !wasSleeping) f.restAt = engine.time.time - start;
        if (!man->_IsSleep) f.restAt = -1;
        wasSleeping = man->_IsSleep;
        if (!f.finite) break;
    }
    f.bones = man->_TotalBoneBreak;
    f.torn = man->TearedParts.size();
    f.scores = scene.run->AllScores;
    return f;
}

}  // namespace character_test
