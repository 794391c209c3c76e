/*
 * Shows a promoted game's icon and banner on the menu, settings and end-of-run widgets. Start and
 * ShowVideoEndGame are the two entry points: both give up unless promotion is on, then read a
 * stored switch for each kind of advert. The pictures, the video address and the store address are
 * fetched from CrossPromotionController at the moment of use, and nothing is kept here. Taps go
 * through ClickVideo or ClickPromotion to the store address.
 */
#include "services/AdCheo.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/Image.h"
#include "services/CrossPromotionController.h"

AdCheo* AdCheo::instance = nullptr;

namespace {
// Just the stored value 1 counts as on; a key that was never stored reads as 0 and is off.
bool Switch(const char* key) {
    return eng::prefs::Current().GetInt(key, 0) == 1;
}
// Also false while no promotion controller exists, so callers need no check of their own.
bool PromotionOn() {
    return CrossPromotionController::instance &&
           CrossPromotionController::instance->EnableCrossPromotion;
}
// A widget that is not assigned is skipped, so a scene may leave some of them out.
void Show(const eng::Ref<eng::Image>& image, bool on) {
    if (image) image->node()->SetActive(on);
}
/// Puts a picture on a widget at its pixel size, centred.
void Put(const eng::Ref<eng::Image>& image, const eng::SpriteRef& picture) {
    if (!image) return;
    image->sprite = picture;
    image->pivot = {0.5f, 0.5f};
    image->SetNativeSize();
}
}  // namespace

void AdCheo::Awake() {
    instance = this;
}

void AdCheo::Start() {
    if (!PromotionOn()) return;
    if (Switch("EnableIconOnMenu")) ShowIcon(false);
    if (Switch("EnableVideoOnStart")) ShowVideo();
    if (Switch("EnableBannerOnSetting")) ShowBanner(false);
}

void AdCheo::OnDestroy() {
    // Clears the pointer just when it still names this object; if another one has woken since, its
    // registration survives.
    if (instance == this) instance = nullptr;
}

void AdCheo::ShowVideoEndGame() {
    if (!PromotionOn()) return;
    if (Switch("EnableVideoOnEndgame")) ShowVideo();
    if (Switch("EnableIconOnEndgame")) ShowIcon(true);
    if (Switch("EnableBannerOnEndGame")) ShowBanner(true);
}

void AdCheo::CloseVideo() {
    if (VideoShow) VideoShow->SetActive(false);
}

void AdCheo::ShowIcon(bool endGame) {
    // The menu icon is hidden before the picture is looked up, so with no picture it stays hidden,
    // and on the end panel it does not show as well.
    Show(_BtnIcon, false);
    eng::SpriteRef icon = CrossPromotionController::instance
                              ? CrossPromotionController::instance->IconPicture()
                              : nullptr;
    if (!icon) {
        eng::log::Info("Deo co icon");
        return;
    }
    Put(_BtnIcon, icon);
    Put(_BtnIconEndGame, icon);
    // Must follow Put, which sets the size to the picture's own pixels; this fixes both icons at
    // 128 by 128 whatever the picture measures.
    if (_BtnIcon) _BtnIcon->size = {128, 128};
    if (_BtnIconEndGame) _BtnIconEndGame->size = {128, 128};
    Show(endGame ? _BtnIconEndGame : _BtnIcon, true);
}

void AdCheo::ShowBanner(bool endGame) {
    eng::SpriteRef banner = CrossPromotionController::instance
                                ? CrossPromotionController::instance->BannerPicture()
                                : nullptr;
    if (!banner) {
        eng::log::Info("No Banner");
        return;
    }
    Put(_BtnBanner, banner);
    Put(_BtnBannerEndGame, banner);
    Show(endGame ? _BtnBannerEndGame : _BtnBanner, true);
}

void AdCheo::ShowVideo() {
    // The panel is hidden first and no path below shows it again.
    if (VideoShow) VideoShow->SetActive(false);
    std::string video = CrossPromotionController::instance
                            ? CrossPromotionController::instance->CurrentVideo()
                            : "";
    if (video.empty()) {
        eng::log::Info("No Video");
        return;
    }
    eng::log::Info(
        eng::Str("promoted video ", video, " skipped: no video player on this platform"));
}

// Moves on to the next video, hides the panel, then opens the store address.
void AdCheo::ClickVideo() {
    CrossPromotionController* promo = CrossPromotionController::instance;
    if (promo) promo->NextVideo();
    CloseVideo();
    ClickPromotion();
}

void AdCheo::ClickPromotion() {
    CrossPromotionController* promo = CrossPromotionController::instance;
    if (promo && !promo->AndroidAppPackage().empty())
        eng::platform::OpenUrl(promo->AndroidAppPackage());
}
