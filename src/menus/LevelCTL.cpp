/*
 * Turns the catalogue held by Func into shop entries and keeps the profile, those entries and the
 * detail areas in step. Start copies a template for each item, fills it and lays out its grid, so
 * Func must be ready by then. The SetBuy overloads all go through ShowInArea, which aims the buy
 * buttons at the chosen entry. Unlocking stores the ID in the profile first and updates the list
 * entry second. The suggested map travels from SetSuggestMap to PlayNowSuggest in ThisMapSuggest,
 * which may be null.
 */
#include "menus/LevelCTL.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageButton.h"
#include "engine/ui/ScrollView.h"
#include "hazards/Map.h"
#include "menus/BtnLevel.h"
#include "menus/BtnProp.h"
#include "menus/BtnStickMan.h"
#include "menus/BtnVehicle.h"
#include "menus/GameLanguage.h"
#include "menus/MainMenuCTL.h"
#include "menus/ShopItem.h"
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
    // Empty places in the picture list are skipped. A name without a picture gives null, which the
    // callers pass on as the entry's sprite.
    for (const eng::SpriteRef& p : pictures)
        if (p && p->Name() == name) return p;
    return nullptr;
}
}  // namespace

void LevelCTL::Awake() {
    _instance = this;
}

void LevelCTL::Start() {
    // Func has read the profile and the catalogue in its Awake.
    BuildMaps();
    BuildProps();
    BuildSticks();
    BuildVehicles();
    // The daily gift comes last: it decides whether its panel or the main menu shows first.
    CreateDaily();
}

void LevelCTL::OnDestroy() {
    // Cleared only while it still points here, so that destroying an old controller cannot wipe
    // out a newer one that has already run Awake.
    if (_instance == this) _instance = nullptr;
}

// Splits at colons and parses at most two pieces. "3.5:-2" gives (3.5, -2, 0), "7" gives (7, 0, 0)
// because the loop ends at the missing colon, and in "1:2:3" the 3 is never looked at.
eng::Vec3 LevelCTL::ConvertStringToVecTor3(const std::string& stri) {
    float xy[2] = {0, 0};
    size_t from = 0;
    for (int i = 0; i < 2; ++i) {
        size_t colon = stri.find(':', from);
        std::string piece =
            stri.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        const char* b = piece.data();
        const char* e = b + piece.size();
        if (b != e && *b == '+') ++b;  // from_chars takes no plus sign
        auto r = std::from_chars(b, e, xy[i]);
        // The whole piece has to be a number. "12px" parses as 12 but stops before the end, so the
        // 12 already written to xy[i] must be set back to 0.
        if (r.ec != std::errc() || r.ptr != e) {
            eng::log::Info(eng::Str("shop: bad position text \"", stri, "\""));
            xy[i] = 0;
        }
        if (colon == std::string::npos) break;
        // At most the length of the text, which substr still accepts: "4:" yields an empty second
        // piece, which is logged and reads 0.
        from = colon + 1;
    }
    return {xy[0], xy[1], 0};
}

// [SECTION] building the lists

namespace {
// Instantiates the template's node under the parent's node and returns the component found on the
// copy. The result is null when the template or the parent is absent, or when the copy has no such
// component, so each builder checks it before use.
template <typename T>
T* Copy(const eng::Ref<T>& templ, eng::Component* parent) {
    if (!templ || !parent) return nullptr;
    eng::Node* copy = eng::Engine::Get().Instantiate(templ->node(), parent->node());
    return copy->GetComponent<T>();
}

void Relayout(eng::Grid* grid) {
    if (!grid) return;
    // Re-enabled so that it lays out the entries it has just been given.
    grid->SetEnabled(false);
    grid->SetEnabled(true);
    grid->Reposition();
}
}  // namespace

