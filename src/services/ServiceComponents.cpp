/*
 * Makes the service components known to the engine by name and can build the whole service root in
 * code. RegisterServiceComponents ties strings to fields and methods, so authored data can fill
 * the fields and name the methods to call. CreateServiceRoot needs no such data: it adds the same
 * service components to a root node and its children, leaving fields at their initial values.
 */
#include "services/ServiceComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/AdCheo.h"
#include "services/AdmobController.h"
#include "services/BridgeController.h"
#include "services/CommunityController.h"
#include "services/CrossPromotionController.h"
#include "services/HouseAdView.h"
#include "services/ServiceController.h"

void RegisterServiceComponents() {
    // The native-advert handlers are installed by code, never authored.
    eng::Register<BridgeController>("BridgeController");
    // The strings are what authored data refers to. A member can be renamed without harm as long
    // as its string stays.
    eng::Register<ServiceController>("ServiceController")
        .Field("remoteConfigString", &ServiceController::remoteConfigString)
        .Field("remoteConfigUrl", &ServiceController::remoteConfigUrl);
    eng::Register<AdmobController>("AdmobController")
        .Field("bannerId", &AdmobController::bannerId)
        .Field("interstitialId", &AdmobController::interstitialId)
        .Field("rewardedInterstitialId", &AdmobController::rewardedInterstitialId)
        .Field("rewardedVideoId", &AdmobController::rewardedVideoId)
        .Field("isLoadToFaild", &AdmobController::isLoadToFaild);
    // Both fields start from the build settings through their member initialisers, so data that
    // leaves them out still gets usable values from there.
    eng::Register<CommunityController>("CommunityController")
        .Field("storeUrl", &CommunityController::storeUrl)
        .Field("gameTitle", &CommunityController::gameTitle);
    // Nothing to author: Awake sets the house promotion and SetData brings the remote values.
    eng::Register<CrossPromotionController>("CrossPromotionController");

    eng::Register<AdCheo>("AdCheo")
        .Field("_BtnIcon", &AdCheo::_BtnIcon)
        .Field("_BtnIconEndGame", &AdCheo::_BtnIconEndGame)
        .Field("VideoShow", &AdCheo::VideoShow)
        .Field("_Video", &AdCheo::_Video)
        .Field("_BtnBanner", &AdCheo::_BtnBanner)
        .Field("_BtnBannerEndGame", &AdCheo::_BtnBannerEndGame)
        .Method("ShowVideoEndGame", &AdCheo::ShowVideoEndGame)
        .Method("CloseVideo", &AdCheo::CloseVideo)
        .Method("ClickVideo", &AdCheo::ClickVideo)
        .Method("ClickPromotion", &AdCheo::ClickPromotion);

    // HouseAdNetwork looks for this component on its copy of the template, so the registration
    // belongs before the first advert is shown. The view checks its node, label and image
    // references before using them, so a template may leave some out.
    eng::Register<HouseAdView>("HouseAdView")
        .Field("_Interstitial", &HouseAdView::_Interstitial)
        .Field("_InterstitialClose", &HouseAdView::_InterstitialClose)
        .Field("_InterstitialTimer", &HouseAdView::_InterstitialTimer)
        .Field("_Rewarded", &HouseAdView::_Rewarded)
        .Field("_RewardedClose", &HouseAdView::_RewardedClose)
        .Field("_RewardedProgress", &HouseAdView::_RewardedProgress)
        .Field("_RewardedTimer", &HouseAdView::_RewardedTimer)
        .Field("_RewardedDone", &HouseAdView::_RewardedDone)
        .Field("_Banner", &HouseAdView::_Banner)
        .Field("_Camera", &HouseAdView::_Camera)
        .Field("closeDelay", &HouseAdView::closeDelay)
        .Field("videoLength", &HouseAdView::videoLength)
        .Method("CloseInterstitial", &HouseAdView::CloseInterstitial)
        .Method("CloseRewarded", &HouseAdView::CloseRewarded);
}

// Builds the services in code, with the facade and ServiceController on the root and the others on
// child nodes. Ownership of a given network passes to the advertising controller; for null,
// SetNetwork is not called at all.
eng::Node* CreateServiceRoot(eng::Engine& engine, std::unique_ptr<AdNetwork> network) {
    eng::Node* root = engine.CreateNode("ServiceController");
    // If another facade is already live, this one's Awake destroys its own node, which is this
    // root. A second service root is therefore not kept beside the first.
    root->AddComponent<BridgeController>();
    root->AddComponent<ServiceController>();
    auto* admob = engine.CreateNode("AdmobController", root)->AddComponent<AdmobController>();
    if (network) admob->SetNetwork(std::move(network));
    engine.CreateNode("CommunityController", root)->AddComponent<CommunityController>();
    // The overlay (AdCheo) is part of the game scene, beside the widgets it shows.
    engine.CreateNode("CrossPromotion", root)->AddComponent<CrossPromotionController>();
    return root;
}
