/*
 * Fills one entry of the daily gift panel, passes a tap on today's entry to LevelCTL, and pays the
 * gift out. SetDaily stores the gift in the entry's fields and draws it; GetGiftDaily and Reveal
 * later work from those fields, so SetDaily has to run first. Coins go through MainMenuCTL, while
 * items are unlocked by LevelCTL under their catalogue ID and then uncovered by the Reveal
 * routine. Scene references are checked before use, so an entry may lack some of its pictures or
 * labels.
 */
#include "progression/DailyBonus.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "menus/GameLanguage.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"

namespace {
// Without a profile this gives 0, which matches no entry set up for days 1 to 7.
int DailyCount() {
    return Func::_instance ? Func::_instance->DailyCount() : 0;
}

void Show(eng::Component* c, bool shown) {
    if (c) c->node()->SetActive(shown);
}

template <typename T>
void EnableOn(eng::Node* n, bool enabled) {
    if (T* t = n ? n->GetComponent<T>() : nullptr) t->SetEnabled(enabled);
}
}  // namespace

// The gift picture is itself a child of that parent, so the cover must stand before it in the
// scene; otherwise Child(0) would be the picture's own node.
eng::Node* DailyBonus::HiddenGiftCover() const {
    eng::Node* parent = _ImgGiftKhac ? _ImgGiftKhac->node()->Parent() : nullptr;
    return parent && parent->ChildCount() > 0 ? parent->Child(0) : nullptr;
}

void DailyBonus::SetDaily(int id, DailyType type, int coin, int idgift, const std::string& nameGift,
                          eng::SpriteRef spriteGift) {
    CoinGet = coin;
    ID = id;
    _type = type;
    IdGift = idgift;
    int today = DailyCount();
    if (today == ID && _TweenAlPhaIfDaily) _TweenAlPhaIfDaily->SetEnabled(true);
    if (type != DailyType::Coin) {
        Show(_ImgCoin.get(), false);
        Show(_ImgGiftKhac.get(), true);
        // Only this placeholder name is shown in advance; any other item name leaves the caption
        // alone until Reveal writes it.
        if (nameGift == "Random ?" && _TxtNameGift)
            _TxtNameGift->text = GameLanguage::getText("Random") + " ?";
        _nameGift = nameGift;
        SpriteGiftKhac = spriteGift;
        // On day 7 the gift keeps the scene's look until it is received.
        if (today != 7 && _ImgGiftKhac) {
            _ImgGiftKhac->sprite = spriteGift;
            _ImgGiftKhac->SetNativeSize();
            eng::Node* parent = _ImgGiftKhac->node()->Parent();
            if (parent) parent->SetLocalScale({1.5f, 1.5f, 1});
            if (eng::Node* cover = HiddenGiftCover()) {
                cover->SetActive(true);
                EnableOn<eng::TweenScale>(_ImgGiftKhac->node(), true);
            }
        }
    } else {
        Show(_ImgCoin.get(), true);
        Show(_ImgGiftKhac.get(), false);
        // With 50 coins on day 3, the caption is the word for "Coin" after 50 if today is day 3,
        // and the word for "Day" before 3 otherwise.
        if (_TxtNameGift)
            _TxtNameGift->text = today == ID
                                     ? std::to_string(CoinGet) + " " + GameLanguage::getText("Coin")
                                     : GameLanguage::getText("Day") + " " + std::to_string(ID);
    }
}

void DailyBonus::GetDaily() {
    if (ID == DailyCount() && LevelCTL::_instance) LevelCTL::_instance->Recieve();
}

void DailyBonus::GetGiftDaily(bool x2) {
    LevelCTL* shop = LevelCTL::_instance;
    if (_type == DailyType::Coin) {
        // A payout is passed to SetCoin as a negative amount: 50 coins with x2 become
        // SetCoin(-100, ...), while ShowPnlCoin gets the positive 100.
        int amount = x2 ? CoinGet * 2 : CoinGet;
        if (MainMenuCTL* menu = MainMenuCTL::_instance) {
            menu->SetCoin(-amount, 4.5f);
            menu->ShowPnlCoin(amount);
        }
        if (shop) {
            shop->PlayParticleEffectCoin();
            shop->DelayUnactiveDaily(2);
        }
        return;
    }
    // x2 has no effect from here on, since an item is unlocked once by its ID.
    if (shop) {
        switch (_type) {
            case DailyType::Map:
                shop->UnLockMapWithID(IdGift);
                break;
            case DailyType::Prop:
                shop->UnLockPropWithID(IdGift);
                break;
            case DailyType::Vehicle:
                shop->UnLockVehicleWithID(IdGift);
                break;
            case DailyType::StickMan:
                shop->UnLockStickShopWithID(IdGift);
                break;
            default:
                break;
        }
    }
    StartRoutine(Reveal());
    if (shop) shop->DelayUnactiveDaily(3);
}

eng::Routine DailyBonus::Reveal() {
    eng::Node* cover = HiddenGiftCover();
    eng::Node* gift = _ImgGiftKhac ? _ImgGiftKhac->node() : nullptr;
    if (cover) EnableOn<eng::TweenRotation>(gift, true);
    co_await eng::WaitRealSeconds(0.3f);
    // Both nodes are looked up again because the scene may have changed during the wait.
    cover = HiddenGiftCover();
    gift = _ImgGiftKhac ? _ImgGiftKhac->node() : nullptr;
    if (cover && gift) {
        cover->SetActive(false);
        EnableOn<eng::TweenScale>(gift, false);
        gift->SetLocalScale({0.65f, 0.65f, 1});
        EnableOn<eng::TweenRotation>(gift, false);
        // The rotation tween can stop at any angle, so the picture is set upright by hand.
        gift->SetLocalEulerAngles({0, 0, 0});
    }
    if (!gift) co_return;
    gift->SetActive(true);
    gift->SetLocalScale({0.65f, 0.65f, 1});
    if (_TxtNameGift) _TxtNameGift->text = _nameGift;
    _ImgGiftKhac->sprite = SpriteGiftKhac;
    _ImgGiftKhac->SetNativeSize();
    // Without a matching picture the gift is revealed by its name alone.
    _ImgGiftKhac->SetEnabled(SpriteGiftKhac != nullptr);
}
