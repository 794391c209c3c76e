// LevelCTL: the shop catalogue controller, once per game scene. It builds the four shop lists
// from the catalogue (maps on the level select screen; props, vehicles and skins in the panels
// over the run view), owns each panel's detail area (preview, name, coin and videos buttons aimed
// at the entry shown), unlocks items by ID, shows the first locked item when a panel opens, and
// runs the suggested-map offer (a random locked map to try after a video). The seven-day daily
// gift lives in LevelCTLDaily.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Assets.h"
#include "progression/DailyType.h"

class BtnLevel;
class BtnProp;
class BtnStickMan;
class BtnVehicle;
class DailyBonus;
class Map;
class ShopItem;
namespace eng {
class Grid;
class Image;
class Label;
class MessageButton;
class ParticleSystem;
}  // namespace eng

class LevelCTL : public eng::Component {
  public:
    static LevelCTL* _instance;

    // [SECTION] fields, in declaration order
    /// Map entry template, the parent of the map entries, and the markers placing entry i at
    /// child i.
    eng::Ref<BtnLevel> _btnLevelPrefabs;
    eng::Ref<eng::Grid> _GirdParent;
    eng::Ref<eng::Node> _ParentPosi;
    /// Map entries in build order.
    std::vector<eng::Ref<BtnLevel>> _AllLevels;
    /// Map pictures, matched by name ("Playground").
    std::vector<eng::SpriteRef> _ImgMap;
    /// The map entry that is open, if any.
    eng::Ref<BtnLevel> _BtnCurrentLevel;
    /// Vehicle list and its detail area: entry template, pictures by name, name, entries, buy
    /// buttons (coins, videos), price and videos-needed labels, preview.
    eng::Ref<eng::Grid> _GridParentVehicle;
    eng::Ref<BtnVehicle> _BtnVehiclePrefabs;
    std::vector<eng::SpriteRef> _SpriteVehicle;
    eng::Ref<eng::Label> _TxtNameVehicleInShop;
    std::vector<eng::Ref<BtnVehicle>> _AllBtnVehicle;
    eng::Ref<eng::MessageButton> _BtnBuyCoinVehicleShop;
    eng::Ref<eng::MessageButton> _BtnBuyAdsVehicleShop;
    eng::Ref<eng::Label> _TxtCoinBuyVehicle;
    eng::Ref<eng::Label> _TxtWatchVideoBuyVehicle;
    eng::Ref<eng::Image> _SpriteShowInShopVehicle;
    /// Prop list and its detail area, as for vehicles; the scene sets the length of
    /// `_AllBtnProps`, the number of props offered.
    eng::Ref<BtnProp> _BtnPropPrefabs;
    std::vector<eng::Ref<BtnProp>> _AllBtnProps;
    eng::Ref<eng::Grid> _ParentProps;
    std::vector<eng::SpriteRef> _ListSpritePropShop;
    eng::Ref<eng::Label> _TxtNameProp;
    eng::Ref<eng::MessageButton> _BtnBuyCoinPropShop;
    eng::Ref<eng::MessageButton> _BtnBuyAdsPropShop;
    eng::Ref<eng::Label> _TxtCoinBuyProp;
    eng::Ref<eng::Label> _TxtWatchVideoBuyProp;
    eng::Ref<eng::Image> _SpriteShowInShopProp;
    /// Skin list and its detail area, as for vehicles.
    eng::Ref<BtnStickMan> _BtnStickManPrefabs;
    eng::Ref<eng::Grid> _GirdParentStickShop;
    std::vector<eng::Ref<BtnStickMan>> _AllBtnStick;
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

