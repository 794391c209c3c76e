// AdNetwork: what the advertising controller needs of an advertising network, so a network can be
// swapped without touching the game. A network reports through its listener, possibly from
// another thread: the listener only sets flags and the controller acts on them in its step.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class AdKind { Banner, Interstitial, Rewarded };

class AdNetworkListener {
  public:
    virtual ~AdNetworkListener() = default;
    /// Each mediation adapter by name, ready or not.
    virtual void OnAdNetworkInitialized(
        const std::vector<std::pair<std::string, bool>>& adapters) = 0;
    virtual void OnAdLoaded(AdKind kind) = 0;
    virtual void OnAdFailedToLoad(AdKind kind, const std::string& why) = 0;
    /// A shown interstitial or rewarded video closed (the player closed it or it ended).
    virtual void OnAdClosed(AdKind kind) = 0;
    /// The player watched a rewarded video far enough to earn its reward.
    virtual void OnRewardEarned() = 0;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(AdNetworkListener* listener) = 0;
    /// Drops the loaded advert of a kind (a new load replaces it).
    virtual void Destroy(AdKind kind) = 0;
    virtual void Load(AdKind kind, const std::string& unitId) = 0;
    virtual bool IsLoaded(AdKind kind) const = 0;
    /// Shows a loaded advert; false when none is loaded.
    virtual bool Show(AdKind kind) = 0;
    /// Hides the banner (other kinds close themselves).
    virtual void Hide(AdKind kind) = 0;
    /// Advances the network's own timers; the controller calls it every frame.
    virtual void Tick(double /*realSeconds*/) {}
};
