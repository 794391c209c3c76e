/*
 * Drives one map entry from list display to purchase and launch. SetLevel must run first, because
 * it stores the ID, price and template path that the other methods work from. ClickShowMap opens
 * or closes the entry and tells LevelCTL about it; Click and PlayTest pass through an ad callback
 * into StartMap, which builds the template and hands it to GamePlayCTL. The profile in Func
 * decides what is unlocked and affordable, while the entry itself only mirrors that in its
 * pictures and colours.
 */
#include "menus/BtnLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Assets.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenScale.h"
#include "hazards/Map.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "menus/ShopItem.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"

namespace {
constexpr const char* kUnlockedDot = "sprites/shop/zc";
}

// Without a profile the map counts as locked.
bool BtnLevel::IsUnlocked() const {
    if (!Func::_instance) return false;
    std::vector<int> ids = Func::_instance->MapUnLock();
    return std::find(ids.begin(), ids.end(), ID) != ids.end();
}

// Tests the scale itself, so a button still growing or shrinking already counts as open.
bool BtnLevel::IsOpen() const {
    return _BtnStartMap && _BtnStartMap->node()->LocalScale().x != 0;
}

void BtnLevel::SetLevel(int id, const std::string& nameLevel, int cost,
                        const eng::SpriteRef& picture) {
    ID = id;
    // A map template is thousands of nodes: only looked up here, built when a run needs it.
    levelPath_ = "Level/" + nameLevel;
    // Drops the template of an earlier SetLevel; otherwise ThisMap could return the old map under
    // the new ID.
    _ThisMap = nullptr;
    if (eng::resources::FindFile(levelPath_).empty() || !picture) eng::log::Info(nameLevel);
    if (_TxtNameLevel) _TxtNameLevel->text = nameLevel;
    if (_TxtNameLevel2) _TxtNameLevel2->text = nameLevel;
    if (_TxtCost) _TxtCost->text = std::to_string(cost);
    _Cost = cost;
    if (picture && _ImgMap) {
        _ImgMap->sprite = picture;
        _ImgMap->SetNativeSize();
    }
    // A locked map shows its picture as a black silhouette at about 31% opacity (80 / 255).
    if (IsUnlocked())
        Unlock();
    else if (_ImgMap)
        _ImgMap->color = {0, 0, 0, 80 / 255.0f};
    if (_GridBtnBuy) _GridBtnBuy->Reposition();
    ShowAffordable();
}

void BtnLevel::ShowAffordable() {
    if (!_TxtCost || !_TxtCost->node()->Parent() || !Func::_instance) return;
    // The image to tint is on the price label's parent, not on the label. A balance equal to the
    // price still counts as enough.
    auto* price = _TxtCost->node()->Parent()->GetComponent<eng::Image>();
    if (!price) return;
    bool buyable = Func::_instance->Coin() >= float(_Cost);
    price->color = buyable ? eng::Color{1, 1, 1, 1} : eng::Color{0.55f, 0.58f, 0.62f, 1};
}

// Changes only the look of the entry. Recording the purchase in the profile is BuyUnLock's job,
// which lets SetLevel call this for maps that are already owned.
void BtnLevel::Unlock() {
    if (Lock) Lock->SetActive(false);
    if (_ImgMap) _ImgMap->color = {1, 1, 1, 1};
    if (_SpriteDot) {
        _SpriteDot->sprite = eng::Sprite::Load(kUnlockedDot);
        if (!_SpriteDot->sprite) eng::log::Info(kUnlockedDot);
    }
}

