/*
 * Forwards static calls from the game to the advertising and community components, which are
 * looked up through ServiceController::instance on every call, so no pointer to them is kept here.
 * When the lookup gives null, an advert call still runs its close callback, so a caller waiting
 * for it can go on. The component object itself matters only for the native-advert handlers and
 * for the key subscription, which lasts from Awake to OnDestroy.
 */
#include "services/BridgeController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/render/Input.h"
#include "services/AdmobController.h"
#include "services/CommunityController.h"
#include "services/ServiceController.h"

BridgeController* BridgeController::instance = nullptr;

namespace {
AdmobController* Admob() {
    return ServiceController::instance ? ServiceController::instance->Admob() : nullptr;
}
CommunityController* Community() {
    return ServiceController::instance ? ServiceController::instance->Communnity() : nullptr;
}
}  // namespace

void BridgeController::Awake() {
    if (instance && instance != this) {
        eng::Engine::Get().Destroy(node());
        // Returning here leaves the duplicate unsubscribed, so one key press is not handled twice.
        return;
    }
    instance = this;
    keySub_ = eng::input::Key().Subscribe(
        [this](const std::string& name, bool down) { OnKey(name, down); });
}

void BridgeController::OnDestroy() {
    // A duplicate turned away by Awake never subscribed, so it must not clear the instance or the
    // subscription of the one that was kept.
    if (instance != this) return;
    instance = nullptr;
    eng::input::Key().Unsubscribe(keySub_);
}

void BridgeController::OnKey(const std::string& name, bool down) {
    if (!down || name != "Keypad Enter") return;
        // A developer's shortcut: a release build must never let a stray key erase a profile.
#ifdef NDEBUG
    return;
#else
    eng::log::Info("debug: keypad Enter erased every key of the profile");
    eng::prefs::Current().EraseAll();
#endif
}

void BridgeController::ShowIntersitialAd(bool /*isNext*/, Callback onClosed) {
    if (AdmobController* admob = Admob()) {
        admob->ShowIntersitial(std::move(onClosed));
        // The callback has been moved away, so control must not reach the fallback below.
        return;
    }
    if (onClosed) onClosed();
}

void BridgeController::ShowRewardedAd(Callback onRewarded, Callback onClosed) {
    if (AdmobController* admob = Admob()) {
        admob->ShowRewarded(std::move(onRewarded), std::move(onClosed));
        return;
    }
    // No video played, so onRewarded is dropped and only the close callback runs.
    eng::log::Info("Reward based video ad is not ready yet");
    if (onClosed) onClosed();
}

void BridgeController::RateGame(Callback onRateRewarded) {
    eng::log::Info("=====Rate Success=====");
    // The reward does not depend on the store page: it is given even when there is no community
    // controller.
    if (onRateRewarded) onRateRewarded();
    if (CommunityController* c = Community()) c->OpenStorePage();
}

void BridgeController::ShareGame(Callback onShareRewarded) {
    eng::log::Info("=====Share Success=====");
    if (onShareRewarded) onShareRewarded();
    if (CommunityController* c = Community()) c->StartShare();
}

bool BridgeController::IsRewardRateGame() {
    // A profile without the key reads as 0, so as not yet rewarded.
    return eng::prefs::Current().GetInt("IsRewardRateGame", 0) == 1;
}

void BridgeController::LoadNative(int id) {
    eng::log::Info(eng::Str("NATIVE -----x- load ", id));
    if (instance && instance->ACTION_LOAD_NATIVE) instance->ACTION_LOAD_NATIVE(id);
}

void BridgeController::ShowNative() {
    eng::log::Info("NATIVE -----x- show");
    if (instance && instance->ACTION_SHOW_NATIVE) instance->ACTION_SHOW_NATIVE();
}

void BridgeController::HideNative() {
    eng::log::Info("NATIVE -----x- hide");
    if (instance && instance->ACTION_HIDE_NATIVE) instance->ACTION_HIDE_NATIVE();
}
