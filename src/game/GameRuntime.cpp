#include "game/GameRuntime.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsStore.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/PrefPath.h"
#include "engine/ui/UiModule.h"
#include "hazards/HazardComponents.h"
#include "menus/MenuComponents.h"
#include "profile/Func.h"
#include "progression/ProgressionComponents.h"
#include "ragdoll/RagdollComponents.h"
#include "run/RunComponents.h"
#include "services/ServiceComponents.h"
#include "vehicles/VehicleComponents.h"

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

GameRuntime::GameRuntime(const RuntimeOptions& options) {
    if (options.memoryProfile) {
        profile_ = std::make_unique<eng::MemoryPrefsStore>();
    } else {
        profileDir_ = eng::platform::PrefPath(options.profileDir);
        if (options.logFile && !profileDir_.empty())
            eng::log::SetFile(profileDir_ + "wreckdoll.log");
        profile_ = eng::OpenProfileStore(options.profileDir);
    }
    eng::prefs::SetCurrent(profile_.get());
    eng::log::Info(eng::Str("Wreckdoll ", WRECKDOLL_VERSION, ", profile ",
                            profileDir_.empty() ? "in memory" : profileDir_));

    eng::AudioDef def;
    def.backend = options.audio;
    audio_.Open(def);

    RegisterAllComponents();
    physics_ = std::make_unique<eng::PhysicsWorld>(uint32_t(options.seed));
    engine_ = std::make_unique<eng::Engine>();
    engine_->random.Seed(options.seed);
    physics_->Attach(*engine_);
}

GameRuntime::~GameRuntime() {
    engine_.reset();
    if (physics_) physics_->Detach();
    physics_.reset();
    audio_.Shutdown();
    eng::prefs::SetCurrent(nullptr);
    profile_.reset();
    eng::log::SetFile("");
}
