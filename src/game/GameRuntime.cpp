/*
 * Builds the surroundings a scene needs and takes them down again in nearly the reverse order.
 * Several engine-wide slots (current preferences, world picker, debug provider, pause hook, log
 * file) are filled while the object is built and hold pointers into it or callbacks that use it,
 * so the destructor empties them around freeing what they refer to. Because those slots are
 * shared, one runtime should be gone before the next is built. Taps and the debug overlay reach
 * the physics world through two helpers here.
 */
#include "game/GameRuntime.h"

#include <cstdlib>

#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/CachePath.h"
#include "engine/platform/PrefPath.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Input.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UiModule.h"
#include "game/ShellScreens.h"
#include "hazards/HazardComponents.h"
#include "menus/MenuComponents.h"
#include "profile/Func.h"
#include "progression/ProgressionComponents.h"
#include "ragdoll/RagdollComponents.h"
#include "run/RunComponents.h"
#include "services/ServiceComponents.h"
#include "services/ServiceController.h"
#include "vehicles/VehicleComponents.h"

// The constructor runs this before it creates the engine, so the types are known before a scene
// can be loaded into it.
void RegisterAllComponents() {
    eng::RegisterPhysicsComponents();
    eng::RegisterAudioComponents();
    eng::RegisterUiComponents();  // and the render components it builds on
    RegisterProfileComponents();
    RegisterRagdollComponents();
    RegisterVehicleComponents();
    RegisterHazardComponents();
    RegisterRunComponents();
    RegisterProgressionComponents();
    RegisterMenuComponents();
    RegisterServiceComponents();
}

namespace {

/// World taps the interface did not take go to the collider under the pointer.
eng::Node* PickCollider(eng::Vec2 point) {
    // Static so that its storage is reused from tap to tap, which also means the function must not
    // be entered twice at once.
    static std::vector<eng::Collider*> hits;
    eng::Physics::OverlapSphere({point.x, point.y, 0}, 0.02f, hits);
    // The first living hit wins in the order the query returns them; nothing here sorts by depth.
    for (eng::Collider* c : hits)
        if (c && c->IsAlive()) return c->node();
    return nullptr;
}

/// The F1 overlay's world shapes: what the physics world recorded in its last step.
void DrawPhysics(eng::PhysicsWorld& world, eng::debug::DrawList& out) {
    if (!world.DebugDrawEnabled()) world.SetDebugDrawEnabled(true);  // shapes from the next step
    using Kind = eng::PhysicsDebugDraw::Kind;
    const eng::PhysicsDebugDraw& d = world.DebugDraw();
    for (const auto& line : d.lines) {
        // Kinds not named here fall through to the last colour, green.
        eng::Color c = line.kind == Kind::Static      ? eng::Color{0.6f, 0.6f, 0.6f, 1}
                       : line.kind == Kind::Kinematic ? eng::Color{0.3f, 0.6f, 1.0f, 1}
                       : line.kind == Kind::Sleeping  ? eng::Color{0.3f, 0.5f, 0.3f, 1}
                       : line.kind == Kind::Trigger   ? eng::Color{1.0f, 0.8f, 0.2f, 1}
                                                      : eng::Color{0.2f, 1.0f, 0.4f, 1};
        out.segments.push_back({line.a.xy(), line.b.xy(), c});
    }
    for (const eng::Vec3& a : d.jointAnchors) out.points.push_back({a.xy(), {1, 0.4f, 1, 1}});
    for (const auto& contact : d.contacts) {
        out.points.push_back({contact.point.xy(), {1, 0.3f, 0.2f, 1}});
        // The normal is drawn 0.3 world units long: a contact at (1, 2) with normal (0, 1) gives a
        // segment ending at (1, 2.3).
        out.segments.push_back(
            {contact.point.xy(), (contact.point + contact.normal * 0.3f).xy(), {1, 0.3f, 0.2f, 1}});
    }
    eng::PhysicsWorld::Stats st = world.GetStats();
    out.lines.push_back(eng::Str("bodies ", st.bodies, " (", st.awakeBodies, " awake), joints ",
                                 st.joints, ", contact pairs ", st.contactPairs));
}

}  // namespace

GameRuntime::GameRuntime(const RuntimeOptions& options) {
    LocateAssets();
    if (options.memoryProfile) {
        profile_ = std::make_unique<eng::MemoryPrefsStore>();
    } else {
        profileDir_ = eng::platform::PrefPath(options.profileDir);
        // File names are appended without a separator, so profileDir_ has to end in one.
        if (options.logFile && !profileDir_.empty())
            eng::log::SetFile(profileDir_ + "wreckdoll.log");
        profile_ = eng::OpenProfileStore(options.profileDir);
    }
    // Only a raw pointer is handed over; profile_ keeps the ownership, so the destructor clears
    // this slot before it frees the store.
    eng::prefs::SetCurrent(profile_.get());
    // Sent to the background, the game may be killed without another word: save the profile.
    pauseHook_ = eng::input::AppPause().Subscribe([this](bool paused) {
        if (paused && profile_) profile_->Flush();
    });
    // Rasterised sprites are kept in the cache folder; throw-away profiles keep none.
    eng::sprites::SetCacheDir(
        !options.cacheDir.empty() ? options.cacheDir
        : options.memoryProfile
            ? ""
            : eng::platform::CachePath(options.profileDir.empty() ? "" : profileDir_ + "cache"));
    eng::log::Info(eng::Str("Wreckdoll ", WRECKDOLL_VERSION, ", profile ",
                            profileDir_.empty() ? "in memory" : profileDir_));

    eng::AudioDef def;
    def.backend = options.audio;
    audio_.Open(def);

    RegisterAllComponents();
    // The physics world gets the low 32 bits of the seed and the engine's generator all 64: seed
    // 4294967297 gives physics the same seed as 1.
    physics_ = std::make_unique<eng::PhysicsWorld>(uint32_t(options.seed));
    engine_ = std::make_unique<eng::Engine>();
    engine_->random.Seed(options.seed);
    physics_->Attach(*engine_);
    eng::input::SetWorldPicker(PickCollider);
    eng::debug::SetProvider(
        [world = physics_.get()](eng::debug::DrawList& out) { DrawPhysics(*world, out); });
    // Adverts, remote settings, rating and sharing serve a player's profile only: throw-away
    // runs and pictures have none. A --profile folder keeps its cache beside it.
    if (!options.memoryProfile) {
        ServiceController::SetCacheFolder(
            eng::platform::CachePath(options.profileDir.empty() ? "" : profileDir_ + "cache"));
        CreateServiceRoot(*engine_);
        // The controller is looked up when the hook fires, not captured, so a controller that is
        // already gone is skipped.
        Func::AfterFirstLaunch = [] {
            if (ServiceController::instance) ServiceController::instance->ApplyAgain();
        };
    }
}

GameRuntime::~GameRuntime() {
    Func::AfterFirstLaunch = {};
    eng::input::AppPause().Unsubscribe(pauseHook_);
    eng::debug::SetProvider({});
    eng::input::SetWorldPicker({});
    // The scene's components go while the physics world and audio device still exist; only then is
    // the world detached and freed.
    engine_.reset();
    if (physics_) physics_->Detach();
    physics_.reset();
    audio_.Shutdown();
    eng::prefs::SetCurrent(nullptr);
    profile_.reset();  // closing saves every pending write
    // Last, so that messages logged during the teardown still reach the file.
    eng::log::SetFile("");
}
