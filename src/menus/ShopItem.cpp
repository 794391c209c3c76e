#include "menus/ShopItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"

namespace {
// A locked item shows as a dark silhouette.
constexpr eng::Color kLockedTint{0, 0, 0, 80 / 255.0f};
constexpr eng::Color kPlain{1, 1, 1, 1};
}  // namespace

eng::Node* ShopTemplate(const std::string& resourcePath) {
    if (eng::resources::FindFile(resourcePath).empty()) return nullptr;
    return eng::resources::LoadTemplate(resourcePath);
}

bool ShopItem::IsUnlocked() const {
    std::vector<int> ids = UnlockList();
    return std::find(ids.begin(), ids.end(), ItemId()) != ids.end();
}

void ShopItem::SetUp(int id, const eng::SpriteRef& picture, const std::string& name, int costcoin,
                     int costWatchVideo, bool keepCostAlways) {
    SetId(id);
    KeptPicture() = picture;
    if (eng::Image* img = Picture()) {
        img->sprite = picture;
        if (picture) img->SetNativeSize();
    }
    if (eng::Label* l = NameLabel()) l->text = name;
    if (_TxtCost) _TxtCost->text = std::to_string(costcoin);
    if (keepCostAlways) _CostCoin = costcoin;
    if (IsUnlocked()) {
        ShowUnlocked();
        return;
    }
    _CostCoin = costcoin;
    // The first time a locked item is shown its counter starts at the catalogue's count; the
    // stored counter rules from then on, across restarts.
    if (costWatchVideo != 0 && StoredVideos() == 0) StoredVideos(costWatchVideo);
    _CostWatchVideo = StoredVideos();
    if (_Lock) _Lock->SetActive(true);
    if (eng::Image* img = Picture()) img->color = kLockedTint;
}

void ShopItem::ShowUnlocked() {
    if (_Lock) _Lock->SetActive(false);
    if (eng::Image* img = Picture()) img->color = kPlain;
}

void ShopItem::UnLockClick() {
    std::vector<int> ids = UnlockList();
    if (_Lock) _Lock->SetActive(false);
    ids.push_back(ItemId());
    UnlockList(ids);
    if (eng::Image* img = Picture()) img->color = kPlain;
    Press();
}

void ShopItem::BuyCoins() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!Func::_instance || !menu) return;
    // The buttons may still aim at an item the daily gift unlocked meanwhile: owned, it is
    // selected, never paid for again.
    if (IsUnlocked()) {
        ShowUnlocked();
        Press();
        return;
    }
    if (Func::_instance->Coin() < float(_CostCoin)) return;
    menu->SetCoin(_CostCoin, 0);
    UnLockClick();
    ShowInDetail();
    menu->ClickButton();
}

void ShopItem::BuyWatchAds() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    if (IsUnlocked()) {
        ShowUnlocked();
        Press();
        return;
    }
    eng::Ref<ShopItem> self = this;
    menu->RewardAds(
        [self] {
            if (!self) return;
            // Unlocked elsewhere while the video played: nothing left to count down.
            if (self->IsUnlocked()) {
                self->ShowUnlocked();
                self->Press();
                return;
            }
            self->_CostWatchVideo -= 1;
            self->StoredVideos(self->_CostWatchVideo);
            if (self->_CostWatchVideo <= 0) self->UnLockClick();
            self->ShowInDetail();
        },
        nullptr);
    menu->ClickButton();
}
