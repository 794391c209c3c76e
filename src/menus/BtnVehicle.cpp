/*
 * Adapts the vehicle list to the shared ShopItem logic. SetPoseString hands the ID and pose-set
 * name to the run when the entry is unlocked, and shows the details in any case. The closing
 * overrides read and write the vehicle records of the profile.
 */
#include "menus/BtnVehicle.h"

#include "engine/ui/Label.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"

void BtnVehicle::SetBtnVehicle(int id, const eng::SpriteRef& picture, const std::string& name,
                               int costcoin, int costWatchVideo) {
    // Kept apart from the label, so selection and ItemName work even when no label is set.
    nameVehicle = name;
    SetUp(id, picture, name, costcoin, costWatchVideo, false);
}

void BtnVehicle::SetPoseString() {
    if (IsUnlocked() && GamePlayCTL::_instance)
        GamePlayCTL::_instance->SetPoseWhenSelectNewVehicle(ID, nameVehicle, false, true);
    ShowInDetail();
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
}

void BtnVehicle::ShowInDetail() {
    if (LevelCTL::_instance)
        LevelCTL::_instance->SetBuy(this, _CostCoin, _CostWatchVideo, _Sprite, nameVehicle);
}

std::vector<int> BtnVehicle::UnlockList() const {
    return Func::_instance ? Func::_instance->VehicleUnLock() : std::vector<int>{};
}
void BtnVehicle::UnlockList(const std::vector<int>& ids) const {
    if (Func::_instance) Func::_instance->VehicleUnLock(ids);
}
int BtnVehicle::StoredVideos() const {
    return Func::_instance ? Func::_instance->GetWatchVideoVehicleShop(ID) : 0;
}
void BtnVehicle::StoredVideos(int count) const {
    if (Func::_instance) Func::_instance->SetWatchVideoVehicleShop(ID, count);
}
