// GamePlayCTL: the run controller, once per game scene. It enters the game view, builds the
// chosen map, creates the character and the vehicle, steps through poses, launches the run from
// the gauge, keeps the score ledger, counts the end of the run down, counts the end panel up and
// pays coins, and owns the backdrop, the music and the showcase freeze.
//
// Scene layout it expects: this component must not sit under `_ParentInstantiate` (that
// container is hidden behind the end panel, which would stop the end panel's routines). The
// vehicle row of the end panel is the parent node of `_TxtVehicleBreakingScore`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "run/ScoreEnum.h"

class CameraFl;
class ForceBar;
class Map;
class Prop;
class PropHolder;
class LevelCTL;
class StickMan;
class Vehicle;
namespace eng {
class Camera;
class Grid;
class Label;
class MusicPlayer;
class TweenPosition;
class TweenScale;
}  // namespace eng

class GamePlayCTL : public eng::Component {
  public:
    static GamePlayCTL* _instance;

    // [SECTION] fields, in declaration order
    /// One character template per skin, each with its catalogue `ID`; only the skin in use
    /// is built.
    std::vector<eng::TemplateRef<StickMan>> _StickManPrefabs;
    /// The character of the current run, or none.
    eng::Ref<StickMan> _StickManCurrent;
    /// One vehicle template per vehicle, each with its `ID` (0, no vehicle, has none); only
    /// the vehicles used are built.
    std::vector<eng::TemplateRef<Vehicle>> _VehiclesPrefabs;
    /// The vehicle of the current run, or none.
    eng::Ref<Vehicle> _CurrentVehicle;
    /// The launch gauge.
    eng::Ref<ForceBar> _forceBar;
    /// The main camera's follow.
    eng::Ref<CameraFl> _CameraFl;
    /// Container of the run's map, character and vehicle; hidden behind the end panel.
    eng::Ref<eng::Node> _ParentInstantiate;
    /// The music player of the menus.
    eng::Ref<eng::MusicPlayer> _AudioSourceGameNen;
    /// Menu music tracks, one picked at random each time the music starts.
    std::vector<eng::AudioClipRef> _ListNhacNen;
    /// The gauge has been released: the run is launched.
    bool _isClick = false;
    /// The run is in motion (set at launch, cleared at set-up).
    bool _IsStartGame = false;
    /// ID of the selected vehicle (0 for none).
    int _idStringPose = 0;
    /// Pose-set name of the selected vehicle; "None" without one.
    std::string _NameVehicle = "None";
    /// Index of the current pose in the pose set.
    int numPose = 0;
    /// Vehicle shop panel.
    eng::Ref<eng::Node> _PnlVehicle;
    /// Set-up buttons (pose arrows, vehicle, skin and props buttons).
    eng::Ref<eng::Node> _ButtonLeft;
    /// Eject button, shown after a launch with a vehicle while the rider still holds on.
    eng::Ref<eng::Node> _ButtonEject;
    /// The gauge button (a reset button once launched).
    eng::Ref<eng::Node> _ButtonStart;
    /// Props button and its done button.
    eng::Ref<eng::Node> _ButtonProp;
    eng::Ref<eng::Node> _ButtonPropDone;
    /// End panel.
    eng::Ref<eng::Node> _PnlEndGame;
    /// Prop shop panel.
    eng::Ref<eng::Node> _PnlProp;
    /// Skin shop panel.
    eng::Ref<eng::Node> _PnlStickShop;
    /// End panel rows: coins earned, damage, air time, flips, bone breaks, vehicle parts, total.
    eng::Ref<eng::Label> _TxtCoinEarns;
    eng::Ref<eng::Label> _TxtDmgScore;
    eng::Ref<eng::Label> _TxtAirTimeScore;
    eng::Ref<eng::Label> _TxtFlipScore;
    eng::Ref<eng::Label> _TxtBoneBreakingScore;
    eng::Ref<eng::Label> _TxtVehicleBreakingScore;
    eng::Ref<eng::Label> _TxtTotalScore;
    /// End panel buttons: 1000 free coins, triple the coins, back to the menu.
    eng::Ref<eng::Node> _BtnGet1000Coin;
    eng::Ref<eng::Node> _BtnX2CoinEndGame;
    eng::Ref<eng::Node> _BtnBackToMenu;
    /// The live copy of the chosen map template, or none.
    eng::Ref<Map> MapCurrent;
    /// The map is played on trial (locked, opened by a video or a suggestion).
    bool _isTestMap = false;
    /// Best score of the current map, and the live score ("Score: 120").
    eng::Ref<eng::Label> _TxtBestScore;
    eng::Ref<eng::Label> _TxtScore;
    /// Run total over every category.
    int Score = 0;
    /// Running total of each category; one entry per category from start-up.
    std::map<ScoreEnum, int> AllScores;
    /// Countdown digits and their pulse (taken from the label on first use when unset).
    eng::Ref<eng::Label> _TxtCountDown;
    eng::Ref<eng::TweenScale> _tweenScaleCountDown;
    eng::Ref<eng::TweenPosition> _tweenPositionCountDown;
    /// The end panel has been reached; end and cancel requests are ignored while set.
    bool _IsComplete = false;
    /// The running end countdown, if any.
    eng::RoutineHandle _CoroCountDown;
    /// Replay button of the end panel.
    eng::Ref<eng::Node> BtnReplay;
    /// Layout of the end panel's bottom buttons.
    eng::Ref<eng::Grid> _GridButtonBottom;
    /// Start point of the flying coins.
    eng::Ref<eng::Node> _TranSinhTien;
    /// Pulse of the coins row when coins are paid.
    eng::Ref<eng::TweenScale> _TweenScale;
    /// Top whole-number horizontal speed of the vehicle this run (speed missions).
    int _VehicleMisison = 0;
    /// Slide-in tweens of each end panel row; all six lists have the same length.
    std::vector<eng::Ref<eng::TweenPosition>> _TweenTxtCoinEard;
    std::vector<eng::Ref<eng::TweenPosition>> __TweenTxtDmgScore;
    std::vector<eng::Ref<eng::TweenPosition>> _TweenTxtAirTimeScore;
    std::vector<eng::Ref<eng::TweenPosition>> _TweenFlipScore;
    std::vector<eng::Ref<eng::TweenPosition>> _TweenTxtBoneBreakingScore;
    std::vector<eng::Ref<eng::TweenPosition>> _TweenVehicleBreakingScore;
    /// Layout of the end panel's rows.
    eng::Ref<eng::Grid> _GridEndGameTxt;
    /// Prop places of the current map.
    std::vector<eng::Ref<PropHolder>> _PropHolder;
    /// Glide of the camera into the prop-placement view.
    eng::Ref<eng::TweenPosition> _tweenPositionCamera;
    /// The prop place being furnished.
    eng::Ref<PropHolder> _PropCurrent;
    /// Main camera orthographic size and camera `_1` field of view (degrees) before placement.
    float _CameraPropOrthoSizeOld = 0;
    float _CamFiedOfViewOld = 0;
    /// The interface camera.
    eng::Ref<eng::Camera> cameraUI;
    /// The two perspective backdrop cameras.
    eng::Ref<eng::Camera> _1;
    eng::Ref<eng::Camera> _2;
    /// Backdrop quad template, served by the object pool.
    eng::Ref<eng::Node> _QuadPrefabs;
    /// Carrier of the showcase character and vehicle.
    eng::Ref<eng::Node> ParentAnim;
    eng::Ref<StickMan> _StickManMainMenu;
    eng::Ref<Vehicle> _CurrentVehicleMainMenu;
    /// The main-menu showcase is playing: no points, no sounds.
    bool _IsAnimMainMenuIsPlay = false;
    std::vector<eng::Ref<Prop>> _PropAnimPrefabs;
    eng::Ref<Prop> _PropNowAnimMainMenu;
    /// Showcase sceneries; one is shown at a time.
    std::vector<eng::Ref<eng::Node>> _MapAnim;
    /// The node of the particle registry, restarted when a run is entered.
    eng::Ref<eng::Node> _ParticleMng;
    /// The last showcase freeze started.
    eng::RoutineHandle _CoroSlowTime;
    /// Finished runs since start-up or since the rate prompt's later button.
    int _CountRate = 0;
    /// Finished runs and returns to the menu since the last map suggestion.
    int countSuggestEndGame = 0;
    int countSuggestBackMenu = 0;
    /// Short-lived "+N" label of the free-coins video.
    eng::Ref<eng::Label> _TxtCoin;