void LevelCTL::BuildMaps() {
    Func* f = Func::_instance;
    // Emptied before the checks, so a build that gives up leaves no entries from an earlier one.
    _AllLevels.clear();
    if (!f || !_btnLevelPrefabs || !_GirdParent) {
        eng::log::Error("shop: the map list lacks its entry template, its grid or the profile");
        return;
    }
    for (int i = 0; i < f->_AllMapCount(); ++i) {
        BtnLevel* btn = Copy(_btnLevelPrefabs, _GirdParent.get());
        if (!btn) continue;
        // Map IDs start at 1: loop index 0 makes "Map1" and reads catalogue entry 1. Skins count
        // the same way, while props and vehicles start at 0.
        int id = i + 1;
        const eng::Json* entry = f->NodeMap(id);
        if (!entry) eng::log::Info(eng::Str(id));
        std::string name = Func::EntryText(entry, "LevelName");
        int coin = Func::EntryInt(entry, "Coin");
        ConvertStringToVecTor3(Func::EntryText(entry, "Posi"));
        btn->node()->SetName("Map" + std::to_string(id));
        // The level name doubles as the key of the picture, so renaming a map in the catalogue
        // also means renaming its sprite.
        btn->SetLevel(id, name, coin, FindPicture(_ImgMap, name));
        _AllLevels.push_back(btn);
    }
    Relayout(_GirdParent.get());
    // Markers place the entries when the scene gives one per map; the grid's places stay
    // otherwise.
    for (size_t i = 0; i < _AllLevels.size(); ++i) {
        // Runs after Relayout, which would otherwise move the entries back to the grid's places.
        // With five entries and three markers, the first three are moved, the fourth is logged and
        // ends the loop, and the last two stay where the grid put them.
        if (!_ParentPosi) break;
        if (i >= _ParentPosi->ChildCount()) {
            eng::log::Info(eng::Str("shop: no place marker for map entry ", i + 1));
            break;
        }
        _AllLevels[i]->node()->SetPosition(_ParentPosi->Child(i)->Position());
    }
    // The keys and the controller start on the first map when the list shows.
    eng::Node* root = node();
    while (root->Parent()) root = root->Parent();
    if (auto* focus = root->GetComponentInChildren<eng::FocusNavigator>(true))
        if (!_AllLevels.empty()) focus->preferred.push_back(_AllLevels.front()->node());
}

void LevelCTL::BuildProps() {
    Func* f = Func::_instance;
    if (!f || !_BtnPropPrefabs || !_ParentProps) {
        eng::log::Error("shop: the prop list lacks its entry template, its grid or the profile");
        return;
    }
    // The length of the list, not a catalogue count, decides how many props are built. Each copy
    // goes into its own slot, so the index equals the prop ID. A failed copy leaves a null slot,
    // and the later loops over this list have to allow for that.
    for (size_t i = 0; i < _AllBtnProps.size(); ++i) {
        BtnProp* btn = Copy(_BtnPropPrefabs, _ParentProps.get());
        _AllBtnProps[i] = btn;
        if (!btn) continue;
        int id = int(i);
        const eng::Json* entry = f->NodeProp(id);
        std::string name = Func::EntryText(entry, "Name");
        ConvertStringToVecTor3(Func::EntryText(entry, "PosiInShop"));
        btn->node()->SetName("Prop" + std::to_string(id));
        btn->SetBtnProp(id, FindPicture(_ListSpritePropShop, name), name,
                        Func::EntryInt(entry, "Coin"), Func::EntryInt(entry, "Ads"));
    }
    Relayout(_ParentProps.get());
    StartRoutine(ResetPosiScrollLater());
}

void LevelCTL::BuildSticks() {
    Func* f = Func::_instance;
    if (!f || !_BtnStickManPrefabs || !_GirdParentStickShop) {
        eng::log::Error("shop: the skin list lacks its entry template, its grid or the profile");
        return;
    }
    for (int i = 0; i < f->_AllStickShopCount(); ++i) {
        BtnStickMan* btn = Copy(_BtnStickManPrefabs, _GirdParentStickShop.get());
        if (!btn) continue;
        // The ID, not the loop index, is what the catalogue lookup, the node name and the entry
        // itself use; the first skin is 1.
        int id = i + 1;
        const eng::Json* entry = f->NodeStickShop(id);
        if (!entry) eng::log::Info(eng::Str(id));
        std::string name = Func::EntryText(entry, "NameDoll");
        btn->node()->SetName("Stick" + std::to_string(id));
        btn->SetStick(id, name, FindPicture(_ListSpriteStickShop, name),
                      Func::EntryInt(entry, "Coin"), Func::EntryInt(entry, "Ads"));
        _AllBtnStick.push_back(btn);
    }
    Relayout(_GirdParentStickShop.get());
}

