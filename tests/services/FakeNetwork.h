// An advertising network for tests: it records every call, and the test fires the network's
// events (loaded, failed, closed, reward earned) by hand.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "services/AdNetwork.h"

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
    /// The player watches the shown rewarded video to the end and closes it.
    void WatchRewarded() {
        listener->OnRewardEarned();
        listener->OnAdClosed(AdKind::Rewarded);
    }
    /// Real times of the loads of a kind.
    std::vector<double> LoadTimes(AdKind k) const {
        std::vector<double> t;
        for (const Call& c : calls)
            if (c.what == "load" && c.kind == k) t.push_back(c.realTime);
        return t;
    }
};