    // [SECTION] set-up
    /// Enters the game view: leaves the showcase and creates the run's character.
    void StartGame();
    /// Builds a copy of `map` (a template) and puts the run into set-up, without a vehicle.
    /// Without a map nothing changes: the run never starts on no map.
    void _CreMap(Map* map, bool istestmap);
    /// The map template "Level/<levelName>", or none with one logged error naming the map.
    /// Map entries check it before they leave the menu.
    static Map* MapTemplate(const std::string& levelName);
    /// Back to set-up; `reset` true keeps the character StartGame has just created.
    void ResetGame(bool reset);
    /// Re-creates the character (if one exists) and the vehicle (if one exists).
    void InstantiateStick();
    /// Selects vehicle `id` (0: none) with the pose set `nameVehicle` and applies a pose.
    void SetPoseWhenSelectNewVehicle(int id, const std::string& nameVehicle, bool anim, bool reset);
    /// Creates the vehicle copy (the showcase's with `anim`).
    void _InstanceVehicle(int id, bool anim);
    /// Pose arrows: next and previous pose of the set, wrapping.
    void _NextPos();
    void _PrePos();
    /// Toggle the vehicle and skin shop panels.
    void ShowPnlVehicle();
    void ShowStickShop();
    /// Replays the map after an advert (a rewarded video on a trial map).
    void ReplayGame();