    // [SECTION] daily gift fields, in declaration order
    /// The panel's entries, entry i for gift day i + 1, and the coins of each.
    std::vector<eng::Ref<DailyBonus>> _AllDailyBonus;
    std::vector<int> CoinDaiLy;
    eng::Ref<eng::Node> _PnlDaiLyBonus;
    /// Generic gift picture of a hidden item gift, and the shadow under it.
    eng::SpriteRef _SpriteGift;
    eng::Ref<eng::Image> _SpriteShadowGift;
    /// Receive and double buttons, and the grid that lays them out.
    eng::Ref<eng::Node> BtnRecieve;
    eng::Ref<eng::Node> BtnX2Recieve;
    eng::Ref<eng::Grid> _ParentBtnRecieve;
    /// Today's entry.
    eng::Ref<DailyBonus> btnDailyCurrent;
    /// Objects whose tweens play as the panel's entrance.
    std::vector<eng::Ref<eng::Node>> _ListAnimDaily;
    eng::Ref<eng::ParticleSystem> _EffectCoinDaily;

    /// Reads "x:y" as (x, y, 0); further pieces are ignored, a missing or bad number reads 0
    /// (logged).
    static eng::Vec3 ConvertStringToVecTor3(const std::string& stri);
    /// Makes `btnLevel` the open map entry, closing the one open before.
    void ClickShowLevel(BtnLevel* btnLevel);
    /// The map entries pop in one after another, 0.05 s apart.
    void AnimShowBtnLevelMap();
    /// Unlock one item by ID (appended to its list even when already there); no coins change.
    void UnLockMapWithID(int ID);
    void UnLockVehicleWithID(int ID);
    void UnLockPropWithID(int ID);
    void UnLockStickShopWithID(int ID);
    /// Show an entry in its panel's detail area, the buy buttons aimed at it.
    void SetBuy(BtnVehicle* btn, int CoinBuy, int WatchVideoBuy, const eng::SpriteRef& picture,
                const std::string& nameVehicle);
    void SetBuy(BtnProp* btn, int CoinBuy, int WatchVideoBuy, const eng::SpriteRef& picture,
                const std::string& nameProp);
    void SetBuy(BtnStickMan* btn, int CoinBuy, int WatchVideoBuy, const eng::SpriteRef& picture,
                const std::string& nameStick);
    /// Scrolls the vehicle and prop lists back to their start.
    void ResetPosiScroll();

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

    // [SECTION] daily gift
    /// On a new day of the month: advance the gift day, make the calendar when a cycle starts,
    /// set up the panel; then show the panel or the main menu.
    void CreateDaily();
    void PlayAnimDaily();
    /// Grants today's gift, once per panel.
    void Recieve();
    /// Rewarded video, then today's gift doubled.
    void x2Recieve();
    /// Closes the panel without a gift (today's gift is lost).
    void BackDaily();
    /// Closes the panel `time` seconds (game time) later, unless it was left meanwhile.
    void DelayUnactiveDaily(float time);
    void UnactivePnldaily();
    /// Hides the panel and cancels its pending close, leaving the screens as they are (a run
    /// entered while it is up).
    void CloseDaily();
    void PlayParticleEffectCoin();
    /// Number of props the shop offers (the day-7 gift's range of prop IDs).
    int PropShopCount() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    eng::Routine CloseDailyLater(float time);
    eng::Routine PlayAnimDailyLater();
    /// Chooses the day-7 gift for a new calendar: its kind and item.
    void ChooseFinalGift(DailyType& kind, int& item);

    /// Today's gift was granted: further taps until the panel closes do nothing.
    bool dailyReceived_ = false;
    eng::RoutineHandle dailyClose_;

    struct DetailArea {
        eng::Label* name;
        eng::MessageButton* buyCoin;
        eng::MessageButton* buyAds;
        eng::Label* coin;
        eng::Label* videos;
        eng::Image* preview;
    };
    /// `shown` is the entry the area showed before: its mark moves to `btn`.
    static void ShowInArea(const DetailArea& area, eng::Ref<ShopItem>& shown, ShopItem* btn,
                           int CoinBuy, int WatchVideoBuy, const eng::SpriteRef& picture,
                           const std::string& name);
    void BuildMaps();
    void BuildProps();
    void BuildSticks();
    void BuildVehicles();
    eng::Routine ResetPosiScrollLater();

    /// The entry each detail area shows (vehicles, props, skins).
    eng::Ref<ShopItem> shownVehicle_, shownProp_, shownStick_;
};
