/*
 * Holds the pictures, video addresses and store addresses that the promotion overlay reads. Awake
 * puts the house promotion in place and SetData later replaces only what a remote record carries,
 * so Awake has to run first or it would overwrite remote values. LoadPicture takes a picture from
 * a cached file or from a download whose callback sets icon_ or banner_; until then the previous
 * picture stays.
 */
#include "services/CrossPromotionController.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/HttpFetch.h"
#include "engine/platform/ScreenCapture.h"
#include "services/ServiceController.h"

CrossPromotionController* CrossPromotionController::instance = nullptr;

namespace {

/// A cache file name of an address (FNV-1a), so the same picture is not downloaded twice.
std::string CacheName(const std::string& url) {
    uint64_t h = 1469598103934665603ull;
    // The file name depends on the constants and on the order of xor and multiply; changing either
    // one means that pictures cached earlier are no longer found.
    for (unsigned char c : url) h = (h ^ c) * 1099511628211ull;
    char buf[32];
    // The name is 6 + 16 + 4 = 26 characters long, so it fits the buffer with its terminator.
    std::snprintf(buf, sizeof buf, "promo_%016llx.png", static_cast<unsigned long long>(h));
    return buf;
}

eng::SpriteRef SpriteOfFile(const std::string& url, const std::string& file, int w, int h) {
    return std::make_shared<const eng::Sprite>(url, file, false, eng::Vec2{float(w), float(h)});
}

void Store(const char* key, const std::optional<int>& v) {
    if (v) eng::prefs::Current().SetInt(key, *v);
}

}  // namespace

void CrossPromotionController::Awake() {
    if (!instance) instance = this;
    icon_ = eng::Sprite::Load("sprites/shell/promo_icon");
    banner_ = eng::Sprite::Load("sprites/shell/promo_banner");
    std::string store = ServiceController::BuildSetting("storeUrl");
    if (!store.empty()) appUrls = {store};
}

void CrossPromotionController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CrossPromotionController::SetData(const FileData& d) {
    if (d.enableCrossPromotion) EnableCrossPromotion = *d.enableCrossPromotion == 1;
    Store("EnableVideoOnStart", d.startShowVideo);
    Store("EnableVideoOnEndgame", d.endgameShowVideo);
    Store("EnableIconOnMenu", d.menuShowIcon);
    Store("EnableIconOnEndgame", d.endgameShowIcon);
    Store("EnableBannerOnSetting", d.settingShowBanner);
    Store("EnableBannerOnEndGame", d.endgameShowBanner);
    if (d.videoUrl) {
        videoUrls = SplitAddresses(*d.videoUrl);
        // The new list may be shorter or hold other videos, so the position starts over.
        currentVideo = 0;
    }
    if (d.androidApp) {
        appUrls = SplitAddresses(*d.androidApp);
        currentApp = 0;
    }
    if (d.iconUrl) LoadPicture(*d.iconUrl, true);
    if (d.bannerUrl) LoadPicture(*d.bannerUrl, false);
}

std::string CrossPromotionController::CurrentVideo() const {
    // The modulo keeps any non-negative index inside the list: index 5 with 3 addresses gives 5 %
    // 3 = 2.
    return videoUrls.empty() ? "" : videoUrls[size_t(currentVideo) % videoUrls.size()];
}

std::string CrossPromotionController::AndroidAppPackage() const {
    return appUrls.empty() ? "" : appUrls[size_t(currentApp) % appUrls.size()];
}

void CrossPromotionController::NextVideo() {
    // Each list wraps at its own length, so a video is not tied to an app by position. With 3
    // videos and 2 apps, calls starting from 0 and 0 give 1 and 1, then 2 and 0, then 0 and 1.
    if (!videoUrls.empty()) currentVideo = int((size_t(currentVideo) + 1) % videoUrls.size());
    if (!appUrls.empty()) currentApp = int((size_t(currentApp) + 1) % appUrls.size());
}

void CrossPromotionController::LoadPicture(const std::string& url, bool isIcon) {
    ServiceController* services = ServiceController::instance;
    const std::string& folder = ServiceController::CacheFolder();
    if (!services || folder.empty()) {
        eng::log::Info(eng::Str("cross promotion: no cache folder, picture ", url, " skipped"));
        return;
    }
    std::string file = folder + CacheName(url);
    // The download may finish after this component is gone; the Ref lets the callback notice that,
    // where a plain this would dangle.
    eng::Ref<CrossPromotionController> self = this;
    auto use = [self, isIcon, url, file](int w, int h) {
        if (!self) return;
        (isIcon ? self->icon_ : self->banner_) = SpriteOfFile(url, file, w, h);
    };
    std::error_code ec;
    // With an error_code a failed check returns false instead of throwing, and the picture is
    // downloaded.
    if (std::filesystem::exists(file, ec)) {
        // Our own PNG from an earlier download: read back its size only.
        std::string head(24, '\0');
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            size_t n = std::fread(head.data(), 1, head.size(), f);
            std::fclose(f);
            // Plain char may be signed; without the cast a byte of 0x80 or more would turn
            // negative and spoil the sums below.
            auto u8 = [&](size_t i) { return int(static_cast<unsigned char>(head[i])); };
            // A PNG stores its width in bytes 16 to 19 and its height in bytes 20 to 23, high byte
            // first: 0, 0, 2, 0 gives 2 << 8 = 512. A file too short for this is downloaded again.
            if (n == head.size())
                return use((u8(16) << 24) | (u8(17) << 16) | (u8(18) << 8) | u8(19),
                           (u8(20) << 24) | (u8(21) << 16) | (u8(22) << 8) | u8(23));
        }
    }
    eng::platform::HttpRequest req = services->RequestFor(url);
    services->Fetcher().Fetch(req, [use, url, file](const eng::platform::HttpResult& r) {
        if (!r.ok) {
            eng::log::Info(eng::Str("cross promotion: picture ", url, " skipped: ", r.error));
            return;
        }
        int w = 0, h = 0;
        // Whatever format arrived, the cache file is written as PNG, which is what lets the branch
        // above read the size at fixed offsets.
        if (!eng::platform::DecodePictureToPng(r.body, file, kMaxPictureSide, &w, &h)) {
            eng::log::Info(eng::Str("cross promotion: picture ", url, " skipped"));
            return;
        }
        use(w, h);
    });
}
