#include "services/ServiceComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "services/AdCheo.h"
#include "services/BridgeController.h"

void RegisterServiceComponents() {
    // The native-advert handlers are installed by code, never authored.
    eng::Register<BridgeController>("BridgeController");

    eng::Register<AdCheo>("AdCheo")
        .Field("_BtnIcon", &AdCheo::_BtnIcon)
        .Field("_BtnIconEndGame", &AdCheo::_BtnIconEndGame)
        .Field("VideoShow", &AdCheo::VideoShow)
        .Field("_Video", &AdCheo::_Video)
        .Field("_BtnBanner", &AdCheo::_BtnBanner)
        .Field("_BtnBannerEndGame", &AdCheo::_BtnBannerEndGame)
        .Field("EnableCrossPromotion", &AdCheo::EnableCrossPromotion)
        .Method("ShowVideoEndGame", &AdCheo::ShowVideoEndGame)
        .Method("CloseVideo", &AdCheo::CloseVideo);
}
