/*
 * Drives the advert cycle: load, show, close, load again. Start hands this object to the network
 * as its listener, the network's events set flags and counters, and Update turns those into first
 * loads, delayed retries and the game's callbacks. Interstitials must also pass a pacing test
 * against lastTimeShowAds, which a shown interstitial, an earned reward and new remote settings
 * all restart. An interstitial and a rewarded video are not shown on top of each other.
 */
#include "services/AdmobController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/Network.h"
#include "services/HouseAdNetwork.h"

namespace {
/// Runs a stored callback once: it is cleared before it runs, so a callback that asks for
/// another advert stores the new one safely.
void RunOnce(AdmobController::Callback& slot) {
    AdmobController::Callback fn = std::move(slot);
    slot = nullptr;
    if (fn) fn();
}
}  // namespace

// [SECTION] stored settings

float AdmobController::TimeShowAdDefault() {
    return eng::prefs::Current().GetFloat("TimeShowAdDefault", 45);
}
void AdmobController::TimeShowAdDefault(float seconds) {
    eng::prefs::Current().SetFloat("TimeShowAdDefault", seconds);
}
int AdmobController::OpenAdsOnAwake() {
    return eng::prefs::Current().GetInt("OpenAdsOnAwake", 0);
}
void AdmobController::OpenAdsOnAwake(int value) {
    eng::prefs::Current().SetInt("OpenAdsOnAwake", value);
}

// Pacing compares times from this one clock, the engine's time value; the network's own Tick is
// given unscaledTime instead, so the two should not be mixed.
double AdmobController::Now() {
    return eng::Engine::Get().time.time;
}

// [SECTION] start-up

void AdmobController::SetNetwork(std::unique_ptr<AdNetwork> network) {
    network_ = std::move(network);
}

void AdmobController::Start() {
    eng::log::Info(eng::Str("banner ", bannerId, ", interstitial ", interstitialId,
                            ", rewarded interstitial ", rewardedInterstitialId, ", rewarded video ",
                            rewardedVideoId));
    // A second Start would initialize the network again and repeat the first loads, so it ends
    // here.
    if (initialized) return;
    initialized = true;
    // A network given through SetNetwork is kept; the house network fills in when there is none.
    if (!network_)
        network_ = std::make_unique<HouseAdNetwork>(node(), HouseAdNetwork::FillFromEnvironment());
    network_->Initialize(this);
}

// The network was given this object as its listener, so it is released here while the listener
// still exists.
void AdmobController::OnDestroy() {
    network_.reset();
}

void AdmobController::OnAdNetworkInitialized(
    const std::vector<std::pair<std::string, bool>>& adapters) {
    for (const auto& [name, ready] : adapters)
        eng::log::Info(eng::Str("Adapter: ", name, ready ? " is initialized." : " not ready."));
    adaptersReady_ = true;  // the loads follow on the main thread, in the next step
}

// An empty unit identifier turns this kind off: nothing is requested, so nothing loads, fails or
// retries.
void AdmobController::RequestBanner() {
    if (bannerId.empty() || !network_) return;
    network_->Destroy(AdKind::Banner);
    network_->Load(AdKind::Banner, bannerId);
}

void AdmobController::RequestInterstitial() {
    if (interstitialId.empty() || !network_) return;
    network_->Destroy(AdKind::Interstitial);
    network_->Load(AdKind::Interstitial, interstitialId);
}

void AdmobController::RequestRewardedVideo() {
    if (rewardedVideoId.empty() || !network_) return;
    network_->Load(AdKind::Rewarded, rewardedVideoId);
}

// Does nothing before a banner has loaded. OnAdLoaded calls it again, so the banner appears when
// its load finishes.
void AdmobController::ShowBanner() {
    if (network_ && bannerLoaded) network_->Show(AdKind::Banner);
}

void AdmobController::HideBanner() {
    if (network_) network_->Hide(AdKind::Banner);
}

// [SECTION] pacing and requests

void AdmobController::SetAdsData(std::optional<int> timeIntersitialDefault,
                                 std::optional<int> firstTime) {
    // Zero and negative intervals are ignored and the stored one stays. With 30 and 5 as
    // arguments, 30 seconds is stored and 5 is dropped, since the second setting accepts just 0 or
    // 1.
    if (timeIntersitialDefault && *timeIntersitialDefault > 0)
        TimeShowAdDefault(float(*timeIntersitialDefault));
    if (firstTime && (*firstTime == 0 || *firstTime == 1)) OpenAdsOnAwake(*firstTime);
    // Runs even when both values are absent, so each call restarts the wait.
    lastTimeShowAds = float(Now());
}

// With the default 45 seconds and a last show at 100, the next interstitial is allowed from 145.
// The second test lets the first one of the session skip that wait when OpenAdsOnAwake is 1; once
// startShow is set, the interval alone decides.
bool AdmobController::PacingAllows() const {
    if (Now() - lastTimeShowAds >= TimeShowAdDefault()) return true;
    return !startShow && OpenAdsOnAwake() == 1;
}

bool AdmobController::ShowIntersitial(Callback onClosed) {
    // A second request while one shows: the first caller completes now, as closed.
    if (interstitialShowing_) RunOnce(onIntersitialClose);
    onIntersitialClose = std::move(onClosed);
    bool loaded = network_ && network_->IsLoaded(AdKind::Interstitial);
    bool online = eng::platform::NetworkReachable();
    // Show stands last because it has an effect: it must run after every other condition has
    // passed. While an advert is up, a new request falls through to the immediate callback below.
    if (online && loaded && !interstitialShowing_ && !rewardedShowing_ && PacingAllows() &&
        network_->Show(AdKind::Interstitial)) {
        startShow = true;
        lastTimeShowAds = float(Now());
        interstitialShowing_ = true;
        return true;
    }
    if (loaded) eng::log::Info(eng::Str("Time delay:", Now() - lastTimeShowAds));
    RunOnce(onIntersitialClose);
    return false;
}

