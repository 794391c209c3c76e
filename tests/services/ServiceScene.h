// A bare engine with an in-memory profile and the service root, for the services' tests. The
// fake network records every call and lets a test fire the network's events by hand.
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
#include "services/AdNetwork.h"
#include "services/AdmobController.h"
#include "services/BridgeController.h"
#include "services/ServiceComponents.h"
#include "services/ServiceController.h"

struct FakeNetwork : AdNetwork {
    struct Call {
        std::string what;
        AdKind kind;
        double realTime;
    };
    AdNetworkListener* listener = nullptr;
    std::vector<Call> calls;
    bool loaded[3] = {false, false, false};

    void Initialize(AdNetworkListener* l) override {
        listener = l;
        l->OnAdNetworkInitialized({{"Fake", true}});
    }
    void Destroy(AdKind k) override { loaded[int(k)] = false; }
    void Load(AdKind k, const std::string&) override {
        calls.push_back({"load", k, eng::Engine::Get().time.unscaledTime});
    }
    bool IsLoaded(AdKind k) const override { return loaded[int(k)]; }
    bool Show(AdKind k) override {
        if (!loaded[int(k)]) return false;
        if (k != AdKind::Banner) loaded[int(k)] = false;
        calls.push_back({"show", k, eng::Engine::Get().time.unscaledTime});
        return true;
    }
    void Hide(AdKind) override {}

    void Loaded(AdKind k) {
        loaded[int(k)] = true;
        listener->OnAdLoaded(k);
    }
    void Failed(AdKind k) { listener->OnAdFailedToLoad(k, "test failure"); }
    int Count(const std::string& what, AdKind k) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what && c.kind == k;
        return n;
    }
    /// Real times of the loads of a kind.
    std::vector<double> LoadTimes(AdKind k) const {
        std::vector<double> t;
        for (const Call& c : calls)
            if (c.what == "load" && c.kind == k) t.push_back(c.realTime);
        return t;
    }
};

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
            net = fake.get();
        }
        root = CreateServiceRoot(*engine, std::move(fake));
        admob = root->GetComponentInChildren<AdmobController>(true);
        engine->StepFrame(1.0 / 60);  // Start, initialisation, the first loads
    }
    void Step(double seconds, double dt = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine->StepFrame(dt);
    }

    eng::MemoryPrefsStore prefs;
    std::unique_ptr<eng::Engine> engine;
    eng::Node* root = nullptr;
    AdmobController* admob = nullptr;
    FakeNetwork* net = nullptr;
};
