#include "progression/MissionSet.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenScale.h"
#include "profile/Func.h"

MissionSet* MissionSet::_instance = nullptr;

namespace {
/// Whole values without decimals, others in their shortest form.
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

const eng::Color kBarGreen{0, 1, 0, 1};
}  // namespace

void MissionSet::Awake() {
    _instance = this;
    if (!Func::_instance) return;
    std::string name = Func::_instance->MissionSaveName();
    // A name that matches no goal leaves the goal at Score.
    if (!name.empty() && !GoalTypeFromName(name, _MissionType))
        eng::log::Info(eng::Str("mission: unknown goal \"", name, "\", counting Score"));
}

void MissionSet::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

bool MissionSet::HasMission() {
    return Func::_instance && !Func::_instance->MissionSaveName().empty() &&
           Func::_instance->MissionSaveEndCount() > 0;
}

void MissionSet::StartFillRun() {
    if (!HasMission()) return;
    if (_PnlMissionStart) {
        _PnlMissionStart->ResetToBeginning();
        _PnlMissionStart->PlayForward();
    }
    StartRoutine(StartBanner());
}

eng::Routine MissionSet::StartBanner() {
    Func& f = *Func::_instance;
    if (f.OneTimeMission() == 1) {
        if (_ImgFillStart) _ImgFillStart->fillAmount = 0;
        if (_TxtCountStartGame)
            _TxtCountStartGame->text =
                Num(f.MissionSaveCurrentCount()) + "/" + Num(f.MissionSaveEndCount());
    }
    co_await Fill(_ImgFillStart, _TxtCountStartGame);
    co_await eng::WaitSeconds(1);
    if (_PnlMissionStart) {
        _PnlMissionStart->ResetToBeginning();
        _PnlMissionStart->PlayReverse();
    }
}

void MissionSet::SetEndMission() {
    if (BtnX2CoinCompleteMission) BtnX2CoinCompleteMission->SetActive(false);
    if (BtnReceive) BtnReceive->SetActive(false);
    if (!HasMission()) return;
    if (fillRoutine_) StopRoutine(fillRoutine_);
    fillRoutine_ = StartRoutine(EndFill());
}

eng::Routine MissionSet::EndFill() {
    Func& f = *Func::_instance;
    bool oneTime = f.OneTimeMission() == 1;
    if (oneTime) {
        if (_ImgFill) _ImgFill->fillAmount = 0;
        if (_TxtCount)
            _TxtCount->text = Num(f.MissionSaveCurrentCount()) + "/" + Num(f.MissionSaveEndCount());
    }
    co_await Fill(_ImgFill, _TxtCount);
    if (!Func::_instance) co_return;
    if (f.MissionSaveCurrentCount() < f.MissionSaveEndCount()) {
        // A one-time mission must be done in one run: the next run starts from 0.
        if (oneTime) f.MissionSaveCurrentCount(0);
        co_return;
    }
    if (BtnReceive) BtnReceive->SetActive(true);
    for (int i = 0; i < 4; ++i) {
        co_await eng::WaitSeconds(0.3f);
        if (_ImgFill) _ImgFill->node()->SetActive(false);
        co_await eng::WaitSeconds(0.3f);
        if (_ImgFill) _ImgFill->node()->SetActive(true);
    }
}

eng::Routine MissionSet::Fill(eng::Ref<eng::Image> bar, eng::Ref<eng::Label> count) {
    Func& f = *Func::_instance;
    float progress = f.MissionSaveCurrentCount(), target = f.MissionSaveEndCount();
    float a = target > 0 ? progress / target : 0;
    float a0 = bar ? bar->fillAmount : 0;
    if (count) count->text = Num(progress) + "/" + Num(target);
    if (_TxtRewardCoin) _TxtRewardCoin->text = std::to_string(f.CoinGetAfterCompleteMission());
    if (bar) bar->color = kBarGreen;
    for (int i = 0; i < 25; ++i) {
        co_await eng::WaitSeconds(0.04f);
        if (bar) bar->fillAmount += (a - a0) / 25;
    }
    if (bar) bar->fillAmount = a;
}
