// A scene for the rag-doll tests and the benchmark: engine on the test clock, a Bullet world,
// the run controller, a "Blood" effect and a 14-part, 65 kg test doll built as a template
// (through the registry, by the components' own field names). The real characters are
// authored templates; this one only has to be physically alike and carry every component.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiModule.h"
#include "hazards/Ground.h"
#include "hazards/HazardComponents.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "progression/ProgressionComponents.h"
#include "ragdoll/RagdollComponents.h"
#include "ragdoll/StickMan.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"
#include "run/RunComponents.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponents.h"
#include "vehicles/VehiclePart.h"

namespace ragdoll_test {

using eng::Json;
using eng::Vec2;
using eng::Vec3;

// Tests turn seconds into step counts with this: 30 steps are 0.5 s, and a spin of 36 rad/s turns
// 0.6 rad in one step. Changing it shifts the step counts written in the tests.
constexpr double kStep = 1.0 / 60.0;
// Left and right limbs share the same pivots and shapes, so their colliders coincide in the rest
// pose. RagdollScene turns off collisions of this layer with itself; otherwise the parts would
// push each other apart.
constexpr int kCharacterLayer = 8;
// RagdollScene leaves contacts between this layer and the character on. A test whose vehicle
// overlaps the doll has to switch them off itself.
constexpr int kVehicleLayer = 9;

// One row of the doll's build table. The pivot is both the part's node origin and the place of its
// hinge; `center` is measured from that pivot, in the part's own frame.
struct DollPartDef {
    const char* name;
    const char* parent;  ///< nullptr: child of the character root
    const char* desc;
    Vec2 pivot;  ///< in the parent's frame
    // Decides how `size` is read: a box uses x and y as full extents, a capsule as radius and
    // height, and a sphere uses x alone.
    enum Shape { Box, Capsule, Sphere } shape;
    Vec2 size;       ///< box size, capsule (radius, height), sphere (radius, -)
    Vec2 center;     ///< collider centre and centre of mass
    float mass;      ///< kg
    // Without a parent no hinge is built, so the zeros of "spine1" are not used.
    float min, max;  ///< hinge limits, degrees
};

// Every parent must stand before its children, because DollJson nests the rows by walking the
// table backwards. The masses add up to 65 kg: trunk and head 31.5, arms 7.6, legs and feet 25.9.
inline const std::vector<DollPartDef>& DollParts() {
    // Built at the first call and kept until the program ends, so the row pointers FindPart hands
    // out stay valid.
    static const std::vector<DollPartDef> parts = {
        {"spine1", nullptr, "Spine", {0, 1.04f}, DollPartDef::Box, {0.30f, 0.22f}, {0, 0}, 9, 0, 0},
        {"spine2",
         "spine1",
         "Spine",
         {0, 0.11f},
         DollPartDef::Box,
         {0.30f, 0.22f},
         {0, 0.11f},
         8,
         -40,
         25},
        {"spine3",
         "spine2",
         "Spine",
         {0, 0.22f},
         DollPartDef::Box,
         {0.34f, 0.28f},
         {0, 0.14f},
         10,
         -40,
         25},
        {"head",
         "spine3",
         "Head",
         {0, 0.28f},
         DollPartDef::Sphere,
         {0.12f, 0},
         {0, 0.16f},
         4.5f,
         -50,
         40},
        {"armLU",
         "spine3",
         "Arm",
         {0, 0.24f},
         DollPartDef::Capsule,
         {0.055f, 0.32f},
         {0, -0.16f},
         2.2f,
         -90,
         175},
        {"armLL",
         "armLU",
         "Arm",
         {0, -0.32f},
         DollPartDef::Capsule,
         {0.05f, 0.34f},
         {0, -0.17f},
         1.6f,
         0,
         150},
        {"armRU",
         "spine3",
         "Arm",
         {0, 0.24f},
         DollPartDef::Capsule,
         {0.055f, 0.32f},
         {0, -0.16f},
         2.2f,
         -90,
         175},
        {"armRL",
         "armRU",
         "Arm",
         {0, -0.32f},
         DollPartDef::Capsule,
         {0.05f, 0.34f},
         {0, -0.17f},
         1.6f,
         0,
         150},
        {"legLU",
         "spine1",
         "Leg",
         {0, -0.10f},
         DollPartDef::Capsule,
         {0.075f, 0.44f},
         {0, -0.22f},
         7.5f,
         -45,
         130},
        {"legLL",
         "legLU",
         "Leg",
         {0, -0.44f},
         DollPartDef::Capsule,
         {0.06f, 0.42f},
         {0, -0.21f},
         3.9f,
         -150,
         0},
        {"footL",
         "legLL",
         "Leg",
         {0, -0.42f},
         DollPartDef::Box,
         {0.22f, 0.07f},
         {0.06f, -0.04f},
         1.55f,
         -30,
         30},
        {"legRU",
         "spine1",
         "Leg",
         {0, -0.10f},
         DollPartDef::Capsule,
         {0.075f, 0.44f},
         {0, -0.22f},
         7.5f,
         -45,
         130},
        {"legRL",
         "legRU",
         "Leg",
         {0, -0.44f},
         DollPartDef::Capsule,
         {0.06f, 0.42f},
         {0, -0.21f},
         3.9f,
         -150,
         0},
        {"footR",
         "legRL",
         "Leg",
         {0, -0.42f},
         DollPartDef::Box,
         {0.22f, 0.07f},
         {0.06f, -0.04f},
         1.55f,
         -30,
         30},
    };
    return parts;
}

/// Height of the head centre above the character root.
constexpr float kHeadCenterY = 1.04f + 0.11f + 0.22f + 0.28f + 0.16f;

// The defaults give the posed, jointed doll. A test overrides single fields before it calls Spawn.
struct DollOptions {
    bool joints = true;     ///< false: loose parts (exact spin and speed tests)
    bool kinematic = true;  ///< posed until the launch, as the templates are
    // This depends on the part having a parent, not on `joints`: a doll of loose parts still gets
    // guards unless this is cleared as well.
    bool guards = true;     ///< anti-tunnelling guards on the jointed parts
    // The hinges take this value as break force and as break torque. At 40 the weight of a limb
    // already tears its joint.
    float breakForce = 30000;
    // A hit equal to this still flashes and raises the event; with 0 even the weakest contact
    // reports its damage.
    int minDmg = 10;
    // A bone breaks strictly above this: 100 breaks nothing, 101 does.
    int breakDmg = 100;
    // The n-th award in the air is n times this, halves rounded to even: 2.5 gives 2, 5 and then 8
    // (from 7.5).
    float airScore = 10;
    // The n-th flip is worth n times this: 100, 200, 300.
    float flipScore = 100;
    bool useHolderFoot = false;
    /// Authored hinge spring of every part (stiffness, damper, target 0).
    float spring = 30, damper = 1;
};

// Returns null for a name that is not in the table; PathOf relies on that to end its loop.
inline const DollPartDef* FindPart(const std::string& name) {
    for (const DollPartDef& d : DollParts())
        if (name == d.name) return &d;
    return nullptr;
}

/// Path of a part from the character root ("spine1/spine2/spine3/head").
inline std::string PathOf(const std::string& part) {
    std::string path = part;
    // Puts one ancestor in front per turn: "armLL" becomes "armLU/armLL", then
    // "spine3/armLU/armLL", up to "spine1/spine2/spine3/armLU/armLL". An unknown name comes back
    // unchanged.
    for (const DollPartDef* p = FindPart(part); p && p->parent; p = FindPart(p->parent))
        path = std::string(p->parent) + "/" + path;
    return path;
}

// Works in two passes: each part is first built as a separate node keyed by name, then the nodes
// are nested. The paths written into the components in the first pass must match the tree that the
// second pass makes.
inline Json DollJson(const DollOptions& o) {
    Json parts = Json::object();
    for (const DollPartDef& p : DollParts()) {
        std::string path = PathOf(p.name);
        Json collider;
        if (p.shape == DollPartDef::Box)
            collider = {{"type", "BoxCollider"},
                        {"size", {p.size.x, p.size.y, 0.3f}},
                        {"center", {p.center.x, p.center.y}}};
        else if (p.shape == DollPartDef::Capsule)
            collider = {{"type", "CapsuleCollider"},
                        {"radius", p.size.x},
                        {"height", p.size.y},
                        {"center", {p.center.x, p.center.y}}};
        else
            collider = {{"type", "SphereCollider"},
                        {"radius", p.size.x},
                        {"center", {p.center.x, p.center.y}}};
        std::string name = p.name;
        // The head and the outer limb parts move fastest. At 10 units/s a foot covers about 0.17
        // in one step, more than its own 0.07 thickness, so it could pass a surface between two
        // steps without continuous collision.
        bool ccd = name == "head" || name == "armLL" || name == "armRL" || name == "legLL" ||
                   name == "legRL" || name == "footL" || name == "footR";
        Json comps = Json::array();
        comps.push_back(collider);
        // The centre of mass is set to the collider's centre because the node origin is the joint
        // at the part's end, not its middle.
        comps.push_back({{"type", "Rigidbody"},
                         {"mass", p.mass},
                         {"centerOfMass", {p.center.x, p.center.y}},
                         {"angularDrag", 0.05f},
                         {"isKinematic", o.kinematic},
                         {"continuousCollision", ccd}});
        // "spine1" has no parent and so never gets a hinge; it is the free body that the rest of
        // the doll hangs from.
        if (p.parent && o.joints) {
            comps.push_back(
                {{"type", "HingeJoint"},
                 {"connectedBody", PathOf(p.parent)},
                 {"useLimits", true},
                 {"limits", {{"min", p.min}, {"max", p.max}}},
                 {"useSpring", true},
                 {"spring", {{"spring", o.spring}, {"damper", o.damper}, {"targetPosition", 0}}}});
        }
        comps.push_back({{"type", "SpriteRenderer"}, {"color", "#ffffff"}});
        // Starts disabled, so a test can read its enabled state as the sign that a hit flashed.
        comps.push_back({{"type", "TweenColor"}, {"enabled", false}, {"duration", 0.3f}});
        comps.push_back({{"type", "AudioSource"}});
        comps.push_back({{"type", "RandomAudio"}});
        // Both sounds point at the part's own node, so a hit and a bone break are counted on the
        // same AudioSource: damage 150 gives two one-shots there.
        comps.push_back({{"type", "StickManPart"},
                         {"DmgMultiplier", 1},
                         {"_desc", p.desc},
                         {"_bone", path + "/bone"},
                         {"_SoundBodyHit", path},
                         {"_SoundBoneBreak", path}});
        if (p.parent && o.guards)
            comps.push_back({{"type", "DontGoThroughThings"}, {"layerMask", 1}});
        Json node = {
            {"name", p.name},
            {"layer", kCharacterLayer},
            {"position", {p.pivot.x, p.pivot.y}},
            {"components", comps},
            {"children",
             Json::array({Json{{"name", "bone"},
                               {"active", false},
                               {"components", Json::array({Json{{"type", "SpriteRenderer"}},
                                                           Json{{"type", "TweenAlpha"},
                                                                {"enabled", false},
                                                                {"from", 1},
                                                                {"to", 0}}})}}})}};
        // Still a flat entry here, with just the bone overlay as its child; grips and child parts
        // are added below.
        parts[p.name] = node;
    }
    // Grip points at the hands and under the feet.
    parts["armLL"]["children"].push_back({{"name", "handL"}, {"position", {0, -0.34f}}});
    // Grips have to be added before the nesting loop, which copies each finished node into its
    // parent. An offset of -0.34 is the far end of the 0.34 long forearm.
    parts["armRL"]["children"].push_back({{"name", "handR"}, {"position", {0, -0.34f}}});
    // The sole lies at -0.04 - 0.035 = -0.075, so the grip sits 0.005 above it.
    parts["footL"]["children"].push_back({{"name", "gripL"}, {"position", {0.06f, -0.07f}}});
    parts["footR"]["children"].push_back({{"name", "gripR"}, {"position", {0.06f, -0.07f}}});
    // Nest the parts: children first so that each parent takes its finished subtree.
    for (auto it = DollParts().rbegin(); it != DollParts().rend(); ++it)
        if (it->parent) parts[it->parent]["children"].push_back(parts[it->name]);

    // Holders, arrow ends and camera target are given as paths from the character root, so
    // renaming a node means changing its path here too.
    Json stickMan = {{"type", "StickMan"},
                     {"ID", 1},
                     {"_Holder", {PathOf("armLL") + "/handL", PathOf("armRL") + "/handR"}},
                     {"_HolderFoot", {PathOf("footL") + "/gripL", PathOf("footR") + "/gripR"}},
                     {"_IsUseHolderFoot", o.useHolderFoot},
                     {"_ArrowStart", "arrowStart"},
                     {"_ArrowEnd", "arrowEnd"},
                     {"_TargetFollowCam", "spine1"},
                     {"MinDmg", o.minDmg},
                     {"BreakDmg", o.breakDmg},
                     {"HitTweenTime", 0.3f},
                     {"BreakTweenTime", 1.0f},
                     {"_AirScore", o.airScore},
                     {"_FlipScore", o.flipScore},
                     {"_BreakForce", o.breakForce},
                     {"_AnimType", 2},
                     {"_AudioScream", "."},
                     {"_SoundOuch", "."}};
    // "spine1" already contains the other 13 parts. The arrow runs 1 unit along +x and ends at the
    // head's centre, 1.81 above the root, so that the launch impulse meets the head and no other
    // part.
    return {{"name", "doll"},
            {"components",
             Json::array({Json{{"type", "AudioSource"}}, Json{{"type", "RandomAudio"}}, stickMan})},
            {"children",
             Json::array({parts["spine1"],
                          Json{{"name", "arrowStart"}, {"position", {-1.0f, kHeadCenterY}}},
                          Json{{"name", "arrowEnd"}, {"position", {0.0f, kHeadCenterY}}}})}};
}

// Plain pointers into a character that the scene's engine holds. Do not use them once `root` has
// been destroyed.
struct Doll {
    eng::Node* root = nullptr;
    StickMan* man = nullptr;
    StickManPart* Part(const std::string& name) const { return man->Part(name); }
    // Needs a name from the table, since the looked-up part is used without a null check.
    eng::Rigidbody* Body(const std::string& name) const {
        return Part(name)->GetComponent<eng::Rigidbody>();
    }
    // Gives null for a part without a hinge, such as "spine1" or any part of a doll built with
    // `joints` off.
    eng::HingeJoint* Hinge(const std::string& name) const {
        return Part(name)->GetComponent<eng::HingeJoint>();
    }
    /// Every part's body (loose-part tests drive them directly).
    std::vector<eng::Rigidbody*> Bodies() const {
        // Keeps the table's order, so the first entry is "spine1".
        std::vector<eng::Rigidbody*> out;
        for (const DollPartDef& p : DollParts()) out.push_back(Body(p.name));
        return out;
    }
};

/// Engine, world, registry, run controller, blood effect and a tear-blood template.
class RagdollScene {
  public:
    // Component types are registered before any template is built, because BuildTemplate finds
    // them by their type names. The one seed feeds both the physics world and the engine's random
    // numbers, which keeps runs repeatable.
    explicit RagdollScene(uint32_t seed = 7) : world(seed) {
        eng::RegisterPhysicsComponents();
        eng::RegisterUiComponents();
        eng::RegisterAudioComponents();
        RegisterRagdollComponents();
        RegisterVehicleComponents();
        RegisterRunComponents();
        RegisterHazardComponents();
        RegisterProgressionComponents();
        world.Attach(engine);
        world.IgnoreLayerCollision(kCharacterLayer, kCharacterLayer);
        engine.random.Seed(seed);

        // Hits, flips and air time are scored on this controller; Spawn tells it which character
        // is current.
        run = engine.CreateNode("run")->AddComponent<GamePlayCTL>();
        eng::Node* effects = engine.CreateNode("effects");
        eng::Node* bloodNode = engine.CreateNode("Blood", effects);
        bloodNode->AddComponent<eng::ParticleSystem>()->startLifetime = {0.5f, 0.5f};
        blood = bloodNode->AddComponent<ParticleElement>();
        // Added after the "Blood" child and its ParticleElement are in place.
        effects->AddComponent<ParticlesManager>();

        // Kept as a template: Spawn gives its particle system to each character as the prefab for
        // the jets on both sides of a torn joint.
        tearBlood = eng::resources::BuildTemplate(
            Json{{"name", "TearBlood"},
                 {"components", Json::array({Json{{"type", "ParticleSystem"},
                                                  {"looping", true},
                                                  {"rateOverTime", 40},
                                                  {"duration", 0.5f},
                                                  {"startLifetime", 0.4f}}})}},
            "tests/TearBlood");
        // Silent on purpose: 800 zero samples at 8000 Hz last 0.1 s. The tests count one-shots and
        // read volumes, not the sound itself.
        clip = eng::AudioClip::FromPcm("test tone", std::vector<int16_t>(800, 0), 1, 8000);
    }
    // Runs before the members are destroyed, so the world lets go of the engine while both still
    // exist.
    ~RagdollScene() { world.Detach(); }

