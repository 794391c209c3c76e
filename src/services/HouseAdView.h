// HouseAdView: the interface of the game's own house adverts (template "Scenes/HouseAds"): an
// interstitial card whose close button appears after a short wait, a rewarded "video" that plays
// for a few seconds with a close button that forfeits the reward, and a banner strip. Timers run
// in real time so adverts work while the game is paused.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

class HouseAdView : public eng::Component {
  public:
    eng::Ref<eng::Node> _Interstitial;
    eng::Ref<eng::Node> _InterstitialClose;
    eng::Ref<eng::Label> _InterstitialTimer;
    eng::Ref<eng::Node> _Rewarded;
    eng::Ref<eng::Node> _RewardedClose;
    eng::Ref<eng::Image> _RewardedProgress;
    eng::Ref<eng::Label> _RewardedTimer;
    eng::Ref<eng::Node> _RewardedDone;
    eng::Ref<eng::Node> _Banner;
    /// An interface camera of the template's own, switched on only in scenes without one.
    eng::Ref<eng::Node> _Camera;
    /// Real seconds before the interstitial's close button appears.
    float closeDelay = 2;
    /// Real seconds the rewarded "video" plays.
    float videoLength = 5;

    void ShowInterstitial(std::function<void()> onClosed);
    void ShowRewarded(std::function<void()> onEarned, std::function<void()> onClosed);
    void ShowBanner(bool show);
    bool Showing() const { return mode_ != Mode::None; }
    bool CloseButtonShown() const;

    /// Close buttons (message buttons of the template).
    void CloseInterstitial();
    void CloseRewarded();

    void Awake() override;
    void Update() override;

  private:
    enum class Mode { None, Interstitial, Rewarded };
    void Finish();
    Mode mode_ = Mode::None;
    double shownAt_ = 0;
    bool earned_ = false;
    std::function<void()> onEarned_, onClosed_;
};
