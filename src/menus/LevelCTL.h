// LevelCTL: the shop catalogue controller, once per game scene. This part of it fills each shop
// panel's detail area with the first item still locked when the panel opens, and runs the
// suggested-map offer (a random locked map to try after a video).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Assets.h"

class Map;
namespace eng {
class Grid;
class Image;
class Label;
class MessageButton;
}  // namespace eng

class LevelCTL : public eng::Component {
  public:
    static LevelCTL* _instance;

    // [SECTION] fields, in declaration order
    /// Parent of the map entries, and the markers placing entry i at child i.
    eng::Ref<eng::Grid> _GirdParent;
    eng::Ref<eng::Node> _ParentPosi;
    /// Map pictures, matched by name ("Playground").
    std::vector<eng::SpriteRef> _ImgMap;
    /// Vehicle list and its detail area: pictures by name, name, buy buttons (coins, videos),
    /// price and videos-needed labels, preview.
    eng::Ref<eng::Grid> _GridParentVehicle;
    std::vector<eng::SpriteRef> _SpriteVehicle;
    eng::Ref<eng::Label> _TxtNameVehicleInShop;
    eng::Ref<eng::MessageButton> _BtnBuyCoinVehicleShop;
    eng::Ref<eng::MessageButton> _BtnBuyAdsVehicleShop;
    eng::Ref<eng::Label> _TxtCoinBuyVehicle;
    eng::Ref<eng::Label> _TxtWatchVideoBuyVehicle;
    eng::Ref<eng::Image> _SpriteShowInShopVehicle;
    /// Prop list and its detail area, as for vehicles.
    eng::Ref<eng::Grid> _ParentProps;
    std::vector<eng::SpriteRef> _ListSpritePropShop;
    eng::Ref<eng::Label> _TxtNameProp;
    eng::Ref<eng::MessageButton> _BtnBuyCoinPropShop;
    eng::Ref<eng::MessageButton> _BtnBuyAdsPropShop;
    eng::Ref<eng::Label> _TxtCoinBuyProp;
    eng::Ref<eng::Label> _TxtWatchVideoBuyProp;
    eng::Ref<eng::Image> _SpriteShowInShopProp;
    /// Skin list and its detail area, as for vehicles.
    eng::Ref<eng::Grid> _GirdParentStickShop;
    std::vector<eng::SpriteRef> _ListSpriteStickShop;
    eng::Ref<eng::Image> _SpriteShowInShop;
    eng::Ref<eng::Label> _TxtNameStickInShop;
    eng::Ref<eng::MessageButton> _BtnBuyCoin;
    eng::Ref<eng::MessageButton> _BtnBuyAds;
    eng::Ref<eng::Label> _TxtCoinBuy;
    eng::Ref<eng::Label> _TxtWatchVideoBuy;
    /// The suggested-map offer: panel, map picture and name, and the map it would start.
    eng::Ref<eng::Node> _PnlSuggestMap;
    eng::Ref<eng::Image> _ImgMapSuggest;
    eng::Ref<eng::Label> _TxtNameMapSuggest;
    eng::Ref<Map> ThisMapSuggest;

    /// Show the first locked vehicle, skin or prop (catalogue order) in its detail area;
    /// nothing when every item is unlocked.
    void CheckShowNextBuyVehicle();
    void CheckShowNextBuyStick();
    void CheckShowNextBuyProp();
    /// Offers a random locked map (never the last one of the catalogue).
    void SetSuggestMap();
    /// The offer's buttons: try the map after a video, or close the offer.
    void PlayNowSuggest();
    void Later();

    void Awake() override;
    void OnDestroy() override;

  private:
    struct DetailArea {
        eng::Label* name;
        eng::MessageButton* buyCoin;
        eng::MessageButton* buyAds;
        eng::Label* coin;
        eng::Label* videos;
        eng::Image* preview;
        const std::vector<eng::SpriteRef>* pictures;
    };
    /// Shows the first ID of `first`..`first + count - 1` missing from `unlocked`.
    static void ShowFirstLocked(const DetailArea& area, const eng::Json& catalogue,
                                const char* nameKey, int first, const std::vector<int>& unlocked);
};
