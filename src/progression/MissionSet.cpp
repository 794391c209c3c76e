/*
 * Draws, shows and pays out the player's single current mission. The mission lives in the profile,
 * reached through Func, and only its goal type is mirrored here in _MissionType. Awake resumes the
 * stored mission or draws the first one; StartFillRun and SetEndMission animate its progress at
 * the two ends of a run through the shared Fill routine. Receive pays a completed mission, clears
 * the progress and has the next one drawn a second later. Progress is never counted up here, only
 * read or set back to 0.
 */
#include "progression/MissionSet.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenScale.h"
#include "menus/GameLanguage.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"

MissionSet* MissionSet::_instance = nullptr;

namespace {
const eng::Color kBarGreen{0, 1, 0, 1};

struct MissionWords {
    const char* first;
    const char* second;
};
/// The two keys of each goal's sentence, in GoalType order.
constexpr MissionWords kWords[] = {
    {"Get", "Points"},     {"Break", "bones"},        {"Do", "flips"},
    {"Hold", "seconds"},   {"Break", "vehicleparts"}, {"Get", "pointswithoutvehicle"},
    {"Reach", "velocity"},
};

std::string Count(float now, float end) {
    return MissionSet::Number(now) + "/" + MissionSet::Number(end);
}
}  // namespace

std::string MissionSet::Number(float v) {
    char buf[64];
    // Fixed notation while it stays short (targets reach 100,000, which the shortest form would
    // write as 1e+05); the shortest round-trip digits keep progress such as 2.3333333 unrounded.
    auto fmt = std::fabs(v) < 1e7f ? std::chars_format::fixed : std::chars_format::general;
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return std::string(buf, r.ptr);
}

void MissionSet::Awake() {
    _instance = this;
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    // An empty goal name means that no mission has been drawn for this profile yet.
    if (f.MissionSaveName().empty()) {
        CreateNewMission();
    } else {
        ReadGoal();
        // One-time vehicle-part targets are at most 4; older profiles may hold more.
        if (_MissionType == GoalType::VehicleParts && f.OneTimeMission() == 1 &&
            int(f.MissionSaveEndCount()) > 4)
            f.MissionSaveEndCount(4);
        // Progress is cut to a whole number for display only: a stored 2.7 reads as 2, while the
        // profile keeps its fraction.
        SetTxtMission(_MissionType, float(int(f.MissionSaveCurrentCount())),
                      float(int(f.MissionSaveEndCount())));
    }
    if (_ImgFill) {
        float target = f.MissionSaveEndCount();
        // A one-time mission starts with an empty bar, and a zero target is caught before the
        // division. A cumulative mission at 7 of 20 starts at 0.35.
        _ImgFill->fillAmount =
            f.OneTimeMission() == 1 || target == 0 ? 0 : f.MissionSaveCurrentCount() / target;
    }
}

void MissionSet::OnDestroy() {
    // Another instance may have taken over in its own Awake, and its pointer must survive this
    // one's destruction.
    if (_instance == this) _instance = nullptr;
}

// Uses Func::_instance unchecked, so callers test it first.
void MissionSet::ReadGoal() {
    std::string name = Func::_instance->MissionSaveName();
    if (!GoalTypeFromName(name, _MissionType))
        eng::log::Info(eng::Str("mission: unknown goal \"", name, "\", counting Score"));
}

// [SECTION] drawing a mission

