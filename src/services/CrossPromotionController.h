// CrossPromotionController: what the cross-promotion overlay shows, from the remote settings: the
// promoted game's icon and banner pictures (downloaded with the fetch limits, decoded as PNG or
// JPEG only, cached in the cache folder), its video addresses with a current one, its store
// addresses with a current one, the switch and the six display switches (kept in the profile).
// Until remote settings name others, the house promotion stands: our own game's icon and banner
// (sprites/shell/promo_icon, promo_banner) and our store page.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Assets.h"
#include "services/FileData.h"

class CrossPromotionController : public eng::Component {
  public:
    static CrossPromotionController* instance;

    bool EnableCrossPromotion = false;
    std::vector<std::string> videoUrls;
    int currentVideo = 0;
    std::vector<std::string> appUrls;
    int currentApp = 0;
    /// Largest width or height of a promoted picture, pixels.
    static constexpr int kMaxPictureSide = 1024;

    /// The remote settings' cross-promotion fields; absent ones keep what was there.
    void SetData(const FileData& data);
    eng::SpriteRef IconPicture() const { return icon_; }
    eng::SpriteRef BannerPicture() const { return banner_; }
    /// "" when there is none.
    std::string CurrentVideo() const;
    std::string AndroidAppPackage() const;
    /// Moves to the next video and the next promoted game.
    void NextVideo();

    void Awake() override;
    void OnDestroy() override;

  private:
    void LoadPicture(const std::string& url, bool isIcon);
    eng::SpriteRef icon_, banner_;
};
