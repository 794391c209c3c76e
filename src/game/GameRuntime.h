// Everything a running game needs besides its scene: the engine, the physics world, the audio
// device and the player's profile, set up and torn down in a safe order. The app's modes and the
// end-to-end tests build one of these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/data/PrefsStore.h"
#include "engine/physics/PhysicsWorld.h"

struct RuntimeOptions {
    /// Profile folder (--profile); empty: WRECKDOLL_PROFILE_DIR or the platform's folder.
    std::string profileDir;
    /// Keep the profile in memory only (tests, the simulation's throw-away runs).
    bool memoryProfile = false;
    eng::AudioBackend audio = eng::AudioBackend::Default;
    uint64_t seed = 1;
    /// Write the log beside the profile.
    bool logFile = true;
    /// Folder of rasterised sprites; empty: the cache folder (none for a memory profile).
    std::string cacheDir;
};

class GameRuntime {
  public:
    explicit GameRuntime(const RuntimeOptions& options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    eng::Engine& engine() { return *engine_; }
    eng::PhysicsWorld& physics() { return *physics_; }
    eng::Audio& audio() { return audio_; }
    eng::PrefsStore& profile() { return *profile_; }
    /// Folder of the profile and the log ("" for a memory profile).
    const std::string& profileDir() const { return profileDir_; }

  private:
    // Destroyed bottom-up: the scene goes before the physics world and the audio device its
    // components use, and the profile outlives them all.
    std::unique_ptr<eng::PrefsStore> profile_;
    std::string profileDir_;
    eng::Audio audio_;
    std::unique_ptr<eng::PhysicsWorld> physics_;
    std::unique_ptr<eng::Engine> engine_;
    std::uint64_t pauseHook_ = 0;
};

/// Registers every component type of the engine and the game; safe to call more than once.
void RegisterAllComponents();
