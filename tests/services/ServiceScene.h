// A bare engine with an in-memory profile and the service root, for the services' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/platform/Network.h"
#include "game/GameRuntime.h"
#include "services/AdmobController.h"
#include "services/BridgeController.h"
#include "services/FakeNetwork.h"
#include "services/ServiceComponents.h"
#include "services/ServiceController.h"

// Gives each service test a fresh engine over preferences held in memory, with the network
// reported as reachable. SetUp installs the process-wide state first; a test then calls MakeRoot
// and drives the services with Step. TearDown drops the engine while the preferences are still
// installed, then puts the globals back. The raw pointers lead into the engine's tree and die with
// it.
class ServiceScene : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::log::SetQuiet(true);
        eng::prefs::SetCurrent(&prefs);
        RegisterAllComponents();
        engine = std::make_unique<eng::Engine>();
        eng::platform::SetNetworkReachableOverride(true);
    }
    void TearDown() override {
        engine.reset();
        eng::platform::SetNetworkReachableOverride(std::nullopt);
        ServiceController::SetCacheFolder("");
        eng::prefs::SetCurrent(nullptr);
        eng::log::SetQuiet(false);
    }
    /// The service root with the fake network (or the house network when `house`).
    void MakeRoot(bool house = false) {
        std::unique_ptr<FakeNetwork> fake;
        if (!house) {
            fake = std::make_unique<FakeNetwork>();
            // Taken before the move below, which leaves `fake` empty; the root owns the network
            // from then on.
            net = fake.get();
        }
        root = CreateServiceRoot(*engine, std::move(fake));
        admob = root->GetComponentInChildren<AdmobController>(true);
        engine->StepFrame(1.0 / 60);  // Start, initialisation, the first loads
    }
    void Step(double seconds, double dt = 0.1) {
        // The small slack absorbs rounding: ten steps of 0.1 add up to just under 1.0, and
        // Step(1.0) would otherwise run an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += dt) engine->StepFrame(dt);
    }

    eng::MemoryPrefsStore prefs;
    std::unique_ptr<eng::Engine> engine;
    eng::Node* root = nullptr;
    AdmobController* admob = nullptr;
    FakeNetwork* net = nullptr;
};
