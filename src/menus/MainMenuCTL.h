// MainMenuCTL: the interface shell, once per game scene. It switches between the main menu, the
// level select, the run view and the pause screen, holds the settings toggles, and serves the
// whole game: the click sound, the coin balance (changed only here, with a short count-up of
// every balance label), the coin reward panel and flying coins, the rate prompt, the entrance
// tweens of the end panel and the shop panels, and the two advert wrappers.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class EffectCoin;
namespace eng {
class AudioSource;
class Label;
class ParticleSystem;
class TweenPosition;
}  // namespace eng

class MainMenuCTL : public eng::Component {
  public:
    using Callback = std::function<void()>;

    static MainMenuCTL* _instance;

    // [SECTION] fields, in declaration order
    /// Main menu, level select, the run's world view and the run's buttons and labels.
    eng::Ref<eng::Node> _PnlMainMenu;
    eng::Ref<eng::Node> _PnlSelectStage;
    eng::Ref<eng::Node> _PnlGamePlay;
    eng::Ref<eng::Node> _PnlUiGamePlay;
    /// Entrance animations (objects carrying tweens) of the three screens.
    std::vector<eng::Ref<eng::Node>> _AnimMainMenu;
    std::vector<eng::Ref<eng::Node>> _AnimLevelSelect;
    std::vector<eng::Ref<eng::Node>> _AnimGamePlay;
    /// Backdrop behind the level select screen.
    eng::Ref<eng::Node> _BGTron;
    /// The button click sound.
    eng::Ref<eng::AudioSource> _AudioClick;
    /// Pause screen and its entrance animation.
    eng::Ref<eng::Node> _PnlPause;
    std::vector<eng::Ref<eng::Node>> _AnimGamePause;
    /// Every label that shows the coin balance.
    std::vector<eng::Ref<eng::Label>> _LabelListCoin;
    /// Settings screen: the sound toggle's captions and knob, its entrance animation, and the
    /// slow-motion toggle's captions and knob.
    eng::Ref<eng::Node> _PnlSetting;
    eng::Ref<eng::Label> _TxtSoundOn;
    eng::Ref<eng::Label> _TxtSoundOff;
    eng::Ref<eng::TweenPosition> _CircleMoveSound;
    std::vector<eng::Ref<eng::Node>> _AnimSetting;
    eng::Ref<eng::Label> _TxtSlowOn;
    eng::Ref<eng::Label> _TxtSlowOff;
    eng::Ref<eng::TweenPosition> _CircleMoveSlow;
    /// The menu showcase panel.
    eng::Ref<eng::Node> _PnlAnimShowMainMenu;
    /// Rate prompt, its two alternative captions (rewarded rating, plain request) and entrance.
    eng::Ref<eng::Node> _Pnlrate;
    eng::Ref<eng::Node> _TxtRate;
    eng::Ref<eng::Node> _TxtLikeus;
    std::vector<eng::Ref<eng::Node>> _AnimRate;
    /// Entrance animations of the end panel and of the vehicle, skin and prop shops.
    std::vector<eng::Ref<eng::Node>> _AllTweenEndGamePlay;
    std::vector<eng::Ref<eng::Node>> _AllTweenVehicleShop;
    std::vector<eng::Ref<eng::Node>> _AllTweenStickShop;
    std::vector<eng::Ref<eng::Node>> _AllTweenPropShop;
    /// Flying coin template, copied when no pooled coin is free, under this parent.
    eng::Ref<EffectCoin> _EffectCoinPrefabs;
    eng::Ref<eng::Node> _ParentSinhCoinEffect;
    /// The balance display's coin icon: flying coins end at its local position.
    eng::Ref<eng::Node> _tranSpriteCoin;
    /// Burst played when a flying coin arrives.
    eng::Ref<eng::ParticleSystem> _EffectTakeCoin;
    /// Pool of flying coins; a coin is free while its node is inactive.
    std::vector<eng::Ref<EffectCoin>> _ListEffectCoin;
    /// Coin reward panel and its figure ("+1000", with a scale tween on its node).
    eng::Ref<eng::Node> _PnlCoin;
    eng::Ref<eng::Label> _TxtNumCoin;

    // [SECTION] services to the whole game
    /// Plays the click sound when the profile's sound is on.
    void ClickButton();
    /// Subtracts `coin` from the balance (a negative `coin` adds), clamped to 0..9,999,999,
    /// and counts the balance labels to it `delay` real seconds later.
    void SetCoin(int coin, float delay);
    /// Shows the reward panel for a gain of `textCoin` (the balance is credited by the caller).
    void ShowPnlCoin(int textCoin);
    /// Sends five flying coins from the world point `PosiStart` to the balance icon.
    void StartAnimCoin(eng::Vec2 PosiStart, bool havezone, eng::Vec2 Zone);
    /// The flying-coin routine StartAnimCoin starts (missions start it directly).
    eng::Routine SpawnEffectCoin(eng::Vec2 PosiStart, bool havezone, eng::Vec2 Zone);
    /// Interstitial between screens; `onClosed` always runs (at once without an advert).
    void InterAds(bool isNext, Callback onClosed);
    /// Rewarded video; `onRewarded` runs only when the reward was earned, `onClosed` after it.
    void RewardAds(Callback onRewarded, Callback onClosed);
    /// Shows or hides the rate prompt.
    void ActivePnlRate(bool active);
    /// Plays an entrance animation: every tween of every object restarts from its start.
    void PlayTween(const std::vector<eng::Ref<eng::Node>>& ListTween);
    void PlayTweenEndGame();
    /// 1 the vehicle shop, 2 the skin shop, 3 the prop shop; anything else does nothing.
    void PlayTweenShop(int shop);
    /// Leaves the menus for the run view and enters the run.
    void ShowGamePlay();

    // [SECTION] screens and settings
    /// Toggles between the main menu (with a fresh showcase) and the level select.
    void LevelSelectShow();
    /// Pause button and the pause screen's resume button.
    void ActivePause();
    /// From the pause screen or the end panel back to the level select, through an interstitial.
    void BackToMenu();
    /// Opens and closes the settings screen.
    void ActiveSetting();
    /// The sound and slow-motion toggles.
    void ChangeSoundOnOff();
    void ChangeSlowOnOff();
    /// Settings buttons: the store page and the share sheet.
    void Rate();
    void Share();
    /// The rate prompt's rate button: the first rating may pay 555 coins.
    void RateEndGame();
    /// With a daily gift panel pending the menu stays hidden; otherwise the menu and its
    /// showcase are shown.
    void ShowPnlMainMenuIfHaveDaily(bool havedailybonus);
    /// The application was sent to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    /// Registers the instance (as early as possible: the run reaches it from its start).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// Places a toggle's captions and knob from the stored switch (1 on, -1 off).
    static void PlaceToggle(float value, eng::Label* on, eng::Label* off, eng::TweenPosition* knob);
    /// Flips a toggle's captions and runs its knob to the new side.
    static void FlipToggle(bool nowOn, eng::Label* on, eng::Label* off, eng::TweenPosition* knob);
    eng::Event<bool>::Id pauseSubscription_ = 0;
    eng::Routine _AnimCoin(int Coin, int coinhientai, float delay);
    eng::Routine _showPnlCoin(int Coin);
    /// A free pooled coin, activated, or a new one from the template (nullptr without one).
    EffectCoin* TakeCoin();
    void WriteBalance(long long value);
};