std::vector<MissionListCon> MissionSet::Candidates(eng::Random& random) {
    auto u = [&random](int a, int b) { return random.RangeInclusive(a, b); };
    using G = GoalType;
    std::vector<MissionListCon> list;
    // 13 general candidates plus two for each of the four body parts make 21.
    list.reserve(21);
    list.emplace_back(G::Score, true, 2000 * u(1, 10), "");
    list.emplace_back(G::Score, false, 10000 * u(1, 10), "");
    list.emplace_back(G::ScoreWithoutVehicle, true, 2000 * u(1, 10), "");
    list.emplace_back(G::ScoreWithoutVehicle, false, 10000 * u(1, 10), "");
    list.emplace_back(G::Air, true, u(2, 6), "");
    list.emplace_back(G::Air, false, 5 * u(1, 5), "");
    list.emplace_back(G::Flips, true, u(1, 5), "");
    list.emplace_back(G::Flips, false, 3 * u(1, 10), "");
    list.emplace_back(G::VehicleParts, true, u(1, 4), "");
    list.emplace_back(G::VehicleParts, false, 10 * u(1, 9), "");
    // Targets run from 20 to 110 in tens. Velocity has no cumulative form, so it is a single
    // candidate.
    list.emplace_back(G::Velocity, true, 10 * u(1, 10) + 10, "");
    // Gives 1, 5, 9 and so on up to 33.
    list.emplace_back(G::Bones, true, 4 * u(1, 9) - 3, "");
    list.emplace_back(G::Bones, false, 20 * u(1, 10), "");
    for (const char* part : {"Leg", "Arm", "Spine", "Head"}) {
        // The std::string makes this a comparison of text, not of pointers. Spine always asks for
        // 2; the other parts ask for an even number from 2 to 10.
        list.emplace_back(G::Bones, true, part == std::string("Spine") ? 2 : 2 * u(1, 5), part);
        list.emplace_back(G::Bones, false, 20 * u(1, 5), part);
    }
    return list;
}

// Replaces the stored mission but leaves the stored progress alone; Receive sets that to 0 before
// the next draw.
void MissionSet::CreateNewMission() {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    eng::Random& random = eng::Engine::Get().random;
    std::vector<MissionListCon> list = Candidates(random);
    // Vehicle missions need a vehicle; distinct IDs, since an unlock list may repeat one.
    std::vector<int> owned = f.VehicleUnLock();
    bool oneVehicle = std::set<int>(owned.begin(), owned.end()).size() <= 1;
    const MissionListCon* pick = nullptr;
    // Draws again until the mission fits. Only 3 of the 21 candidates need a vehicle, so the loop
    // always has 18 it can end on.
    do {
        pick = &list[random.Range(0, int(list.size()))];
    } while (oneVehicle &&
             (pick->Type == GoalType::VehicleParts || pick->Type == GoalType::Velocity));
    _MissionType = pick->Type;
    // The profile is written before SetTxtMission is called, because that method reads the
    // one-time flag and the body part back from it.
    f.MissionSaveName(GoalTypeName(pick->Type));
    f.OneTimeMission(pick->IsOneTime ? 1 : -1);
    f.MissionSaveEndCount(float(pick->EndMissionCount));
    // An empty name is written too, which clears the part left by an earlier bone mission.
    f.PartBreakBoneMission(pick->NameBreak);
    SetTxtMission(_MissionType, f.MissionSaveCurrentCount(), float(pick->EndMissionCount));
    if (_ImgFill) _ImgFill->fillAmount = 0;
}

// Builds the sentence as first word, target, body part for bone missions, second word, and
// "atonce" for one-time missions. A one-time flip mission with target 5 joins the texts of "Do",
// 5, "flips" and "atonce". A type outside the table leaves the sentence as it was, but the count
// is still updated.
void MissionSet::SetTxtMission(GoalType type, float CountNow, float EndCount) {
    int i = int(type);
    if (i >= 0 && i < int(std::size(kWords))) {
        const MissionWords& w = kWords[i];
        bool oneTime = Func::_instance && Func::_instance->OneTimeMission() == 1;
        // Appended piece by piece (GCC 12 warns falsely on " " + a temporary string).
        std::string text = GameLanguage::getText(w.first);
        text.append(" ").append(Number(EndCount));
        // A bone mission of any part ends its value in a space: the empty key's text is empty.
        if (type == GoalType::Bones)
            text.append(" ").append(GameLanguage::getText(
                Func::_instance ? Func::_instance->PartBreakBoneMission() : ""));
        text.append(" ").append(GameLanguage::getText(w.second));
        if (oneTime) text.append(" ").append(GameLanguage::getText("atonce"));
        if (_TxtMission) _TxtMission->text = text;
        if (_TxtMissionStartGame) _TxtMissionStartGame->text = text;
    }
    if (_TxtCount) _TxtCount->text = Count(CountNow, EndCount);
}