void LevelCTL::BuildVehicles() {
    Func* f = Func::_instance;
    _AllBtnVehicle.clear();
    if (!f || !_BtnVehiclePrefabs || !_GridParentVehicle) {
        eng::log::Error("shop: the vehicle list lacks its entry template, its grid or the profile");
        return;
    }
    for (int i = 0; i < f->_AllVehicleCount(); ++i) {
        BtnVehicle* btn = Copy(_BtnVehiclePrefabs, _GridParentVehicle.get());
        if (!btn) continue;
        // Vehicles use the loop index itself as their ID, so 0 is a valid vehicle and must not be
        // read as "none".
        const eng::Json* entry = f->NodeVehicleShop(i);
        if (!entry) eng::log::Info(eng::Str(i));
        std::string name = Func::EntryText(entry, "NameVehicle");
        ConvertStringToVecTor3(Func::EntryText(entry, "PosiInShop"));
        btn->node()->SetName("Vehicle" + std::to_string(i));
        btn->SetBtnVehicle(i, FindPicture(_SpriteVehicle, name), name,
                           Func::EntryInt(entry, "Coin"), Func::EntryInt(entry, "Ads"));
        _AllBtnVehicle.push_back(btn);
    }
    Relayout(_GridParentVehicle.get());
    StartRoutine(ResetPosiScrollLater());
}

// Started by both BuildProps and BuildVehicles. Each run resets both lists, so the second merely
// repeats the first.
eng::Routine LevelCTL::ResetPosiScrollLater() {
    co_await eng::WaitSeconds(0.1f);
    ResetPosiScroll();
}

void LevelCTL::ResetPosiScroll() {
    for (eng::Grid* grid : {_GridParentVehicle.get(), _ParentProps.get()}) {
        if (!grid) continue;
        // Looks upwards from the grid's parent for the nearest scroll view. The break leaves only
        // this inner walk, so the other grid still gets its turn.
        for (eng::Node* n = grid->node()->Parent(); n; n = n->Parent())
            if (auto* view = n->GetComponent<eng::ScrollView>()) {
                view->ResetPosition();
                break;
            }
    }
}

// [SECTION] the map list

void LevelCTL::ClickShowLevel(BtnLevel* btnLevel) {
    // The entry being opened is left out of the closing call, so pressing the entry that is
    // already current does not close it from here.
    if (_BtnCurrentLevel && _BtnCurrentLevel.get() != btnLevel) _BtnCurrentLevel->ClickShowMap();
    _BtnCurrentLevel = btnLevel;
}

void LevelCTL::AnimShowBtnLevelMap() {
    // The delay grows with the list index: entry 0 starts at once, entry 3 after 0.15 s. An empty
    // reference still uses up its step.
    for (size_t i = 0; i < _AllLevels.size(); ++i)
        if (_AllLevels[i]) _AllLevels[i]->AnimShowMap(float(i) * 0.05f);
}

// [SECTION] unlocking by ID

namespace {
// Shared by maps, vehicles and skins. `ids` is a copy of the profile's list, extended and handed
// back through `store` before `show` runs, so the profile already holds the item when its entry
// changes. The ID is stored even if no entry carries it, and only the first matching entry is
// updated.
template <typename Btn, typename Show>
void UnlockIn(std::vector<int> ids, int ID,
              const std::function<void(const std::vector<int>&)>& store,
              const std::vector<eng::Ref<Btn>>& list, Show show) {
    ids.push_back(ID);
    store(ids);
    for (const auto& btn : list)
        if (btn && btn->ID == ID) {
            show(btn.get());
            return;
        }
}
}  // namespace

void LevelCTL::UnLockMapWithID(int ID) {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    // The profile's accessors are overloaded: without an argument they read the list, with one
    // they store it. The lambda may hold `f` by reference because UnlockIn calls it before
    // returning.
    UnlockIn(
        f.MapUnLock(), ID, [&f](const std::vector<int>& v) { f.MapUnLock(v); }, _AllLevels,
        [](BtnLevel* b) { b->Unlock(); });
}

void LevelCTL::UnLockVehicleWithID(int ID) {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    UnlockIn(
        f.VehicleUnLock(), ID, [&f](const std::vector<int>& v) { f.VehicleUnLock(v); },
        _AllBtnVehicle, [](BtnVehicle* b) { b->HideLock(); });
}

void LevelCTL::UnLockStickShopWithID(int ID) {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    UnlockIn(
        f.StickUnLock(), ID, [&f](const std::vector<int>& v) { f.StickUnLock(v); }, _AllBtnStick,
        [](BtnStickMan* b) { b->HideUnLock(); });
}