    /// A character copied from the test template at `position`.
    Doll Spawn(Vec2 position, const DollOptions& options = {}) {
        // A new template is built on each call, so the options of one doll never reach another.
        eng::Node* original = eng::resources::BuildTemplate(DollJson(options), "tests/doll");
        StickMan* templ = original->GetComponent<StickMan>();
        // The prefab and the clips are objects made by this scene, not nodes a path in the JSON
        // could name. They are set on the template before Instantiate so that the copy starts with
        // them.
        templ->_TearBloodPrefabs = tearBlood->GetComponent<eng::ParticleSystem>();
        templ->_SoundBodyHit = {clip};
        templ->_SoundBoneBreak = {clip};
        templ->_SoundOuchHit = {clip};
        Doll d;
        // The position is that of the root. The soles hang 0.005 above it (1.04 - 0.10 - 0.44 -
        // 0.42 - 0.075), so a doll spawned at y = 0 stands just over a floor whose top is at 0.
        d.root = engine.Instantiate(original, {position.x, position.y, 0}, eng::Quat());
        d.man = d.root->GetComponent<StickMan>();
        // The latest doll replaces the earlier one as the run's current character.
        run->_StickManCurrent = d.man;
        return d;
    }

    /// A static box; with `ground` it carries the Ground marker.
    eng::Node* Box(const std::string& name, Vec2 center, Vec2 size, bool ground = true,
                   int layer = 0) {
        eng::Node* n = engine.CreateNode(name);
        n->SetLayer(layer);
        n->SetPosition({center.x, center.y, 0});
        // `size` is the full extent, so the top face lies at center.y + size.y / 2. A depth of 1
        // is more than the 0.3 of the doll's boxes.
        n->AddComponent<eng::BoxCollider>()->SetSize({size.x, size.y, 1});
        if (ground) n->AddComponent<Ground>();
        return n;
    }

    // Each step passes the same real time even in slow motion. At time scale 0.2 a step is 1/300 s
    // of game time, so a slowdown of 0.0667 s lasts about 20 steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame(kStep);
    }

    // Declared before the world, so it is built first and destroyed last.
    eng::Engine engine;
    eng::PhysicsWorld world;
    // This and the two pointers below refer to objects the engine or its resources hold; the scene
    // does not delete them.
    GamePlayCTL* run = nullptr;
    // A hit that bleeds moves this node to the contact point, so tests read its position to see
    // whether and where blood was shown.
    ParticleElement* blood = nullptr;
    eng::Node* tearBlood = nullptr;
    eng::AudioClipRef clip;
};

}  // namespace ragdoll_test
