// BtnProp: one entry of the prop shop. Pressed while unlocked it puts its prop on the place
// being furnished; locked, it only shows itself in the detail area.
#pragma once

#include "menus/ShopItem.h"

class Prop;

class BtnProp : public ShopItem {
  public:
    int Id = 0;
    eng::Ref<eng::Label> _TxtName;
    eng::Ref<eng::Image> _ImgProp;
    /// The prop placed when the entry is pressed ("Props/" + name); built when first placed
    /// (PropTemplate): the list shows pictures only.
    eng::Ref<Prop> _PropPrefabs;
    eng::SpriteRef _Sprite;

    void SetBtnProp(int id, const eng::SpriteRef& picture, const std::string& name, int costcoin,
                    int costWatchVideo);
    void Click();
    void HideLock() { ShowUnlocked(); }
    /// `_PropPrefabs`, built now if it was not; nullptr when the prop has no template.
    Prop* PropTemplate();

    int ItemId() const override { return Id; }
    std::string ItemName() const override;
    void Press() override { Click(); }

  protected:
    std::string propPath_;

    void ShowInDetail() override;
    void SetId(int id) override { Id = id; }
    eng::Label* NameLabel() const override { return _TxtName.get(); }
    eng::Image* Picture() const override { return _ImgProp.get(); }
    eng::SpriteRef& KeptPicture() override { return _Sprite; }
    std::vector<int> UnlockList() const override;
    void UnlockList(const std::vector<int>& ids) const override;
    int StoredVideos() const override;
    void StoredVideos(int count) const override;
};
