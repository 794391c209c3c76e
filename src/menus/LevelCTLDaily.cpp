// LevelCTL's daily gift: the seven-day cycle, its calendar, the panel and its closing.
#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalDate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "progression/DailyBonus.h"

namespace {
// Accepts null, so callers can pass `.get()` of a reference that was never assigned.
void Show(eng::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

/// Items owned, each ID once: unlocking twice stores an ID twice.
int OwnedCount(const std::vector<int>& ids) {
    // Example: {2, 2, 5} counts as 2, so a repeated ID cannot make a category look complete too
    // early.
    return int(std::set<int>(ids.begin(), ids.end()).size());
}

/// The lowest ID of first..last missing from `owned`, or 0 when none is.
int LowestMissing(const std::vector<int>& owned, int first, int last) {
    // Example: owned {0, 1, 1, 3} over 0..4 gives 2. In a range that starts at 0, a result of 0
    // may be a real ID, so callers must rule out a full set beforehand.
    for (int id = first; id <= last; ++id)
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) return id;
    return 0;
}

eng::SpriteRef PictureNamed(const std::vector<eng::SpriteRef>& pictures, const std::string& name) {
    // Matches by exact name and skips null entries. The first match wins, and no match gives null.
    for (const eng::SpriteRef& p : pictures)
        if (p && p->Name() == name) return p;
    return nullptr;
}
}  // namespace

int LevelCTL::PropShopCount() const {
    return int(_AllBtnProps.size());
}

// Draws one of the four categories at random and takes its lowest ID not yet owned. A complete
// category is dropped and the draw repeated, so the loop runs at most four times. When nothing is
// left to unlock, the gift becomes coins with item 0.
void LevelCTL::ChooseFinalGift(DailyType& kind, int& item) {
    Func& f = *Func::_instance;
    std::vector<DailyType> candidates = {DailyType::Map, DailyType::Prop, DailyType::Vehicle,
                                         DailyType::StickMan};
    eng::Random& random = eng::Engine::Get().random;
    while (!candidates.empty()) {
        size_t pick = size_t(random.Range(0, int(candidates.size())));
        DailyType k = candidates[pick];
        std::vector<int> owned;
        int first = 0, count = 0;
        switch (k) {
            case DailyType::Map:
                // Map and stick IDs start at 1, prop and vehicle IDs at 0. `first` carries that
                // difference into the search below.
                owned = f.MapUnLock(), first = 1, count = f._AllMapCount();
                break;
            case DailyType::Prop:
                owned = f.PropUnLock(), first = 0, count = PropShopCount();
                break;
            case DailyType::Vehicle:
                owned = f.VehicleUnLock(), first = 0, count = f._AllVehicleCount();
                break;
            default:
                owned = f.StickUnLock(), first = 1, count = f._AllStickShopCount();
                break;
        }
        // With fewer distinct IDs than `count`, at least one ID of the range must be missing, so
        // LowestMissing finds a real gift. A category with a count of 0 is dropped here too.
        if (OwnedCount(owned) >= count) {
            candidates.erase(candidates.begin() + long(pick));
            continue;
        }
        kind = k;
        item = LowestMissing(owned, first, first + count - 1);
        return;
    }
    kind = DailyType::Coin;
    item = 0;
}

