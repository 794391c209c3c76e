#include "services/AdCheo.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Image.h"

AdCheo* AdCheo::instance = nullptr;

namespace {
bool Switch(const char* key) {
    return eng::prefs::Current().GetInt(key, 0) == 1;
}
}  // namespace

void AdCheo::Awake() {
    instance = this;
}

void AdCheo::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdCheo::ShowVideoEndGame() {
    if (!EnableCrossPromotion) return;
    if (Switch("EnableVideoOnEndgame")) ShowVideo();
    if (Switch("EnableIconOnEndgame")) ShowIcon(true);
    if (Switch("EnableBannerOnEndGame")) ShowBanner(true);
}

void AdCheo::CloseVideo() {
    if (VideoShow) VideoShow->SetActive(false);
}

// No promoted pictures or videos are downloaded by this build: each request ends at its
// "missing" branch.
void AdCheo::ShowIcon(bool /*endGame*/) {
    if (_BtnIcon) _BtnIcon->node()->SetActive(false);
    eng::log::Info("Deo co icon");
}

void AdCheo::ShowBanner(bool /*endGame*/) {
    eng::log::Info("No Banner");
}

void AdCheo::ShowVideo() {
    if (VideoShow) VideoShow->SetActive(false);
    eng::log::Info("No Video");
}
