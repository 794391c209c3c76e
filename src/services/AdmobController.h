// AdmobController: the advertising controller. It loads the banner, the interstitial and the
// rewarded video from a pluggable network (the house network unless another is given), paces
// interstitials in game time by the stored settings, retries failed loads, and runs the game's
// callbacks only from its per-frame step on the main thread. Offline, or with nothing to show,
// every request completes at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "services/AdNetwork.h"

class AdmobController : public eng::Component, public AdNetworkListener {
  public:
    using Callback = std::function<void()>;

    // [SECTION] fields, in order
    /// Advert unit identifiers (settings of the build; the rewarded interstitial is unused).
    std::string bannerId = "house-banner";
    std::string interstitialId = "house-interstitial";
    std::string rewardedInterstitialId;
    std::string rewardedVideoId = "house-rewarded";
    /// The stored callbacks; each runs at most once and is cleared when it runs.
    Callback onRewardedComplete, onRewardClose, onIntersitialClose, onRewardInterstitialClose,
        onRewardInterstitialComplete;
    /// Game time of the last interstitial shown or reward earned, seconds.
    float lastTimeShowAds = 0;
    bool bannerLoaded = false;
    bool isinterstitialclosed = false;
    bool isrewardclose = false;
    bool isrewardcompleted = false;
    bool initialized = false;
    /// Failed loads are retried (set with the scene).
    bool isLoadToFaild = true;
    static constexpr float reloadTime = 20.0f;
    static constexpr int maxRetryCount = 10;
    int currentRetryBanner = 0, currentRetryRewardedVideo = 0, currentRetryInterstitial = 0,
        currentRetryRewardInterstitial = 0;
    bool interstitialFailedToLoad = false;
    bool rewardedVideoFailedToLoad = false;
    /// An interstitial has been shown since the app started.
    bool startShow = false;

    // [SECTION] stored settings ("TimeShowAdDefault" float 45, "OpenAdsOnAwake" int 0)
    static float TimeShowAdDefault();
    static void TimeShowAdDefault(float seconds);
    static int OpenAdsOnAwake();
    static void OpenAdsOnAwake(int value);

    // [SECTION] operations
    /// The network to use; call before Start (tests give a fake, the game the house network).
    void SetNetwork(std::unique_ptr<AdNetwork> network);
    AdNetwork* Network() const { return network_.get(); }
    /// Remote settings: only present values are stored; the interval counts from now.
    void SetAdsData(std::optional<int> timeIntersitialDefault, std::optional<int> firstTime);
    /// Whether pacing lets an interstitial show now.
    bool PacingAllows() const;
    /// True when an interstitial is shown; `onClosed` runs exactly once either way.
    bool ShowIntersitial(Callback onClosed);
    /// True when a video is shown; otherwise `onClose` runs at once.
    bool ShowRewarded(Callback onCompleted, Callback onClose);
    void ShowBanner();
    void HideBanner();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardedVideo();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // [SECTION] network events (flags only)
    void OnAdNetworkInitialized(const std::vector<std::pair<std::string, bool>>& adapters) override;
    void OnAdLoaded(AdKind kind) override;
    void OnAdFailedToLoad(AdKind kind, const std::string& why) override;
    void OnAdClosed(AdKind kind) override;
    void OnRewardEarned() override;

  private:
    eng::Routine LoadLater(AdKind kind, float realSeconds);
    static double Now();
    std::unique_ptr<AdNetwork> network_;
    bool interstitialShowing_ = false;
    bool rewardedShowing_ = false;
    bool adaptersReady_ = false;
};
