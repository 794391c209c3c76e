/*
 * Adapts the skin list to the shared ShopItem logic. SetClick stores the chosen skin in the
 * profile, has the run rebuild the character, then shows the details; a locked entry gets only the
 * details. The overrides at the end map the base class's unlock list and video count to the skin
 * records.
 */
#include "menus/BtnStickMan.h"

#include "engine/ui/Label.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"

void BtnStickMan::SetStick(int id, const std::string& nameStick, const eng::SpriteRef& picture,
                           int costcoin, int costWatchVideo) {
    SetUp(id, picture, nameStick, costcoin, costWatchVideo, true);
    // Filling the list also puts the skin in use into the detail area, without a press.
    if (Func::_instance && int(Func::_instance->StickManCurrent()) == ID) ShowInDetail();
}

std::string BtnStickMan::ItemName() const {
    return _NameStick ? _NameStick->text : std::string();
}

void BtnStickMan::SetClick() {
    if (IsUnlocked()) {
        // Must precede InstantiateStick, which is given no ID and depends on the profile already
        // naming the new skin.
        if (Func::_instance) Func::_instance->StickManCurrent(float(ID));
        if (GamePlayCTL* run = GamePlayCTL::_instance) {
            run->InstantiateStick();
            run->ShowStickShop();
        }
    }
    ShowInDetail();
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
}

void BtnStickMan::ShowInDetail() {
    if (LevelCTL::_instance)
        LevelCTL::_instance->SetBuy(this, _CostCoin, _CostWatchVideo, _sprite, ItemName());
}

std::vector<int> BtnStickMan::UnlockList() const {
    return Func::_instance ? Func::_instance->StickUnLock() : std::vector<int>{};
}
void BtnStickMan::UnlockList(const std::vector<int>& ids) const {
    if (Func::_instance) Func::_instance->StickUnLock(ids);
}
int BtnStickMan::StoredVideos() const {
    return Func::_instance ? Func::_instance->GetWatchVideoStickShop(ID) : 0;
}
void BtnStickMan::StoredVideos(int count) const {
    if (Func::_instance) Func::_instance->SetWatchVideoStickShop(ID, count);
}
