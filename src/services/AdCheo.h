// AdCheo: the cross-promotion overlay (a promoted game's icon, banner and video). It shows them
// only while cross-promotion is switched on and its pictures and video address exist; this build
// downloads none, so the overlay stays hidden and its requests are logged.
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
    /// Cross-promotion switch (remote settings); off without them.
    bool EnableCrossPromotion = false;

    /// The end-of-run promotion: video, end-panel icon and banner, each by its stored switch.
    void ShowVideoEndGame();
    /// Stops the promotional video and hides its panel.
    void CloseVideo();

    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowIcon(bool endGame);
    void ShowBanner(bool endGame);
    void ShowVideo();
};