// Moves the gift cycle on when the stored day differs from today's, then fills the panel. A second
// call on the same day changes neither count nor calendar and just lets the main menu show.
void LevelCTL::CreateDaily() {
    Func* fp = Func::_instance;
    if (!fp) return;
    Func& f = *fp;
    int day = eng::platform::Today().day;
    bool panel = false;
    if (day != f.CurrentDay()) {
        panel = true;
        dailyReceived_ = false;
        // The count rises by one per new day seen, however many days were skipped, so a missed day
        // delays the cycle without restarting it.
        f.DailyCount(f.DailyCount() + 1);
        f.CurrentDay(day);
        Show(_PnlDaiLyBonus.get(), true);
        StartRoutine(PlayAnimDailyLater());
        // The day after the seventh makes the count 8. It goes back to 1, and the one-element list
        // makes the code below draw a new calendar.
        if (f.DailyCount() > 7) {
            f.DailyCount(1);
            f.DailyReward({""});  // a one-element list: no calendar stored
        }
        std::vector<std::string> calendar = f.DailyReward();
        if (calendar.size() == 1) {
            // Element 0 stays as a placeholder, so day d sits at index d. With seven entries, six
            // "Coin" are added at 1..6 and the final gift lands at 7. Its item ID is stored
            // separately, which keeps the gift the same for the whole cycle.
            for (size_t i = 0; i + 1 < _AllDailyBonus.size(); ++i) calendar.push_back("Coin");
            DailyType kind;
            int item;
            ChooseFinalGift(kind, item);
            calendar.push_back(DailyTypeName(kind));
            f.DaillyIdGift(item);
            f.DailyReward(calendar);
        }
        int today = f.DailyCount();
        for (size_t i = 0; i < _AllDailyBonus.size(); ++i) {
            int d = int(i) + 1;
            // Indexed by the day number, not by `i`, because of the placeholder at 0. A calendar
            // too short for the panel falls back to coins.
            DailyType kind = size_t(d) < calendar.size() ? DailyTypeFromName(calendar[size_t(d)])
                                                         : DailyType::Coin;
            std::string caption;
            eng::SpriteRef picture;
            if (today != 7) {
                caption = "Random ?";
                picture = _SpriteGift;
                Show(_SpriteShadowGift ? _SpriteShadowGift->node() : nullptr, true);
            }
            int item = 0;
            // The item is looked up on day 7 and not before; until then the entries get item 0 and
            // the mystery caption. The item's name doubles as the key to its picture, so a picture
            // must be named exactly like the profile's entry.
            if (kind != DailyType::Coin && today == 7) {
                item = f.DaillyIdGift();
                switch (kind) {
                    case DailyType::Map:
                        caption = Func::EntryText(f.NodeMap(item), "LevelName");
                        picture = PictureNamed(_ImgMap, caption);
                        break;
                    case DailyType::Prop:
                        caption = Func::EntryText(f.NodeProp(item), "Name");
                        picture = PictureNamed(_ListSpritePropShop, caption);
                        break;
                    case DailyType::Vehicle:
                        caption = Func::EntryText(f.NodeVehicleShop(item), "NameVehicle");
                        picture = PictureNamed(_SpriteVehicle, caption);
                        break;
                    default:
                        caption = Func::EntryText(f.NodeStickShop(item), "NameDoll");
                        picture = PictureNamed(_ListSpriteStickShop, caption);
                        break;
                }
            }
            // A coin table shorter than the panel gives 0 for the remaining days.
            int coins = i < CoinDaiLy.size() ? CoinDaiLy[i] : 0;
            if (DailyBonus* entry = _AllDailyBonus[i].get())
                entry->SetDaily(d, kind, coins, item, caption, picture);
        }
        // Cleared first, so that yesterday's entry cannot be claimed. If no entry has today's
        // number it stays null, and both receive buttons then do nothing.
        btnDailyCurrent = nullptr;
        for (const eng::Ref<DailyBonus>& entry : _AllDailyBonus)
            if (entry && entry->ID == today) btnDailyCurrent = entry;
        // Doubling is offered for coins only.
        Show(BtnX2Recieve.get(), btnDailyCurrent && btnDailyCurrent->_type == DailyType::Coin);
        if (_ParentBtnRecieve) {
            _ParentBtnRecieve->SetEnabled(false);
            _ParentBtnRecieve->SetEnabled(true);
        }
    }
    // Runs on both paths: true keeps the menu hidden behind the gift panel, false brings the menu
    // up at once.
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ShowPnlMainMenuIfHaveDaily(panel);
}

eng::Routine LevelCTL::PlayAnimDailyLater() {
    co_await eng::WaitSeconds(0.1f);
    PlayAnimDaily();
}

void LevelCTL::PlayAnimDaily() {
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->PlayTween(_ListAnimDaily);
}

void LevelCTL::Recieve() {
    if (dailyReceived_ || !btnDailyCurrent) return;
    // Set before the gift is handed out, so a second press, or a reward video finishing later,
    // cannot pay the same day again.
    dailyReceived_ = true;
    btnDailyCurrent->GetGiftDaily(false);
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
    Show(BtnRecieve.get(), false);
    Show(BtnX2Recieve.get(), false);
}

void LevelCTL::x2Recieve() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    // The advert may end after this object is gone, so the callback holds a reference it can test.
    eng::Ref<LevelCTL> self = this;
    menu->RewardAds(
        [self] {
            // Checked when the reward arrives, not when the button is pressed, because the plain
            // gift may have been taken in the meantime.
            if (!self || self->dailyReceived_ || !self->btnDailyCurrent) return;
            self->dailyReceived_ = true;
            self->btnDailyCurrent->GetGiftDaily(true);
            Show(self->BtnX2Recieve.get(), false);
            Show(self->BtnRecieve.get(), false);
        },
        nullptr);
    menu->ClickButton();
}

void LevelCTL::DelayUnactiveDaily(float time) {
    // A new request replaces the pending one, so the delay counts from the latest call.
    if (dailyClose_) StopRoutine(dailyClose_);
    dailyClose_ = StartRoutine(CloseDailyLater(time));
}

eng::Routine LevelCTL::CloseDailyLater(float time) {
    co_await eng::WaitSeconds(time);
    // Cleared before closing: CloseDaily stops whatever routine `dailyClose_` names, which would
    // be this one while it is still running.
    dailyClose_ = {};
    // Left meanwhile (closed, or navigated on): the menu is wherever the player took it.
    if (_PnlDaiLyBonus && _PnlDaiLyBonus->ActiveSelf()) UnactivePnldaily();
}

void LevelCTL::UnactivePnldaily() {
    // CloseDaily leaves the main menu alone, so the callers that return to it ask for it
    // themselves.
    CloseDaily();
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ShowPnlMainMenuIfHaveDaily(false);
}

void LevelCTL::BackDaily() {
    CloseDaily();
    if (MainMenuCTL::_instance) {
        MainMenuCTL::_instance->ShowPnlMainMenuIfHaveDaily(false);
        MainMenuCTL::_instance->ClickButton();
    }
}

void LevelCTL::CloseDaily() {
    // A close still pending would bring the menu back over wherever the player went.
    if (dailyClose_) StopRoutine(dailyClose_);
    dailyClose_ = {};
    Show(_PnlDaiLyBonus.get(), false);
    if (_EffectCoinDaily) _EffectCoinDaily->Stop();
}

void LevelCTL::PlayParticleEffectCoin() {}