// Rebuilds the sentence from the stored mission, so its words are looked up again through
// GameLanguage.
void MissionSet::SetTextLanguagleMission() {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    if (!f.MissionSaveName().empty()) ReadGoal();
    SetTxtMission(_MissionType, float(int(f.MissionSaveCurrentCount())),
                  float(int(f.MissionSaveEndCount())));
}

// [SECTION] start banner and end-of-run fill

void MissionSet::StartFillRun() {
    if (!Func::_instance) return;
    if (_PnlMissionStart) {
        _PnlMissionStart->ResetToBeginning();
        _PnlMissionStart->PlayForward();
    }
    // A replay restarts the banner rather than running two fills on one bar.
    if (bannerRoutine_) StopRoutine(bannerRoutine_);
    bannerRoutine_ = StartRoutine(StartBanner());
}

eng::Routine MissionSet::StartBanner() {
    Func& f = *Func::_instance;
    // A one-time bar is emptied so that it fills from 0; a cumulative bar grows from where it last
    // stood.
    if (f.OneTimeMission() == 1) {
        if (_ImgFillStart) _ImgFillStart->fillAmount = 0;
        if (_TxtCountStartGame)
            _TxtCountStartGame->text = Count(f.MissionSaveCurrentCount(), f.MissionSaveEndCount());
    }
    co_await Fill(_ImgFillStart, _TxtCountStartGame);
    co_await eng::WaitSeconds(1);
    if (_PnlMissionStart) {
        _PnlMissionStart->ResetToBeginning();
        _PnlMissionStart->PlayReverse();
    }
}

// Both buttons are hidden first, so the receive button only comes back once EndFill has found the
// mission completed.
void MissionSet::SetEndMission() {
    if (BtnX2CoinCompleteMission) BtnX2CoinCompleteMission->SetActive(false);
    if (BtnReceive) BtnReceive->SetActive(false);
    if (!Func::_instance) return;
    if (fillRoutine_) StopRoutine(fillRoutine_);
    // A blink cut short must not leave the bar hidden.
    if (_ImgFill) _ImgFill->node()->SetActive(true);
    fillRoutine_ = StartRoutine(EndFill());
}

eng::Routine MissionSet::EndFill() {
    Func& f = *Func::_instance;
    bool oneTime = f.OneTimeMission() == 1;
    if (oneTime) {
        if (_ImgFill) _ImgFill->fillAmount = 0;
        if (_TxtCount)
            _TxtCount->text = Count(f.MissionSaveCurrentCount(), f.MissionSaveEndCount());
    }
    co_await Fill(_ImgFill, _TxtCount);
    if (!Func::_instance) co_return;
    // Reaching the target exactly counts as completed. A cumulative mission that falls short keeps
    // its progress for the next run.
    if (f.MissionSaveCurrentCount() < f.MissionSaveEndCount()) {
        // A one-time mission must be done in one run: the next run starts from 0.
        if (oneTime) f.MissionSaveCurrentCount(0);
        co_return;
    }
    if (BtnReceive) BtnReceive->SetActive(true);
    // Four blinks of 0.6 seconds each, ending with the bar visible.
    for (int i = 0; i < 4; ++i) {
        co_await eng::WaitSeconds(0.3f);
        if (_ImgFill) _ImgFill->node()->SetActive(false);
        co_await eng::WaitSeconds(0.3f);
        if (_ImgFill) _ImgFill->node()->SetActive(true);
    }
}