void BtnLevel::ClickShowMap() {
    if (_BtnStartMap && !IsOpen()) {
        _BtnStartMap->PlayForward();
        _BtnStartMap->ResetToBeginning();
        if (_TxtNameLevel2) _TxtNameLevel2->node()->SetActive(false);
        if (LevelCTL::_instance) LevelCTL::_instance->ClickShowLevel(this);
    } else if (_BtnStartMap) {
        _BtnStartMap->PlayReverse();
        _BtnStartMap->ResetToBeginning();
        if (_TxtNameLevel2) _TxtNameLevel2->node()->SetActive(true);
        // Clears the current entry only if it is this one, so closing cannot wipe another entry's
        // selection.
        if (LevelCTL::_instance && LevelCTL::_instance->_BtnCurrentLevel.get() == this)
            LevelCTL::_instance->_BtnCurrentLevel = nullptr;
    }
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
    // Centre the list on this entry, then let the player scroll freely again.
    for (eng::Node* n = node()->Parent(); n; n = n->Parent()) {
        auto* centre = n->GetComponent<eng::CenterOnChild>();
        if (!centre) continue;
        centre->SetEnabled(true);
        // The centring component is handed its direct child, so climb from this entry until the
        // parent is the list node.
        eng::Node* child = node();
        while (child && child->Parent() != n) child = child->Parent();
        if (child) centre->CenterOn(child);
        eng::Ref<eng::CenterOnChild> ref = centre;
        // The reference is a parameter, not a capture: parameters are copied into the coroutine
        // frame, whereas captures would die with this temporary lambda at the first suspension. It
        // is tested again after the wait because the list may be gone by then.
        StartRoutine([](eng::Ref<eng::CenterOnChild> c) -> eng::Routine {
            co_await eng::WaitSeconds(0.1f);
            if (c) c->SetEnabled(false);
        }(ref));
        break;
    }
}

Map* BtnLevel::ThisMap() {
    Map* map = ShopTemplateOnce(_ThisMap, levelPath_);
    if (map) map->ID = ID;
    return map;
}

// The template is checked before the menu switches to gameplay, so a missing one leaves the screen
// as it was. That check also fills `_ThisMap`, which is read below.
bool BtnLevel::StartMap(bool trial) {
    if (!ThisMap()) {
        eng::log::Error(eng::Str("shop: map ", ID, " has no template; staying on the map list"));
        return false;
    }
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return false;
    menu->ShowGamePlay();
    if (GamePlayCTL::_instance) GamePlayCTL::_instance->_CreMap(_ThisMap.get(), trial);
    return true;
}

void BtnLevel::Click() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    menu->ClickButton();
    // Tested before the ad, so a map that cannot start does not show one.
    if (!ThisMap()) {
        StartMap(false);  // logs and stays
        return;
    }
    // The callback may run after this entry is destroyed, so it holds a reference it can test
    // instead of a bare `this`.
    eng::Ref<BtnLevel> self = this;
    menu->InterAds(true, [self] {
        if (self) self->StartMap(false);
    });
}

void BtnLevel::PlayTest() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    // A trial of a map that cannot be built would spend the player's video on nothing.
    if (!ThisMap()) {
        StartMap(true);
        menu->ClickButton();
        return;
    }
    eng::Ref<BtnLevel> self = this;
    menu->RewardAds(
        [self] {
            if (self) self->StartMap(true);
        },
        nullptr);
    menu->ClickButton();
}

void BtnLevel::BuyUnLock() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!Func::_instance || !menu) return;
    // Unlocked meanwhile (the daily gift): show it owned, never charge twice.
    if (IsUnlocked()) {
        Unlock();
        return;
    }
    if (Func::_instance->Coin() < float(_Cost)) return;
    menu->SetCoin(_Cost, 0);
    Unlock();
    std::vector<int> ids = Func::_instance->MapUnLock();
    ids.push_back(ID);
    Func::_instance->MapUnLock(ids);
    // Runs after the payment, since each entry compares its own price with the new balance.
    if (LevelCTL::_instance)
        for (const auto& other : LevelCTL::_instance->_AllLevels)
            if (other) other->ShowAffordable();
    menu->ClickButton();
}

void BtnLevel::AnimShowMap(float delay) {
    ShowAffordable();  // the balance may have changed since the list last showed
    if (!_tweenScale) return;
    // Zero scale is set at once, so the entry stays invisible while `delay` runs.
    _tweenScale->node()->SetLocalScale({0, 0, 0});
    _tweenScale->from = {0, 0, 0};
    _tweenScale->to = {1, 1, 1};
    _tweenScale->duration = 0.1f;
    _tweenScale->delay = delay;
    _tweenScale->PlayForward();
    _tweenScale->ResetToBeginning();
}
