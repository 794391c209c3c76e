/*
 * Switches the game's screens by activating and deactivating panel nodes, and offers coins,
 * clicks, tweens and adverts to other code through `_instance`. Balance changes go to the profile
 * at once, while routines animate the labels afterwards, so the profile is the truth and the
 * labels trail it. Pausing works by setting the engine's time scale to 0, and the advert callbacks
 * set it back to 1. Awake must run before anything uses `_instance`, and OnDestroy undoes both
 * that registration and the application-pause subscription made in Start.
 */
#include "menus/MainMenuCTL.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "menus/EffectCoin.h"
#include "menus/LevelCTL.h"
#include "profile/Func.h"
#include "run/GamePlayCTL.h"
#include "services/AdCheo.h"
#include "services/BridgeController.h"

MainMenuCTL* MainMenuCTL::_instance = nullptr;

namespace {
// Small enough for the profile's float balance: a float holds whole numbers exactly up to
// 16,777,216.
constexpr long long kMaxCoin = 9999999;

// An unassigned reference is skipped, so a scene may leave out panels.
void Show(const eng::Ref<eng::Node>& node, bool active) {
    if (node) node->SetActive(active);
}
void ShowLabel(eng::Label* label, bool active) {
    if (label) label->node()->SetActive(active);
}
// True only if the node and its parents are active, unlike ActiveSelf, which looks at the node's
// own switch.
bool ShownInHierarchy(const eng::Ref<eng::Node>& node) {
    return node && node->ActiveInHierarchy();
}
void SetTimeScale(float scale) {
    eng::Engine::Get().time.timeScale = scale;
}
void CloseCrossPromotion() {
    if (AdCheo::instance) AdCheo::instance->CloseVideo();
}
}  // namespace

void MainMenuCTL::Awake() {
    _instance = this;
}