void LevelCTL::UnLockPropWithID(int ID) {
    if (!Func::_instance) return;
    // The same steps as UnlockIn, written out because BtnProp calls its field `Id` while the
    // template reads `ID`.
    std::vector<int> ids = Func::_instance->PropUnLock();
    ids.push_back(ID);
    Func::_instance->PropUnLock(ids);
    // Places of the list may hold no entry.
    for (const auto& btn : _AllBtnProps)
        if (btn && btn->Id == ID) {
            btn->HideLock();
            return;
        }
}

// [SECTION] detail areas

void LevelCTL::CheckShowNextBuyVehicle() {
    // Entries were appended by rising ID, so the first locked one found is the lowest ID still to
    // buy.
    for (const auto& btn : _AllBtnVehicle)
        if (btn && !btn->IsUnlocked()) {
            btn->SetPoseString();
            return;
        }
}

void LevelCTL::CheckShowNextBuyStick() {
    for (const auto& btn : _AllBtnStick)
        if (btn && !btn->IsUnlocked()) {
            btn->SetClick();
            return;
        }
}

void LevelCTL::CheckShowNextBuyProp() {
    for (const auto& btn : _AllBtnProps)
        if (btn && !btn->IsUnlocked()) {
            btn->Click();
            return;
        }
}

// Shared by the three panels. `shown` refers to the panel's own field, so each panel remembers its
// marked entry separately. A null `btn` takes the locked branch and leaves the buy buttons without
// a target.
void LevelCTL::ShowInArea(const DetailArea& area, eng::Ref<ShopItem>& shown, ShopItem* btn,
                          int CoinBuy, int WatchVideoBuy, const eng::SpriteRef& picture,
                          const std::string& name) {
    // The entry shown carries a mark in the list (the next item to buy when a panel opens).
    auto mark = [](ShopItem* item, bool on) {
        if (!item) return;
        // Entries without a "Mark" child are simply left unmarked.
        if (eng::Node* m = item->node()->Find("Mark")) m->SetActive(on);
    };
    // The old mark goes off first, and only if the entry really changes, so showing the same entry
    // again does not switch its mark off and on.
    if (shown.get() != btn) mark(shown.get(), false);
    mark(btn, true);
    shown = btn;
    if (btn && btn->IsUnlocked()) {
        if (area.buyCoin) area.buyCoin->node()->SetActive(false);
        if (area.buyAds) area.buyAds->node()->SetActive(false);
        if (area.preview) area.preview->color = {1, 1, 1, 1};
    } else {
        eng::Node* target = btn ? btn->node() : nullptr;
        if (area.buyCoin) {
            area.buyCoin->target = target;
            area.buyCoin->node()->SetActive(true);
        }
        if (area.buyAds) {
            area.buyAds->target = target;
            // An item that needs 0 videos cannot be had by watching, so its videos button stays
            // hidden. This also brings the button back after an unlocked entry had hidden it.
            area.buyAds->node()->SetActive(WatchVideoBuy != 0);
        }
        if (area.coin) area.coin->text = std::to_string(CoinBuy);
        // Joins the number and the translated word for the key "Times", so 3 videos read as "3 "
        // followed by that word. The word is looked up on each call and so follows a language
        // change the next time a locked entry is shown.
        if (area.videos)
            area.videos->text =
                std::to_string(WatchVideoBuy).append(" ").append(GameLanguage::getText("Times"));
        // A locked item shows as a dark silhouette.
        if (area.preview) area.preview->color = {0, 0, 0, 80 / 255.0f};
    }
    if (area.preview) {
        area.preview->sprite = picture;
        // Without a picture the sprite is cleared but the preview keeps its last size.
        if (picture) area.preview->SetNativeSize();
    }
    if (area.name) area.name->text = name;
}

void LevelCTL::SetBuy(BtnVehicle* btn, int CoinBuy, int WatchVideoBuy,
                      const eng::SpriteRef& picture, const std::string& nameVehicle) {
    // The braces fill DetailArea by position: name, coin button, videos button, price label,
    // videos label, preview. Swapping two members of the same type would still compile, so keep
    // this order in all three overloads.
    ShowInArea({_TxtNameVehicleInShop, _BtnBuyCoinVehicleShop, _BtnBuyAdsVehicleShop,
                _TxtCoinBuyVehicle, _TxtWatchVideoBuyVehicle, _SpriteShowInShopVehicle},
               shownVehicle_, btn, CoinBuy, WatchVideoBuy, picture, nameVehicle);
}

