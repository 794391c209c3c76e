// BridgeController: the one door to the platform's services. The game calls these static
// operations whether or not the service root exists; they go to the advertising, community and
// cross-promotion components under ServiceController. Without the root (tools, throw-away runs)
// interstitials complete at once and rewarded videos are "not available".
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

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
    /// Runs `onRateRewarded` (when given), then opens the store page.
    static void RateGame(Callback onRateRewarded);
    /// Runs `onShareRewarded` (when given), then shares a picture of the screen.
    static void ShareGame(Callback onShareRewarded);
    /// The stored integer "IsRewardRateGame" is 1.
    static bool IsRewardRateGame();
    static void LoadNative(int id);
    static void ShowNative();
    static void HideNative();

    /// The first facade is kept; a later one destroys its own node.
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnKey(const std::string& name, bool down);
    eng::Event<const std::string&, bool>::Id keySub_ = 0;
};
