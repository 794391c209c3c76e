// AdCheo: the cross-promotion overlay (a promoted game's icon, banner and video). It shows them
// while cross-promotion is switched on and CrossPromotionController holds the pictures or a video
// address; each missing one is logged and skipped. The desktop has no video player: a promoted
// video is logged and skipped too. It lives in the game scene beside the widgets it shows (menu,
// settings, end panel); the promotion's data stays with the persistent service root.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
}

class AdCheo : public eng::Component {
  public:
    static AdCheo* instance;

    /// Promoted icon in the menu and on the end panel.
    eng::Ref<eng::Image> _BtnIcon;
    eng::Ref<eng::Image> _BtnIconEndGame;
    /// The video panel.
    eng::Ref<eng::Node> VideoShow;
    /// Node of the video player.
    eng::Ref<eng::Node> _Video;
    /// Promoted banner in the settings and on the end panel.
    eng::Ref<eng::Image> _BtnBanner;
    eng::Ref<eng::Image> _BtnBannerEndGame;

    /// The end-of-run promotion: video, end-panel icon and banner, each by its stored switch.
    void ShowVideoEndGame();
    /// Stops the promotional video and hides its panel.
    void CloseVideo();
    /// A tap on the video: the next video, and the promoted game's store page.
    void ClickVideo();
    /// A tap on the promoted icon or banner: the promoted game's store page.
    void ClickPromotion();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowIcon(bool endGame);
    void ShowBanner(bool endGame);
    void ShowVideo();
};
