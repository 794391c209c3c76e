// BtnStickMan: one entry of the skin shop. Pressed while unlocked it becomes the profile's
// skin, the character is rebuilt in it and the panel closes.
#pragma once

#include "menus/ShopItem.h"

class BtnStickMan : public ShopItem {
  public:
    int ID = 1;
    eng::Ref<eng::Label> _NameStick;
    eng::Ref<eng::Image> _SpriteStick;
    eng::SpriteRef _sprite;

    void SetStick(int id, const std::string& nameStick, const eng::SpriteRef& picture, int costcoin,
                  int costWatchVideo);
    void SetClick();
    void HideUnLock() { ShowUnlocked(); }

    int ItemId() const override { return ID; }
    std::string ItemName() const override;
    void Press() override { SetClick(); }

  protected:
    void ShowInDetail() override;
    void SetId(int id) override { ID = id; }
    eng::Label* NameLabel() const override { return _NameStick.get(); }
    eng::Image* Picture() const override { return _SpriteStick.get(); }
    eng::SpriteRef& KeptPicture() override { return _sprite; }
    std::vector<int> UnlockList() const override;
    void UnlockList(const std::vector<int>& ids) const override;
    int StoredVideos() const override;
    void StoredVideos(int count) const override;
};
