// BridgeController: the one door to the platform's services (adverts, rating, sharing, native
// adverts). The game calls these static operations whether or not a facade object exists; the
// object, when the scene has one, only carries the native-advert handlers a module may install.
// No advertising network is linked into this build: interstitials close at once and rewarded
// videos count as watched, so every flow of the game completes.
#pragma once

#include <functional>

#include "engine/core/Component.h"

class BridgeController : public eng::Component {
  public:
    using Callback = std::function<void()>;

    static BridgeController* instance;

    /// Native-advert handlers; none is installed by the game itself.
    std::function<void()> ACTION_SHOW_NATIVE;
    std::function<void()> ACTION_HIDE_NATIVE;
    std::function<void(int)> ACTION_LOAD_NATIVE;

    /// An interstitial; `onClosed` runs exactly once, when it closes or at once when none is
    /// shown. `isNext` is not used.
    static void ShowIntersitialAd(bool isNext, Callback onClosed);
    /// A rewarded video; `onRewarded` runs only when the reward was earned, `onClosed` when
    /// the video closed without it or was not shown.
    static void ShowRewardedAd(Callback onRewarded, Callback onClosed);
    /// Runs `onRateRewarded` (when given) before the store page would open.
    static void RateGame(Callback onRateRewarded);
    /// Runs `onShareRewarded` (when given) before the share sheet would open.
    static void ShareGame(Callback onShareRewarded);
    /// The stored integer "IsRewardRateGame" is 1.
    static bool IsRewardRateGame();
    static void LoadNative(int id);
    static void ShowNative();
    static void HideNative();

    /// The first facade kept; a later one leaves its handlers unused.
    void Awake() override;
    void OnDestroy() override;
};
