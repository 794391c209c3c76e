#include "menus/LevelCTL.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageButton.h"
#include "hazards/Map.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"
#include "services/BridgeController.h"

LevelCTL* LevelCTL::_instance = nullptr;

namespace {
bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// The first picture named `name` exactly (case counts), or none.
eng::SpriteRef FindPicture(const std::vector<eng::SpriteRef>& pictures, const std::string& name) {
    for (const eng::SpriteRef& p : pictures)
        if (p && p->Name() == name) return p;
    return nullptr;
}
}  // namespace

void LevelCTL::Awake() {
    _instance = this;
}

void LevelCTL::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void LevelCTL::ShowFirstLocked(const DetailArea& area, const eng::Json& catalogue,
                               const char* nameKey, int first, const std::vector<int>& unlocked) {
    for (int id = first; id < first + int(catalogue.size()); ++id) {
        if (Contains(unlocked, id)) continue;
        const eng::Json* entry = nullptr;
        for (const eng::Json& e : catalogue)
            if (Func::EntryInt(&e, "ID") == id) entry = &e;
        if (!entry) {
            eng::log::Info(eng::Str(id));
            continue;
        }
        std::string name = Func::EntryText(entry, nameKey);
        int coin = Func::EntryInt(entry, "Coin");
        int ads = Func::EntryInt(entry, "Ads");
        if (area.buyCoin) area.buyCoin->node()->SetActive(true);
        if (area.buyAds) area.buyAds->node()->SetActive(ads != 0);
        if (area.coin) area.coin->text = std::to_string(coin);
        if (area.videos) area.videos->text = std::to_string(ads) + " times";
        if (area.preview) {
            // A locked item shows as a dark silhouette.
            area.preview->color = {0, 0, 0, 80 / 255.0f};
            area.preview->sprite = FindPicture(*area.pictures, name);
            if (area.preview->sprite) area.preview->SetNativeSize();
        }
        if (area.name) area.name->text = name;
        if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
        return;
    }
}

void LevelCTL::CheckShowNextBuyVehicle() {
    if (!Func::_instance) return;
    ShowFirstLocked(
        {_TxtNameVehicleInShop, _BtnBuyCoinVehicleShop, _BtnBuyAdsVehicleShop, _TxtCoinBuyVehicle,
         _TxtWatchVideoBuyVehicle, _SpriteShowInShopVehicle, &_SpriteVehicle},
        Func::_instance->VehicleShop, "NameVehicle", 0, Func::_instance->VehicleUnLock());
}

void LevelCTL::CheckShowNextBuyStick() {
    if (!Func::_instance) return;
    ShowFirstLocked({_TxtNameStickInShop, _BtnBuyCoin, _BtnBuyAds, _TxtCoinBuy, _TxtWatchVideoBuy,
                     _SpriteShowInShop, &_ListSpriteStickShop},
                    Func::_instance->StickManShop, "NameDoll", 1, Func::_instance->StickUnLock());
}

void LevelCTL::CheckShowNextBuyProp() {
    if (!Func::_instance) return;
    ShowFirstLocked({_TxtNameProp, _BtnBuyCoinPropShop, _BtnBuyAdsPropShop, _TxtCoinBuyProp,
                     _TxtWatchVideoBuyProp, _SpriteShowInShopProp, &_ListSpritePropShop},
                    Func::_instance->PropData, "Name", 0, Func::_instance->PropUnLock());
}

void LevelCTL::SetSuggestMap() {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    std::vector<int> unlocked = f.MapUnLock();
    // The last map of the catalogue is never offered.
    std::vector<int> candidates;
    for (int id = 1; id < f._AllMapCount(); ++id)
        if (!Contains(unlocked, id)) candidates.push_back(id);
    if (candidates.empty()) return;
    if (_PnlSuggestMap) _PnlSuggestMap->SetActive(true);
    int id = candidates[eng::Engine::Get().random.Range(0, int(candidates.size()))];
    const eng::Json* entry = f.NodeMap(id);
    if (!entry) eng::log::Info(eng::Str(id));
    std::string name = Func::EntryText(entry, "LevelName");
    if (_TxtNameMapSuggest) _TxtNameMapSuggest->text = name;
    if (_ImgMapSuggest) {
        _ImgMapSuggest->sprite = FindPicture(_ImgMap, name);
        if (_ImgMapSuggest->sprite) _ImgMapSuggest->SetNativeSize();
    }
    eng::Node* level = eng::resources::LoadTemplate("Level/" + name);
    ThisMapSuggest = level ? level->GetComponent<Map>() : nullptr;
}

void LevelCTL::PlayNowSuggest() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    eng::Ref<LevelCTL> self = this;
    menu->RewardAds(
        [self] {
            if (!self) return;
            if (self->_PnlSuggestMap) self->_PnlSuggestMap->SetActive(false);
            if (MainMenuCTL::_instance) MainMenuCTL::_instance->ShowGamePlay();
            if (GamePlayCTL::_instance && self->ThisMapSuggest)
                GamePlayCTL::_instance->_CreMap(self->ThisMapSuggest, true);
            BridgeController::HideNative();
        },
        nullptr);
    menu->ClickButton();
}

void LevelCTL::Later() {
    if (_PnlSuggestMap) _PnlSuggestMap->SetActive(false);
    if (GamePlayCTL* run = GamePlayCTL::_instance) {
        run->countSuggestEndGame = 0;
        run->countSuggestBackMenu = 0;
    }
}