void LevelCTL::SetBuy(BtnProp* btn, int CoinBuy, int WatchVideoBuy, const eng::SpriteRef& picture,
                      const std::string& nameProp) {
    ShowInArea({_TxtNameProp, _BtnBuyCoinPropShop, _BtnBuyAdsPropShop, _TxtCoinBuyProp,
                _TxtWatchVideoBuyProp, _SpriteShowInShopProp},
               shownProp_, btn, CoinBuy, WatchVideoBuy, picture, nameProp);
}

void LevelCTL::SetBuy(BtnStickMan* btn, int CoinBuy, int WatchVideoBuy,
                      const eng::SpriteRef& picture, const std::string& nameStick) {
    ShowInArea({_TxtNameStickInShop, _BtnBuyCoin, _BtnBuyAds, _TxtCoinBuy, _TxtWatchVideoBuy,
                _SpriteShowInShop},
               shownStick_, btn, CoinBuy, WatchVideoBuy, picture, nameStick);
    // Of the three overloads only this one lays out its grid again, after the mark has moved.
    Relayout(_GirdParentStickShop.get());
}

// [SECTION] suggested map

void LevelCTL::SetSuggestMap() {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    std::vector<int> unlocked = f.MapUnLock();
    // The last map of the catalogue is never offered.
    std::vector<int> candidates;
    // IDs run from 1 to the count less one. With five maps and {1, 3} unlocked, the candidates are
    // 2 and 4, and map 5 is not considered.
    for (int id = 1; id < f._AllMapCount(); ++id)
        if (!Contains(unlocked, id)) candidates.push_back(id);
    // Leaves before the panel is shown, so the offer does not open with nothing to offer.
    if (candidates.empty()) return;
    if (_PnlSuggestMap) _PnlSuggestMap->SetActive(true);
    // The random number is a position in `candidates`, not a map ID: position 1 of {2, 4} offers
    // map 4.
    int id = candidates[eng::Engine::Get().random.Range(0, int(candidates.size()))];
    const eng::Json* entry = f.NodeMap(id);
    if (!entry) eng::log::Info(eng::Str(id));
    std::string name = Func::EntryText(entry, "LevelName");
    if (_TxtNameMapSuggest) _TxtNameMapSuggest->text = name;
    if (_ImgMapSuggest) {
        _ImgMapSuggest->sprite = FindPicture(_ImgMap, name);
        if (_ImgMapSuggest->sprite) _ImgMapSuggest->SetNativeSize();
    }
    eng::Node* level = ShopTemplate("Level/" + name);
    // Assigned even when no template is found, so that a map from an earlier offer cannot be
    // started under the new name. PlayNowSuggest refuses a null map.
    ThisMapSuggest = level ? level->GetComponent<Map>() : nullptr;
}

void LevelCTL::PlayNowSuggest() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    // Without a map to build the video would lead into a run with no map: stay on the offer.
    if (!ThisMapSuggest) {
        eng::log::Error("shop: the suggested map has no template; staying on the offer");
        menu->ClickButton();
        return;
    }
    // The reward callback may run after this controller is gone, so it holds a Ref and tests it
    // instead of capturing `this`.
    eng::Ref<LevelCTL> self = this;
    menu->RewardAds(
        [self] {
            if (!self) return;
            if (self->_PnlSuggestMap) self->_PnlSuggestMap->SetActive(false);
            if (MainMenuCTL::_instance) MainMenuCTL::_instance->ShowGamePlay();
            // Tested when the reward arrives, not when the button was pressed, and only after
            // ShowGamePlay has been called. The map built is whatever ThisMapSuggest holds at that
            // moment.
            if (GamePlayCTL::_instance && self->ThisMapSuggest)
                GamePlayCTL::_instance->_CreMap(self->ThisMapSuggest, true);
            BridgeController::HideNative();
        },
        nullptr);
    menu->ClickButton();
}

void LevelCTL::Later() {
    if (_PnlSuggestMap) _PnlSuggestMap->SetActive(false);
    // Declining sets both of the run's suggestion counters back to 0. With no run controller, only
    // the panel is closed.
    if (GamePlayCTL* run = GamePlayCTL::_instance) {
        run->countSuggestEndGame = 0;
        run->countSuggestBackMenu = 0;
    }
}