void MainMenuCTL::Start() {
    SetTimeScale(1);
    // Changes nothing in the balance; it is called to make the routine write the stored value into
    // the labels.
    SetCoin(0, 0);
    if (Func::_instance) {
        PlaceToggle(Func::_instance->Sound(), _TxtSoundOn.get(), _TxtSoundOff.get(),
                    _CircleMoveSound.get());
        PlaceToggle(Func::_instance->Slow(), _TxtSlowOn.get(), _TxtSlowOff.get(),
                    _CircleMoveSlow.get());
    }
    BridgeController::LoadNative(0);
    // The daily gift (the shop's start-up) decides what comes first; without a shop the menu does.
    if (_PnlMainMenu && !LevelCTL::_instance) ShowPnlMainMenuIfHaveDaily(false);
    // The handler captures a bare `this`, so the subscription must not outlive the object;
    // OnDestroy ends it.
    pauseSubscription_ =
        eng::input::AppPause().Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

void MainMenuCTL::OnDestroy() {
    if (pauseSubscription_) eng::input::AppPause().Unsubscribe(pauseSubscription_);
    pauseSubscription_ = 0;
    // Cleared only if it still points here, since a newer instance may have registered itself
    // already.
    if (_instance == this) _instance = nullptr;
}

// [SECTION] sound and coins

void MainMenuCTL::ClickButton() {
    if (_AudioClick && Func::_instance && Func::_instance->Sound() == 1.0f) _AudioClick->Play();
}

void MainMenuCTL::SetCoin(int coin, float delay) {
    if (!Func::_instance) {
        eng::log::Error(eng::Str("coins: no profile, ", -coin, " coins not credited"));
        return;
    }
    Func& profile = *Func::_instance;
    int before = int(profile.Coin());
    // In double: a balance near the cap plus a large gain must not wrap.
    double after = double(profile.Coin()) - double(coin);
    if (after < 0 || after > double(kMaxCoin)) {
        profile.Coin(after < 0 ? 0.0f : float(kMaxCoin));
        // Without a count-up, but the labels must not keep a balance the profile lost.
        WriteBalance(after < 0 ? 0 : kMaxCoin);
        return;
    }
    // Stored before the animation starts: code that reads the profile straight after this call
    // sees the new balance, whatever `delay` is.
    profile.Coin(float(after));
    StartRoutine(_AnimCoin(coin, before, delay));
}

eng::Routine MainMenuCTL::_AnimCoin(int Coin, int coinhientai, float delay) {
    co_await eng::WaitRealSeconds(delay);
    float remaining = 0.5f;
    // A tenth of the amount per tick, with about ten ticks of 0.05 s. For a gain of 555 the step
    // is 55, so the ticks cover about 550 and the last write below adds the rest.
    int step = std::abs(Coin) > 10 ? std::abs(Coin) / 10 : 1;
    long long shown = coinhientai;
    long long target = (long long)coinhientai - Coin;
    // Small amounts step by one and stop at the new balance instead of running past it.
    while (remaining > 0 && Coin != 0 && shown != target) {
        co_await eng::WaitRealSeconds(0.05f);
        shown += Coin < 0 ? step : -step;
        // Holds the figure at the target when a step would pass it, which also ends the loop.
        if ((Coin < 0 && shown > target) || (Coin > 0 && shown < target)) shown = target;
        WriteBalance(shown);
        remaining -= 0.05f;
    }
    // Reads the profile again instead of using the target, because another SetCoin may have
    // changed the balance during the count-up.
    WriteBalance(Func::_instance ? (long long)Func::_instance->Coin() : shown);
}

void MainMenuCTL::WriteBalance(long long value) {
    std::string text = std::to_string(value);
    for (auto& label : _LabelListCoin)
        if (label) label->text = text;
}

void MainMenuCTL::ShowPnlCoin(int textCoin) {
    StartRoutine(_showPnlCoin(textCoin));
}

// Plays the reward in sequence: the figure counts up, pulses and rests, then five coins appear and
// fly off, and the panel closes. The waits use real seconds, so a stopped time scale does not hold
// it up.
eng::Routine MainMenuCTL::_showPnlCoin(int Coin) {
    Show(_PnlCoin, true);
    eng::TweenScale* pulse = nullptr;
    if (_TxtNumCoin) {
        _TxtNumCoin->node()->SetActive(true);
        _TxtNumCoin->text = "+0";
        pulse = _TxtNumCoin->GetComponent<eng::TweenScale>();
        if (pulse) pulse->ResetToBeginning();
    }
    // Kept as a reference across the waits below, since the label may be destroyed before the
    // pulse is due.
    eng::Ref<eng::TweenScale> pulseRef = pulse;
    int figure = 0;
    float remaining = 1;
    int step = std::abs(Coin) > 10 ? std::abs(Coin) / 10 : 1;
    // Halved steps less one; amounts of 20 or fewer would not move, so they step by one.
    int perStep = std::max(1, step / 2 - 1);
    while (remaining > 0 && Coin != 0) {
        co_await eng::WaitRealSeconds(0.05f);
        figure += Coin > 0 ? perStep : -perStep;
        if ((Coin > 0 && figure > Coin) || (Coin < 0 && figure < Coin)) figure = Coin;
        if (_TxtNumCoin) _TxtNumCoin->text = eng::Str("+", figure);
        remaining -= 0.05f;
    }
    if (pulseRef) pulseRef->PlayForward();
    if (_TxtNumCoin) _TxtNumCoin->text = eng::Str("+", Coin);
    co_await eng::WaitRealSeconds(1.5f);
    if (_TxtNumCoin) _TxtNumCoin->node()->SetActive(false);

    eng::Random& random = eng::Engine::Get().random;
    // The coins are gathered first and launched in a second loop, so they hang around the centre
    // before leaving one after another.
    std::vector<eng::Ref<EffectCoin>> coins;
    for (int i = 0; i < 5; ++i) {
        EffectCoin* coin = TakeCoin();
        if (!coin) break;
        float x = random.Range(-0.5f, 0.5f), y = random.Range(-0.5f, 0.5f);
        coin->node()->SetPosition({x, y, 0});
        coin->node()->SetLocalScale({1, 1, 1});
        coins.push_back(coin);
        co_await eng::WaitRealSeconds(0.01f);
    }
    eng::Vec3 dest = _tranSpriteCoin ? _tranSpriteCoin->LocalPosition() : eng::Vec3{};
    for (auto& coin : coins) {
        co_await eng::WaitRealSeconds(0.05f);
        // Tested again because a coin may have been destroyed during the waits.
        if (coin) coin->OnStart(dest, 1, 200);
    }
    co_await eng::WaitRealSeconds(1.5f);
    Show(_PnlCoin, false);
}

EffectCoin* MainMenuCTL::TakeCoin() {
    for (auto& coin : _ListEffectCoin) {
        if (coin && !coin->node()->ActiveSelf()) {
            // Activating the coin is what marks it as taken. Without this, the next call in the
            // same loop would return the same coin.
            coin->node()->SetActive(true);
            return coin.get();
        }
    }
    if (!_EffectCoinPrefabs) {
        eng::log::Error("coins: no flying coin template");
        return nullptr;
    }
    eng::Node* copy =
        eng::Engine::Get().Instantiate(_EffectCoinPrefabs->node(), _ParentSinhCoinEffect.get());
    copy->SetActive(true);  // the template may be stored inactive, as pooled coins rest
    EffectCoin* coin = copy->GetComponent<EffectCoin>();
    // The copy joins the pool, so it is reused once its node is inactive again. The pool grows to
    // the largest number of coins in flight together.
    if (coin) _ListEffectCoin.push_back(coin);
    return coin;
}

void MainMenuCTL::StartAnimCoin(eng::Vec2 PosiStart, bool havezone, eng::Vec2 Zone) {
    StartRoutine(SpawnEffectCoin(PosiStart, havezone, Zone));
}

eng::Routine MainMenuCTL::SpawnEffectCoin(eng::Vec2 PosiStart, bool /*havezone*/,
                                          eng::Vec2 /*Zone*/) {
    eng::Engine& engine = eng::Engine::Get();
    for (int i = 0; i < 5; ++i) {
        // A coin that cannot be made is skipped, and the rest are still tried at their usual
        // times.
        EffectCoin* coin = TakeCoin();
        if (coin) {
            coin->node()->SetPosition({PosiStart.x, PosiStart.y, 0});
            coin->node()->SetLocalScale({0.7f, 0.7f, 0});
            eng::Vec3 dest = _tranSpriteCoin ? _tranSpriteCoin->LocalPosition() : eng::Vec3{};
            coin->OnStart(dest, 1, engine.random.Range(-200.0f, 200.0f));
        }
        // Scaled back by the time scale: 0.1 s of real time whatever the slow motion.
        co_await eng::WaitSeconds(engine.time.timeScale * 0.1f);
    }
}

// [SECTION] adverts

void MainMenuCTL::InterAds(bool isNext, Callback onClosed) {
    eng::Ref<MainMenuCTL> self = this;
    BridgeController::ShowIntersitialAd(isNext, [self, onClosed] {
        // The pause panel is hidden and time runs again before `onClosed`, so a callback that
        // wants another state can set it without being overruled. The time scale is restored even
        // if this object is gone.
        if (self) Show(self->_PnlPause, false);
        eng::Engine::Get().time.timeScale = 1;
        if (onClosed) onClosed();
    });
}

void MainMenuCTL::RewardAds(Callback onRewarded, Callback onClosed) {
    eng::Ref<MainMenuCTL> self = this;
    BridgeController::ShowRewardedAd(
        [self, onRewarded, onClosed] {
            if (self) Show(self->_PnlPause, false);
            eng::Engine::Get().time.timeScale = 1;
            // The reward is paid before the closing callback, which can therefore rely on it.
            if (onRewarded) onRewarded();
            if (onClosed) onClosed();
        },
        nullptr);
}

// [SECTION] panels and tweens

void MainMenuCTL::ActivePnlRate(bool active) {
    Show(_Pnlrate, active);
    if (active) PlayTween(_AnimRate);
    bool rewarded = BridgeController::IsRewardRateGame();
    Show(_TxtRate, rewarded);
    Show(_TxtLikeus, !rewarded);
}

void MainMenuCTL::PlayTween(const std::vector<eng::Ref<eng::Node>>& ListTween) {
    // An object may carry several tweens, for example one for position and one for scale, and all
    // of them restart together.
    for (const auto& object : ListTween) {
        if (!object) continue;
        for (eng::Tweener* tween : object->GetComponents<eng::Tweener>()) {
            // Position and scale are put at their start values directly; other kinds of tween are
            // just reset and played.
            if (auto* move = dynamic_cast<eng::TweenPosition*>(tween))
                object->SetLocalPosition(move->from);
            else if (auto* scale = dynamic_cast<eng::TweenScale*>(tween))
                object->SetLocalScale(scale->from);
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

void MainMenuCTL::PlayTweenEndGame() {
    PlayTween(_AllTweenEndGamePlay);
}

void MainMenuCTL::PlayTweenShop(int shop) {
    switch (shop) {
        case 1:
            PlayTween(_AllTweenVehicleShop);
            break;
        case 2:
            PlayTween(_AllTweenStickShop);
            break;
        case 3:
            PlayTween(_AllTweenPropShop);
            break;
        default:
            break;
    }
}

void MainMenuCTL::ShowGamePlay() {
    // Comes first because a delayed close of the gift panel would otherwise fire during the run
    // and bring the main menu up over it.
    if (LevelCTL::_instance) LevelCTL::_instance->CloseDaily();
    Show(_PnlGamePlay, true);
    Show(_PnlUiGamePlay, true);
    Show(_PnlSelectStage, false);
    Show(_PnlAnimShowMainMenu, false);
    Show(_PnlMainMenu, false);
    PlayTween(_AnimGamePlay);
    if (GamePlayCTL::_instance) GamePlayCTL::_instance->StartGame();
    ClickButton();
    // The menu screens load with 0, the run with 1.
    BridgeController::LoadNative(1);
}

// [SECTION] screens

void MainMenuCTL::ShowPnlMainMenuIfHaveDaily(bool havedailybonus) {
    // LevelCTL passes true when it opens the gift panel and false once that panel closes, so the
    // menu and the gift panel take turns.
    Show(_PnlMainMenu, !havedailybonus);
    // The new showcase before its panel shows (see LevelSelectShow).
    if (!havedailybonus && GamePlayCTL::_instance) GamePlayCTL::_instance->AnimShowMainMenu();
    Show(_PnlAnimShowMainMenu, !havedailybonus);
}

void MainMenuCTL::LevelSelectShow() {
    // The menu flips by its own state, while the branch below goes by the level select. The two
    // must be opposite on entry, or both end up shown or hidden.
    if (_PnlMainMenu) _PnlMainMenu->SetActive(!_PnlMainMenu->ActiveSelf());
    if (ShownInHierarchy(_PnlSelectStage)) {
        Show(_PnlSelectStage, false);
        // The new showcase first: shown again, the old doll would be woken only to be
        // destroyed in the same frame.
        if (GamePlayCTL::_instance) GamePlayCTL::_instance->AnimShowMainMenu();
        Show(_PnlAnimShowMainMenu, true);
        PlayTween(_AnimMainMenu);
        Show(_BGTron, false);
        BridgeController::LoadNative(0);
    } else {
        Show(_PnlSelectStage, true);
        Show(_PnlAnimShowMainMenu, false);
        PlayTween(_AnimLevelSelect);
        if (LevelCTL::_instance) LevelCTL::_instance->AnimShowBtnLevelMap();
        // Level select may be reached with time slowed or stopped, so normal speed is restored
        // here.
        SetTimeScale(1);
        Show(_BGTron, true);
        CloseCrossPromotion();
    }
    ClickButton();
}

void MainMenuCTL::ActivePause() {
    // The panel's own state decides: shown means resume, hidden means pause. On resume, time stays
    // stopped until the advert callback runs.
    if (_PnlPause && _PnlPause->ActiveSelf()) {
        eng::Ref<MainMenuCTL> self = this;
        InterAds(true, [self] {
            if (self) Show(self->_PnlPause, false);
            SetTimeScale(1);
        });
    } else {
        Show(_PnlPause, true);
        PlayTween(_AnimGamePause);
        SetTimeScale(0);
    }
    ClickButton();
}

void MainMenuCTL::BackToMenu() {
    eng::Ref<MainMenuCTL> self = this;
    // The screens change inside the callback, so the run stays in place behind the advert. The
    // player lands on the level select, not on the main menu.
    InterAds(true, [self] {
        if (!self) return;
        Show(self->_PnlGamePlay, false);
        Show(self->_PnlUiGamePlay, false);
        Show(self->_PnlSelectStage, true);
        Show(self->_PnlPause, false);
        if (GamePlayCTL* run = GamePlayCTL::_instance) {
            run->StopEnd();
            // Starting from 0, the fifth return passes the limit: both suggestion counters start
            // over and LevelCTL is asked for a map suggestion.
            if (++run->countSuggestBackMenu > 4) {
                run->countSuggestBackMenu = 0;
                run->countSuggestEndGame = 0;
                if (LevelCTL::_instance) LevelCTL::_instance->SetSuggestMap();
            }
            run->PlaySoundNhacNen(true, false);
        }
        SetTimeScale(1);
        self->ClickButton();
        BridgeController::HideNative();
        CloseCrossPromotion();
    });
}

void MainMenuCTL::OnApplicationPause(bool paused) {
    // Only a run in view pauses; on the menus there is nothing to stop.
    if (!paused || !ShownInHierarchy(_PnlGamePlay)) return;
    Show(_PnlPause, true);
    PlayTween(_AnimGamePause);
    SetTimeScale(0);
}

// [SECTION] settings

void MainMenuCTL::ActiveSetting() {
    ClickButton();
    if (ShownInHierarchy(_PnlSetting)) {
        Show(_PnlSetting, false);
        BridgeController::HideNative();
    } else {
        Show(_PnlSetting, true);
        PlayTween(_AnimSetting);
        BridgeController::ShowNative();
    }
}

void MainMenuCTL::PlaceToggle(float value, eng::Label* on, eng::Label* off,
                              eng::TweenPosition* knob) {
    // Any value other than 1 or -1 leaves the toggle as the scene has it.
    if (value != -1.0f && value != 1.0f) return;
    bool isOn = value == 1.0f;
    ShowLabel(on, isOn);
    ShowLabel(off, !isOn);
    // The knob's tween starts at the on side and ends at the off side. Here it is placed without
    // moving, for the first display.
    if (knob) knob->node()->SetLocalPosition(isOn ? knob->from : knob->to);
}

void MainMenuCTL::FlipToggle(bool nowOn, eng::Label* on, eng::Label* off,
                             eng::TweenPosition* knob) {
    ShowLabel(on, nowOn);
    ShowLabel(off, !nowOn);
    if (!knob) return;
    // The direction first: a reset goes to the start of the direction it will play.
    knob->Play(!nowOn);
    knob->ResetToBeginning();
}

void MainMenuCTL::ChangeSoundOnOff() {
    if (!Func::_instance) return;
    Func& profile = *Func::_instance;
    // Clicks before the switch is stored, so turning the sound off is still heard and turning it
    // on is silent.
    ClickButton();
    float sound = profile.Sound();
    if (sound == 1.0f) {
        FlipToggle(false, _TxtSoundOn.get(), _TxtSoundOff.get(), _CircleMoveSound.get());
        if (GamePlayCTL::_instance) GamePlayCTL::_instance->PlaySoundNhacNen(false, false);
    } else if (sound == -1.0f) {
        FlipToggle(true, _TxtSoundOn.get(), _TxtSoundOff.get(), _CircleMoveSound.get());
        if (GamePlayCTL::_instance) GamePlayCTL::_instance->PlaySoundNhacNen(true, true);
    }
    // Stored last, so the calls above still read the old value from the profile. Negating swaps 1
    // and -1.
    profile.Sound(-sound);
}

void MainMenuCTL::ChangeSlowOnOff() {
    if (!Func::_instance) return;
    Func& profile = *Func::_instance;
    ClickButton();
    float slow = profile.Slow();
    if (slow == 1.0f)
        FlipToggle(false, _TxtSlowOn.get(), _TxtSlowOff.get(), _CircleMoveSlow.get());
    else if (slow == -1.0f)
        FlipToggle(true, _TxtSlowOn.get(), _TxtSlowOff.get(), _CircleMoveSlow.get());
    profile.Slow(-slow);
}

// [SECTION] rating and sharing

void MainMenuCTL::Rate() {
    ClickButton();
    BridgeController::RateGame(nullptr);
}

void MainMenuCTL::Share() {
    ClickButton();
    BridgeController::ShareGame(nullptr);
}

void MainMenuCTL::RateEndGame() {
    if (Func::_instance && !Func::_instance->IsRate()) {
        // Marked before the rating call, so a second press cannot ask again or pay twice, even if
        // the callback never runs.
        Func::_instance->IsRate(true);
        eng::Ref<MainMenuCTL> self = this;
        BridgeController::RateGame([self] {
            if (!self || !BridgeController::IsRewardRateGame()) return;
            // The balance is credited at once, but the labels wait 3 s. The reward panel counts
            // for about 1 s, rests 1.5 s and launches its coins over the next 0.3 s, so the labels
            // start to move just after the last coin has left.
            self->SetCoin(-555, 3);
            self->ShowPnlCoin(555);
        });
    }
    ClickButton();
    Show(_Pnlrate, false);
}
