// BtnVehicle: one entry of the vehicle shop. Pressed while unlocked it selects the vehicle for
// the run (entry 0 is running without one).
#pragma once

#include "menus/ShopItem.h"

class BtnVehicle : public ShopItem {
  public:
    int ID = 0;
    /// Pose-set name of the vehicle ("None" for entry 0).
    std::string nameVehicle;
    eng::Ref<eng::Label> _TxtNameVehicle;
    eng::Ref<eng::Image> _ImgVehicle;
    eng::SpriteRef _Sprite;

    void SetBtnVehicle(int id, const eng::SpriteRef& picture, const std::string& name, int costcoin,
                       int costWatchVideo);
    void SetPoseString();
    void HideLock() { ShowUnlocked(); }

    int ItemId() const override { return ID; }
    std::string ItemName() const override { return nameVehicle; }
    void Press() override { SetPoseString(); }

  protected:
    void ShowInDetail() override;
    void SetId(int id) override { ID = id; }
    eng::Label* NameLabel() const override { return _TxtNameVehicle.get(); }
    eng::Image* Picture() const override { return _ImgVehicle.get(); }
    eng::SpriteRef& KeptPicture() override { return _Sprite; }
    std::vector<int> UnlockList() const override;
    void UnlockList(const std::vector<int>& ids) const override;
    int StoredVideos() const override;
    void StoredVideos(int count) const override;
};
