#include "services/BridgeController.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"

BridgeController* BridgeController::instance = nullptr;

void BridgeController::Awake() {
    if (!instance) instance = this;
}

void BridgeController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BridgeController::ShowIntersitialAd(bool /*isNext*/, Callback onClosed) {
    if (onClosed) onClosed();
}

void BridgeController::ShowRewardedAd(Callback onRewarded, Callback /*onClosed*/) {
    // Without a network the video counts as watched to the end: the reward is earned.
    eng::log::Info("rewarded video: no advert network, reward granted");
    if (onRewarded) onRewarded();
}

void BridgeController::RateGame(Callback onRateRewarded) {
    eng::log::Info("=====Rate Success=====");
    if (onRateRewarded) onRateRewarded();
}

void BridgeController::ShareGame(Callback onShareRewarded) {
    eng::log::Info("=====Share Success=====");
    if (onShareRewarded) onShareRewarded();
}

bool BridgeController::IsRewardRateGame() {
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
