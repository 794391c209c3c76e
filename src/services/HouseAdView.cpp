/*
 * Runs one full-screen advert at a time, tracked by mode_, while the banner is switched
 * independently. The Show methods store the start time and the callbacks, Update works out
 * countdown and reward from the time passed, and the close buttons end in Finish, which hides the
 * cards and runs the close callback. Starting an advert while another is up finishes the first, so
 * its close callback still runs.
 */
#include "services/HouseAdView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {
void Show(const eng::Ref<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
double Now() {
    return eng::Engine::Get().time.unscaledTime;
}
}  // namespace

void HouseAdView::Awake() {
    // Layer 5 is the interface; a scene without an interface camera still sees the adverts.
    if (_Camera) {
        bool sceneHasOne = false;
        for (eng::Camera* c : eng::Camera::AllInDrawOrder())
            if (c->IsInterface() && c->node() != _Camera.get() && c->cullingMask.Has(5))
                sceneHasOne = true;
        _Camera->SetActive(!sceneHasOne);
    }
    Show(_Interstitial, false);
    Show(_Rewarded, false);
    Show(_Banner, false);
}

void HouseAdView::ShowInterstitial(std::function<void()> onClosed) {
    Finish();
    mode_ = Mode::Interstitial;
    shownAt_ = Now();
    onClosed_ = std::move(onClosed);
    Show(_Interstitial, true);
    Show(_InterstitialClose, false);
    // Sets the timer at once, so the card does not open with the text of the previous advert.
    Update();
}

void HouseAdView::ShowRewarded(std::function<void()> onEarned, std::function<void()> onClosed) {
    Finish();
    mode_ = Mode::Rewarded;
    shownAt_ = Now();
    earned_ = false;
    onEarned_ = std::move(onEarned);
    onClosed_ = std::move(onClosed);
    Show(_Rewarded, true);
    Show(_RewardedClose, true);
    Show(_RewardedDone, false);
    Update();
}

void HouseAdView::ShowBanner(bool show) {
    Show(_Banner, show);
}

bool HouseAdView::CloseButtonShown() const {
    const eng::Ref<eng::Node>& b =
        mode_ == Mode::Interstitial ? _InterstitialClose : _RewardedClose;
    return b && b->ActiveInHierarchy();
}

void HouseAdView::Update() {
    if (mode_ == Mode::None) return;
    double t = Now() - shownAt_;
    if (mode_ == Mode::Interstitial) {
        bool canClose = t >= closeDelay;
        Show(_InterstitialClose, canClose);
        if (_InterstitialTimer) {
            _InterstitialTimer->node()->SetActive(!canClose);
            // Rounding up keeps 0 from showing: with a delay of 2, the label reads 2 after 0.5
            // seconds and 1 after 1.2.
            _InterstitialTimer->text = std::to_string(int(std::ceil(closeDelay - t)));
        }
        return;
    }
    // A length of zero counts as fully played, which also avoids the division. With a length of 5,
    // the bar stands at 0.4 after 2 seconds.
    float shown = videoLength > 0 ? float(std::min(1.0, t / videoLength)) : 1.0f;
    if (_RewardedProgress) _RewardedProgress->fillAmount = shown;
    if (_RewardedTimer)
        _RewardedTimer->text = std::to_string(int(std::ceil(std::max(0.0, videoLength - t))));
    if (!earned_ && t >= videoLength) {
        // The card stays open after the reward and Update keeps running, so this flag is what
        // keeps the reward from being given again.
        earned_ = true;
        Show(_RewardedDone, true);
        if (_RewardedTimer) _RewardedTimer->node()->SetActive(false);
        if (onEarned_) onEarned_();
    }
}

void HouseAdView::CloseInterstitial() {
    if (mode_ != Mode::Interstitial || !CloseButtonShown()) return;
    Finish();
}

void HouseAdView::CloseRewarded() {
    if (mode_ != Mode::Rewarded) return;
    Finish();
}

void HouseAdView::Finish() {
    if (mode_ == Mode::None) return;
    mode_ = Mode::None;
    Show(_Interstitial, false);
    Show(_Rewarded, false);
    if (_RewardedTimer) _RewardedTimer->node()->SetActive(true);
    if (_InterstitialTimer) _InterstitialTimer->node()->SetActive(true);
    // The callback may open the next advert, which stores new callbacks here. Moving it out and
    // clearing the members first keeps those from being wiped.
    auto closed = std::move(onClosed_);
    onClosed_ = nullptr;
    onEarned_ = nullptr;
    if (closed) closed();
}
