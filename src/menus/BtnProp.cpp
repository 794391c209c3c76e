/*
 * Adapts the prop list to the shared ShopItem logic. SetBtnProp stores the path from which
 * PropTemplate builds the prop on demand; Click places it if unlocked and shows the details either
 * way. The overrides at the end connect the base class to the prop records in the profile.
 */
#include "menus/BtnProp.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Label.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"
#include "run/Prop.h"

void BtnProp::SetBtnProp(int id, const eng::SpriteRef& picture, const std::string& name,
                         int costcoin, int costWatchVideo) {
    SetUp(id, picture, name, costcoin, costWatchVideo, false);
    propPath_ = "Props/" + name;
    // Forgets the previous prop, so the next PropTemplate call uses the new path.
    _PropPrefabs = nullptr;
}

Prop* BtnProp::PropTemplate() {
    return ShopTemplateOnce(_PropPrefabs, propPath_);
}

std::string BtnProp::ItemName() const {
    return _TxtName ? _TxtName->text : std::string();
}

void BtnProp::Click() {
    if (IsUnlocked()) {
        Prop* prop = PropTemplate();
        // Entry 0 may lack a template without a log line; the null prop is still passed on.
        if (!prop && Id != 0) eng::log::Info("null Props");
        if (GamePlayCTL::_instance) GamePlayCTL::_instance->_CrePop(prop);
    }
    ShowInDetail();
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
}

void BtnProp::ShowInDetail() {
    if (LevelCTL::_instance)
        LevelCTL::_instance->SetBuy(this, _CostCoin, _CostWatchVideo, _Sprite, ItemName());
}

// Without a profile reads give an empty list or 0, and writes are dropped.
std::vector<int> BtnProp::UnlockList() const {
    return Func::_instance ? Func::_instance->PropUnLock() : std::vector<int>{};
}
void BtnProp::UnlockList(const std::vector<int>& ids) const {
    if (Func::_instance) Func::_instance->PropUnLock(ids);
}
int BtnProp::StoredVideos() const {
    return Func::_instance ? Func::_instance->GetWatchVideoPropShop(Id) : 0;
}
void BtnProp::StoredVideos(int count) const {
    if (Func::_instance) Func::_instance->SetWatchVideoPropShop(Id, count);
}