// The references are taken by value so that they live in the routine's own frame across its waits.
// Progress and target are read once, so a change in the profile during the fill does not move its
// end point.
eng::Routine MissionSet::Fill(eng::Ref<eng::Image> bar, eng::Ref<eng::Label> count) {
    Func& f = *Func::_instance;
    float progress = f.MissionSaveCurrentCount(), target = f.MissionSaveEndCount();
    float a = target > 0 ? progress / target : 0;
    float a0 = bar ? bar->fillAmount : 0;
    if (count) count->text = Count(progress, target);
    if (_TxtRewardCoin) _TxtRewardCoin->text = std::to_string(f.CoinGetAfterCompleteMission());
    if (bar) bar->color = kBarGreen;
    for (int i = 0; i < 25; ++i) {
        co_await eng::WaitSeconds(0.04f);
        // 25 equal steps of 0.04 seconds take about a second: from 0.2 to 0.7 the bar gains 0.02 a
        // step.
        if (bar) bar->fillAmount += (a - a0) / 25;
    }
    // Sets the exact value, removing the rounding error the steps add up.
    if (bar) bar->fillAmount = a;
}

// [SECTION] collecting

void MissionSet::Receive() {
    if (!Func::_instance) return;
    Func& f = *Func::_instance;
    // Only a completed mission pays; a second tap in the same frame finds progress 0.
    if (f.MissionSaveEndCount() <= 0 || f.MissionSaveCurrentCount() < f.MissionSaveEndCount())
        return;
    int reward = f.CoinGetAfterCompleteMission();
    if (MainMenuCTL* menu = MainMenuCTL::_instance) {
        menu->SetCoin(-reward, 0);
        eng::Vec3 from = _SpriteCoin ? _SpriteCoin->node()->Position() : eng::Vec3{};
        menu->StartAnimCoin({from.x, from.y}, false, {0, 0});
    }
    // The next mission pays 10 more. With a stored reward of 50, 50 is paid, 60 is stored, and the
    // label below takes the 10 off again to show 50.
    f.CoinGetAfterCompleteMission(reward + 10);
    f.MissionSaveCurrentCount(0);
    if (_TxtX2Coin) _TxtX2Coin->text = std::to_string(f.CoinGetAfterCompleteMission() - 10);
    // The finished mission stays on display for a second. Progress is already 0 by then, so the
    // new mission starts from nothing.
    StartRoutine(NewMissionLater());
    if (BtnReceive) BtnReceive->SetActive(false);
    // Our choice of when to offer the doubling: right after the reward is paid, until the
    // next end of run hides it.
    if (BtnX2CoinCompleteMission) BtnX2CoinCompleteMission->SetActive(true);
}

eng::Routine MissionSet::NewMissionLater() {
    co_await eng::WaitSeconds(1);
    CreateNewMission();
}

void MissionSet::ClickX2Coin() {
    MainMenuCTL* menu = MainMenuCTL::_instance;
    if (!menu) return;
    // The callback runs later, when this component may be gone, so it holds a reference it can
    // test instead of a bare this.
    eng::Ref<MissionSet> self = this;
    menu->RewardAds(
        [self] {
            // Pays the last reward once more: after a payout of 50 the profile holds 60, and 10 -
            // 60 gives SetCoin -50, a payout of 50. This relies on the stored reward not having
            // been raised again since Receive.
            if (!self || !Func::_instance || !MainMenuCTL::_instance) return;
            // The reward was already raised by 10 when it was paid.
            MainMenuCTL::_instance->SetCoin(10 - Func::_instance->CoinGetAfterCompleteMission(), 0);
            // Hidden after paying, so that one reward is not doubled again.
            if (self->BtnX2CoinCompleteMission) self->BtnX2CoinCompleteMission->SetActive(false);
        },
        nullptr);
}
