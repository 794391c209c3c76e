// ShopItem: what the prop, skin and vehicle entries of the shop panels share. One entry shows
// one catalogue item (picture, name, price, lock) and carries its actions: press it (place,
// select), buy it with coins, or unlock it after a number of rewarded videos. Each entry class
// keeps its fields under its own names and says which list and profile keys it uses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Assets.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

/// The template at a resource path, or nullptr when there is no such file yet (content still to
/// come is no error: the shop logs the name as a plain line and carries on).
eng::Node* ShopTemplate(const std::string& resourcePath);

/// `slot`, built from the template at `path` the first time it is asked for. The path is tried
/// once: a missing template is not looked for again on every press.
template <typename T>
T* ShopTemplateOnce(eng::Ref<T>& slot, std::string& path) {
    if (!slot && !path.empty()) {
        if (eng::Node* t = ShopTemplate(path)) slot = t->GetComponent<T>();
        path.clear();
    }
    return slot.get();
}

class ShopItem : public eng::Component {
  public:
    /// Coin price (kept while the item is locked; skins keep it always).
    int _CostCoin = 0;
    /// Rewarded videos still needed; 0 means the item cannot be unlocked by videos.
    int _CostWatchVideo = 0;
    /// Lock icon, shown while the item is locked.
    eng::Ref<eng::Node> _Lock;
    /// Price label.
    eng::Ref<eng::Label> _TxtCost;

    /// The detail area's coin button: buys the item when the balance covers the price.
    void BuyCoins();
    /// The detail area's videos button: one rewarded video closer to the unlock.
    void BuyWatchAds();
    /// Stores the item as unlocked and presses it.
    void UnLockClick();

    /// Whether the profile's unlock list holds this item now.
    bool IsUnlocked() const;
    virtual int ItemId() const = 0;
    /// The item's name as shown.
    virtual std::string ItemName() const = 0;
    /// Presses the entry as the player does (place, select, or only show it when locked).
    virtual void Press() = 0;

  protected:
    /// The common set-up: ID, picture, name, price, lock and video counter.
    void SetUp(int id, const eng::SpriteRef& picture, const std::string& name, int costcoin,
               int costWatchVideo, bool keepCostAlways);
    /// Plain white picture, lock hidden.
    void ShowUnlocked();
    /// Shows this entry in its panel's detail area.
    virtual void ShowInDetail() = 0;
    virtual void SetId(int id) = 0;
    virtual eng::Label* NameLabel() const = 0;
    virtual eng::Image* Picture() const = 0;
    virtual eng::SpriteRef& KeptPicture() = 0;
    virtual std::vector<int> UnlockList() const = 0;
    virtual void UnlockList(const std::vector<int>& ids) const = 0;
    virtual int StoredVideos() const = 0;
    virtual void StoredVideos(int count) const = 0;
};