// Exactly one of the two callbacks is meant to run for a request. A refused request drops
// onCompleted and runs onClose before returning false. A second request during a video is refused
// this way too, because rewardedShowing_ is still set.
bool AdmobController::ShowRewarded(Callback onCompleted, Callback onClose) {
    if (rewardedShowing_) {
        // The first video is forfeited: its caller hears "closed" now and nothing later.
        isrewardcompleted = false;
        onRewardedComplete = nullptr;
        RunOnce(onRewardClose);
    }
    onRewardedComplete = std::move(onCompleted);
    onRewardClose = std::move(onClose);
    bool online = eng::platform::NetworkReachable();
    if (online && network_ && !rewardedShowing_ && !interstitialShowing_ &&
        network_->IsLoaded(AdKind::Rewarded) && network_->Show(AdKind::Rewarded)) {
        rewardedShowing_ = true;
        return true;
    }
    eng::log::Info("Reward based video ad is not ready yet");
    onRewardedComplete = nullptr;
    RunOnce(onRewardClose);
    return false;
}

// [SECTION] network events: flags only, acted on in Update

void AdmobController::OnAdLoaded(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            bannerLoaded = true;
            currentRetryBanner = 0;
            ShowBanner();
            break;
        case AdKind::Interstitial:
            currentRetryInterstitial = 0;
            break;
        case AdKind::Rewarded:
            currentRetryRewardedVideo = 0;
            break;
    }
}

void AdmobController::OnAdFailedToLoad(AdKind kind, const std::string& why) {
    eng::log::Info(eng::Str("advert failed to load (", why, ")"));
    switch (kind) {
        case AdKind::Banner:
            bannerLoaded = false;
            // The counter starts at 0 and the limit is 10, so ten retries follow a first failure.
            // After that the kind stays idle until something requests it again; a successful load
            // resets the counter.
            if (isLoadToFaild && currentRetryBanner <= maxRetryCount - 1) {
                ++currentRetryBanner;
                StartRoutine(LoadLater(AdKind::Banner, reloadTime));
            }
            break;
        case AdKind::Interstitial:
            if (isLoadToFaild && currentRetryInterstitial <= maxRetryCount - 1) {
                ++currentRetryInterstitial;
                // Just a flag: Update starts the wait, and only once there is a connection.
                interstitialFailedToLoad = true;
            }
            break;
        case AdKind::Rewarded:
            if (isLoadToFaild && currentRetryRewardedVideo <= maxRetryCount - 1) {
                ++currentRetryRewardedVideo;
                rewardedVideoFailedToLoad = true;
            }
            break;
    }
}

// Clears the showing mark, so another advert may be shown, and asks for a replacement load. The
// game's callback is left to Update.
void AdmobController::OnAdClosed(AdKind kind) {
    if (kind == AdKind::Interstitial) {
        interstitialShowing_ = false;
        isinterstitialclosed = true;
        RequestInterstitial();
    } else if (kind == AdKind::Rewarded) {
        rewardedShowing_ = false;
        isrewardclose = true;
        RequestRewardedVideo();
    }
}

// Remembers that the reward was earned; the callback waits until the video has closed.
void AdmobController::OnRewardEarned() {
    isrewardcompleted = true;
}

// [SECTION] main-thread step

eng::Routine AdmobController::LoadLater(AdKind kind, float realSeconds) {
    co_await eng::WaitRealSeconds(realSeconds);
    if (kind == AdKind::Banner)
        RequestBanner();
    else if (kind == AdKind::Interstitial)
        RequestInterstitial();
    else
        RequestRewardedVideo();
}

void AdmobController::Update() {
    if (network_) network_->Tick(eng::Engine::Get().time.unscaledTime);
    // The first loads happen here, one step after the network reported its adapters, and once per
    // report because the flag is cleared first.
    if (adaptersReady_) {
        adaptersReady_ = false;
        RequestBanner();
        RequestInterstitial();
        RequestRewardedVideo();
    }
    // Retries need a connection; the game's callbacks never wait for one.
    if (eng::platform::NetworkReachable()) {
        if (interstitialFailedToLoad) {
            interstitialFailedToLoad = false;
            // The wait doubles with each failure and stops growing at the sixth: 2 seconds after
            // the first, 8 after the third, 64 from the sixth on.
            StartRoutine(LoadLater(AdKind::Interstitial,
                                   std::exp2(float(std::min(6, currentRetryInterstitial)))));
        }
        if (rewardedVideoFailedToLoad) {
            rewardedVideoFailedToLoad = false;
            StartRoutine(LoadLater(AdKind::Rewarded,
                                   std::exp2(float(std::min(6, currentRetryRewardedVideo)))));
        }
    }
    if (isinterstitialclosed) {
        // Cleared before the callback runs, so a close caused by that callback sets the flag anew
        // and is handled in a later step.
        isinterstitialclosed = false;
        RunOnce(onIntersitialClose);
    }
    if (isrewardclose) {
        isrewardclose = false;
        // Closing after the reward runs the completion callback and discards the close one;
        // closing early does the reverse. Only an earned reward restarts the interstitial
        // interval.
        if (isrewardcompleted) {
            isrewardcompleted = false;
            lastTimeShowAds = float(Now());
            onRewardClose = nullptr;
            RunOnce(onRewardedComplete);
        } else {
            onRewardedComplete = nullptr;
            RunOnce(onRewardClose);
        }
    }
}