    // [SECTION] ledger and end of run
    /// Adds points to a category and to the run total (ignored during the showcase).
    void AddScore(int amount, ScoreEnum type);
    /// The body came to rest: starts the 3 s countdown to the end of the run.
    void _End();
    /// The body moves again (or the run is reset): cancels a pending countdown.
    void StopEnd();
    /// Hands the run's figures to the missions.
    void SetScoreEndGame();
    /// End panel video buttons: three times the run's coins, 1000 coins, 200..999 coins.
    void X2Coin();
    void Get100Coin();
    void WatchVideo();
    /// The rate prompt's later button.
    void LaterRate();
    /// Coins the run paid (0.7 % of the score), set when the end panel counts them up.
    int CoinsEarned() const { return coinsEarned_; }

    // [SECTION] launch
    /// Gauge button pressed: starts charging (nothing once launched).
    void ClickForce();
    /// Gauge button released: launches, or after a launch resets through an interstitial.
    void UnClick();
    /// The rider lets go of the vehicle.
    void Eject();
    /// Shows or hides the eject button.
    void EnableEject(bool enable);

    // [SECTION] backdrop, music, particles
    /// Scatters the backdrop quads around `posi` over `zone` (world units, x and y).
    void InstantiateBGQuad(eng::Vec2 posi, eng::Vec2 zone);
    /// Returns every backdrop quad to the pool.
    void RecycleQuad();
    /// Starts (a random track) or stops the menu music; with sound off only `setting` calls
    /// act (the sound switch calls before it flips the stored value).
    void PlaySoundNhacNen(bool active, bool setting);
    /// Restarts the particle registry's node so that showcase effects vanish.
    eng::Routine _UnActiveParitcle();
    /// The backdrop quads currently shown.
    int BackdropQuadCount() const;

    // [SECTION] prop placement (GamePlayProps.cpp)
    /// Props button: glides the camera to the map's overview and shows the prop places.
    void ClickPropBt();
    /// A prop place was tapped: opens the prop shop for it (ignored through the interface).
    void GetPosiSetProp(PropHolder* PropPlace);
    /// An unlocked prop was chosen: it goes on the current place and the shop closes.
    void _CrePop(Prop* prop);
    /// The prop shop's close button.
    void UnActivePnlProp();
    /// Done button: leaves placement, the zoom from before it comes back over 1 s.
    void DoneProp();
    /// Whether the pointer is over the interface.
    bool CheckClickUi() const;
    /// The camera glide and zoom into the placement view.
    void SetCamFlProps();
    /// Zoom routine: orthographic size a -> b and the backdrop cameras' field of view
    /// fiedCamA -> fiedCamB over `duration` seconds of game time.
    eng::Routine LerpAtoB(float a, float b, float duration, float fiedCamA, float fiedCamB);

    // [SECTION] showcase (GamePlayShowcase.cpp)
    /// Builds and launches a new showcase crash behind the main menu.
    void AnimShowMainMenu();
    /// The showcase freeze: 0.25 s of game time later the time scale drops to 0.01 (only
    /// while the showcase plays).
    void ChangeSlowTime();
    /// Cancels every pending freeze, not only the last one started.
    void StopSlowTime();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// Opens or closes a shop panel over the run view (its next-item mark and slide-in tween on
    /// opening), with the click sound.
    void ToggleShop(eng::Node* panel, void (LevelCTL::*showNextBuy)(), int tween);
    eng::Routine CountDown();
    eng::Routine CountUp();
    eng::Routine SlowTime();
    eng::Routine abc(int Force);
    eng::Routine ShowNativeLater(float seconds);
    eng::Routine HideLater(eng::Ref<eng::Node> node, float seconds);
    /// One end panel row: shows `total` counted up in steps of a fifth, each text built by
    /// `text`; `skip` shows the total at once.
    eng::Routine CountRow(eng::Ref<eng::Label> label, int total,
                          std::function<std::string(int)> text, bool skip);
    /// Restarts the slide-in tweens of one row.
    static void SlideIn(const std::vector<eng::Ref<eng::TweenPosition>>& row);
    void ShowLiveScore();
    void ShowBestScore(int best);
    /// The character template of the profile's skin, or nullptr (logged).
    StickMan* SkinTemplate() const;
    /// The template of vehicle `id`, or nullptr.
    Vehicle* VehicleTemplate(int id) const;
    /// Sets pose `index` of the pose set of `_NameVehicle` on the character.
    void PlayPose(const std::vector<std::string>& poses);
    /// After a reset press or a replay: back to set-up with the gauge empty.
    void BackToSetUp(bool missionBanner);

    eng::ObjectPool quadPool_;
    eng::Ref<eng::Node> quadParent_;
    int coinsEarned_ = 0;
    /// The pose the run's character shows, for a re-created character without vehicle.
    std::string lastPose_;
    /// Every freeze still waiting (`_CoroSlowTime` is only the last).
    std::vector<eng::RoutineHandle> freezes_;
    /// The placement zoom running, and whether the camera is zoomed for placement (set on entry,
    /// cleared when the way back has finished): the sizes from before stay the "old" ones.
    eng::RoutineHandle propZoom_;
    bool propZoomed_ = false;
};
