/*
 * Runs one play session from set-up to the paid result. StartGame creates the character and
 * _CreMap the map; UnClick launches with the gauge's fill, and AddScore then feeds a run total and
 * a ledger by category. _End starts a countdown that StopEnd can cancel until the run is complete.
 * When it runs out, the mission is credited and CountUp counts the rows on the end panel and pays
 * the coins. ResetGame clears the score and the completion flag for the next try.
 */
#include "run/GamePlayCTL.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "hazards/Map.h"
#include "hazards/ParticlesManager.h"
#include "menus/GameLanguage.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "profile/Func.h"
#include "progression/MissionSet.h"
#include "ragdoll/StickMan.h"
#include "run/CameraFl.h"
#include "run/ForceBar.h"
#include "run/PropHolder.h"
#include "services/AdCheo.h"
#include "services/BridgeController.h"
#include "vehicles/Vehicle.h"

GamePlayCTL* GamePlayCTL::_instance = nullptr;

namespace {
// Pose of a fresh character in StartGame, held until a vehicle or pose choice replaces it.
constexpr const char* kStartPose = "1_Stand_NoVehicleNeck";
// Layers of the two backdrop bands: near for depths 0 to 25, far for 25 to 50.
constexpr int kNearLayer = 30, kFarLayer = 31;

void Show(const eng::Ref<eng::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void ShowLabel(const eng::Ref<eng::Label>& label, bool active) {
    if (label) label->node()->SetActive(active);
}

void Lay(const eng::Ref<eng::Grid>& grid) {
    if (grid) grid->Reposition();
}

/// Whole values without decimals, others in their shortest form.
std::string Num(float v) {
    char buf[32];
    // The shortest form of a float fits in 32 characters, so the error code is not tested.
    // to_chars writes no terminating zero, which is why the string is built from the two pointers.
    // 2 gives "2" and 2.5 gives "2.5".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Recurses through all children, so a quad made of several nodes ends up on one layer as a whole.
void SetLayerDeep(eng::Node* node, int layer) {
    node->SetLayer(layer);
    for (size_t i = 0; i < node->ChildCount(); ++i) SetLayerDeep(node->Child(i), layer);
}

MainMenuCTL* Menu() {
    return MainMenuCTL::_instance;
}

void Click() {
    if (MainMenuCTL* m = Menu()) m->ClickButton();
}

void CloseCrossPromotion() {
    if (AdCheo::instance) AdCheo::instance->CloseVideo();
}
}  // namespace

// [SECTION] start-up

void GamePlayCTL::Awake() {
    // Here rather than at start so that a character created in the same frame finds the
    // ledger ready. The step is 1/60 s exactly (0.016666668 in single precision): the float
    // value itself would drift against the engine's frame clock and drop a step now and then.
    eng::Engine::Get().time.fixedDeltaTime = 1.0 / 60.0;
    _instance = this;
    // AddScore looks a category up without creating it, so each one needs its zero entry before
    // the first score arrives.
    for (ScoreEnum type : kAllScoreEnums) AllScores.emplace(type, 0);
}

void GamePlayCTL::Start() {
    PlaySoundNhacNen(true, false);
}

void GamePlayCTL::OnDestroy() {
    // Clears the pointer only if it still names this object: a newer instance that registered
    // itself in Awake must stay reachable.
    if (_instance == this) _instance = nullptr;
    // InstantiateBGQuad creates the backdrop's container as a node of its own, so it is destroyed
    // explicitly here.
    if (quadParent_) eng::Engine::Get().Destroy(quadParent_.get());
}

// [SECTION] set-up

namespace {
/// Whether a template's resource path ends in the file `name` ("Characters/Ninja", "Ninja").
bool EndsWithName(const std::string& path, const std::string& name) {
    // Comparing sizes first leaves room for the slash, so the subtraction below cannot wrap
    // around. "Characters/Ninja" matches "Ninja" but not "inja", because the slash is part of the
    // comparison.
    return !name.empty() && path.size() > name.size() &&
           path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0;
}

/// The template of catalogue entry `id`: the one named as the catalogue names it first, so
/// only that one is built; any other with that ID if the names disagree.
template <class T>
T* TemplateById(const std::vector<eng::TemplateRef<T>>& templates, const std::string& name,
                int id) {
    for (const auto& t : templates)
        if (T* x = EndsWithName(t.Path(), name) ? t.Get() : nullptr; x && x->ID == id) return x;
    // Reached when no path fits the name, or when the named template carries another ID. Templates
    // are then fetched in list order until one has the ID.
    for (const auto& t : templates)
        if (T* x = t.Get(); x && x->ID == id) return x;
    return nullptr;
}
}  // namespace

StickMan* GamePlayCTL::SkinTemplate() const {
    // Without a Func instance the skin falls back to ID 1.
    int id = Func::_instance ? int(Func::_instance->StickManCurrent()) : 1;
    std::string name =
        Func::_instance ? Func::EntryText(Func::_instance->NodeStickShop(id), "NameDoll") : "";
    if (StickMan* s = TemplateById(_StickManPrefabs, name, id)) return s;
    eng::log::Error(eng::Str("run: no character template for skin ", id));
    return nullptr;
}

// An unknown ID gives null without a message from here; _InstanceVehicle logs it and lets the run
// go on without a vehicle.
Vehicle* GamePlayCTL::VehicleTemplate(int id) const {
    std::string name =
        Func::_instance ? Func::EntryText(Func::_instance->NodeVehicleShop(id), "NameVehicle") : "";
    return TemplateById(_VehiclesPrefabs, name, id);
}

void GamePlayCTL::StartGame() {
    eng::Engine& engine = eng::Engine::Get();
    engine.time.timeScale = 1;
    // The old character goes before its container is shown again: brought back to life and
    // destroyed in one frame, its bodies and joints would be rebuilt for nothing.
    if (_StickManCurrent) engine.Destroy(_StickManCurrent->node());
    _StickManCurrent = nullptr;
    Show(_ParentInstantiate, true);
    StopSlowTime();
    StartRoutine(_UnActiveParitcle());
    PlaySoundNhacNen(false, false);
    _IsAnimMainMenuIsPlay = false;
    // _NextPos and _PrePos look their poses up by this name, so until a vehicle is chosen they
    // step through the "None" set.
    _NameVehicle = "None";
    // The same size that SetTarGet takes as its base, so with the target centred the zoom already
    // is where the follow wants it.
    if (_CameraFl)
        _CameraFl->OrthoSize(8);
    else if (eng::Camera* cam = eng::Camera::Main())
        cam->orthographicSize = 8;
    Show(_ButtonPropDone, false);
    // A placement left through the menus: its zoom is over.
    if (propZoom_) StopRoutine(propZoom_);
    propZoomed_ = false;

    if (StickMan* templ = SkinTemplate()) {
        eng::Node* copy = engine.Instantiate(templ->node(), _ParentInstantiate.get());
        _StickManCurrent = copy->GetComponent<StickMan>();
    }
    if (_StickManCurrent) {
        // Remembered as well as shown, because InstantiateStick needs it to pose a replacement
        // copy.
        lastPose_ = kStartPose;
        _StickManCurrent->SetPose(lastPose_);
        if (_CameraFl) _CameraFl->SetTarGet(_StickManCurrent->_TargetFollowCam);
    }
    if (MissionSet::_instance) MissionSet::_instance->StartFillRun();
    _IsStartGame = false;
}

void GamePlayCTL::_CreMap(Map* map, bool istestmap) {
    eng::Engine& engine = eng::Engine::Get();
    if (!map) {
        eng::log::Error("run: no map template to build; the run stays as it was");
        return;
    }
    _isTestMap = istestmap;
    if (MapCurrent) engine.Destroy(MapCurrent->node());
    MapCurrent = nullptr;
    // These entries refer to prop places of the old map, so the list is emptied before the new
    // map's places are added.
    _PropHolder.clear();
    eng::Node* copy = engine.Instantiate(map->node(), _ParentInstantiate.get());
    MapCurrent = copy->GetComponent<Map>();
    if (MapCurrent) {
        if (Func::_instance) ShowBestScore(Func::_instance->GetBestScore(MapCurrent->ID));
        for (const auto& place : MapCurrent->PropPlace()) _PropHolder.push_back(place);
        eng::Node* centre = MapCurrent->_PosiCenterToCreateBG
                                ? MapCurrent->_PosiCenterToCreateBG.get()
                                : MapCurrent->node();
        InstantiateBGQuad(centre->Position().xy(), MapCurrent->_ZoonBornQuadBG.xy());
    }
    Show(_ButtonProp, !_PropHolder.empty());
    // True keeps the character that StartGame made. The call must also come before StopEnd, which
    // does nothing while _IsComplete is set; ResetGame is what clears that flag.
    ResetGame(true);
    if (_forceBar) _forceBar->ResetBar();
    StopEnd();
    // A new map always starts without a vehicle, under the "None" poses StartGame chose.
    if (_CurrentVehicle) engine.Destroy(_CurrentVehicle->node());
    _CurrentVehicle = nullptr;
}

// Yields null for an empty name, a missing file, a failed load or a template without a Map
// component. _CreMap accepts that null and leaves the run unchanged.
Map* GamePlayCTL::MapTemplate(const std::string& levelName) {
    std::string path = "Level/" + levelName;
    // Looked up first so that a missing file gives one error that names the map.
    if (levelName.empty() || eng::resources::FindFile(path).empty()) {
        eng::log::Error(eng::Str("run: map \"", levelName, "\" has no template ", path));
        return nullptr;
    }
    eng::Node* templ = eng::resources::LoadTemplate(path);
    Map* map = templ ? templ->GetComponent<Map>() : nullptr;
    if (templ && !map) eng::log::Error(eng::Str("run: ", path, " is no map template"));
    return map;
}

// With reset false the character and any vehicle are built anew first; with true they stay as they
// are, as when _CreMap puts a new map around them. Either way the score, ledger, buttons, props
// and map return to their set-up state.
void GamePlayCTL::ResetGame(bool reset) {
    _IsStartGame = false;
    // Re-created while the container is still hidden (behind the end panel): the old bodies
    // then go without being brought back for one frame.
    if (!reset) InstantiateStick();
    Show(_ParentInstantiate, true);
    eng::Engine::Get().time.timeScale = 1;
    _VehicleMisison = 0;
    ParticlesManager::StopAllEffect();
    _isClick = false;
    Show(_ButtonLeft, true);
    // Zeroes the values but keeps the entries, since AddScore counts only into categories that
    // already exist.
    for (auto& [type, total] : AllScores) total = 0;
    Score = 0;
    ShowLiveScore();
    Show(_ButtonEject, false);
    Show(_PnlEndGame, false);
    Show(_ButtonStart, true);
    if (MapCurrent) {
        for (auto& place : _PropHolder)
            if (place) place->Reset(false);
        MapCurrent->MapReset();
        // The map's loose bodies get their broadphase pairs and contacts now, while loading,
        // instead of in the first step of play.
        if (auto* physics = eng::PhysicsWorld::Current()) physics->Prime();
    }
    _IsComplete = false;
}

// Replaces the character and the vehicle, each only if present, with fresh copies that keep the
// skin, vehicle and pose choice. The character comes first, because the vehicle step ends by
// posing it.
void GamePlayCTL::InstantiateStick() {
    eng::Engine& engine = eng::Engine::Get();
    if (_StickManCurrent) {
        engine.Destroy(_StickManCurrent->node());
        _StickManCurrent = nullptr;
        if (StickMan* templ = SkinTemplate()) {
            eng::Node* copy = engine.Instantiate(templ->node(), _ParentInstantiate.get());
            _StickManCurrent = copy->GetComponent<StickMan>();
        }
        // The camera was following a node of the destroyed copy, so it has to be pointed at the
        // new one.
        if (_StickManCurrent && _CameraFl) _CameraFl->SetTarGet(_StickManCurrent->_TargetFollowCam);
        // Without a vehicle nothing below poses the fresh copy: it takes the pose last shown.
        if (_StickManCurrent && !_CurrentVehicle && !lastPose_.empty())
            _StickManCurrent->SetPose(lastPose_);
    }
    if (_CurrentVehicle) {
        engine.Destroy(_CurrentVehicle->node());
        _CurrentVehicle = nullptr;
        // The empty name makes the pose lookup reuse the set matched last: same poses, same
        // index.
        SetPoseWhenSelectNewVehicle(_idStringPose, "", false, false);
    }
}

// Shows the pose at numPose and remembers it for later copies. Without a character or any poses it
// returns before touching numPose or lastPose_.
void GamePlayCTL::PlayPose(const std::vector<std::string>& poses) {
    if (!_StickManCurrent || poses.empty()) return;
    // Also catches the -1 that _PrePos leaves behind when its pose list was empty.
    if (numPose < 0 || numPose >= int(poses.size())) {
        // A set shorter than the one the index came from: start it from its first pose.
        numPose = 0;
    }
    lastPose_ = poses[size_t(numPose)];
    _StickManCurrent->SetPose(lastPose_);
}

// Selects a vehicle and, unless anim is set, poses the character to match it. reset starts again
// from the first pose; InstantiateStick passes false so that the player's pose survives the
// re-creation. With anim the vehicle belongs to the main menu and the character is left alone.
void GamePlayCTL::SetPoseWhenSelectNewVehicle(int id, const std::string& nameVehicle, bool anim,
                                              bool reset) {
    if (reset) numPose = 0;
    _idStringPose = id;
    _NameVehicle = nameVehicle;
    // Comes before PlayPose, so the character has the new vehicle's _IsUseHolderFoot by the time
    // its pose is set.
    _InstanceVehicle(id, anim);
    std::vector<std::string> poses;
    if (Func::_instance) poses = Func::_instance->StringNamePose(nameVehicle);
    if (!anim) PlayPose(poses);
    Show(_PnlVehicle, false);
    if (!_IsAnimMainMenuIsPlay) BridgeController::HideNative();
}

void GamePlayCTL::_InstanceVehicle(int id, bool anim) {
    eng::Engine& engine = eng::Engine::Get();
    if (_CurrentVehicle) engine.Destroy(_CurrentVehicle->node());
    _CurrentVehicle = nullptr;
    // ID 0 means no vehicle: the old one has just been removed and nothing takes its place.
    if (id == 0) return;
    Vehicle* templ = VehicleTemplate(id);
    if (!templ) {
        eng::log::Info(eng::Str("run: no vehicle template with ID ", id, "; running without"));
        return;
    }
    eng::Node* copy =
        engine.Instantiate(templ->node(), templ->node()->Position(), eng::Quat::Identity());
    Vehicle* vehicle = copy->GetComponent<Vehicle>();
    // The menu's vehicle goes into its own field and _CurrentVehicle stays null, so launching,
    // scoring and resetting a run do not act on it.
    if (anim) {
        _CurrentVehicleMainMenu = vehicle;
        return;
    }
    _CurrentVehicle = vehicle;
    copy->SetParent(_ParentInstantiate.get(), true);
    if (_StickManCurrent && vehicle) _StickManCurrent->_IsUseHolderFoot = vehicle->_IsUseHolderFoot;
}

void GamePlayCTL::_NextPos() {
    ++numPose;
    std::vector<std::string> poses;
    if (Func::_instance) poses = Func::_instance->StringNamePose(_NameVehicle);
    // Wraps to the start: with three poses, index 2 becomes 3 and then 0. An empty list gives 0 as
    // well.
    if (numPose >= int(poses.size())) numPose = 0;
    PlayPose(poses);
    Click();
}

void GamePlayCTL::_PrePos() {
    --numPose;
    std::vector<std::string> poses;
    if (Func::_instance) poses = Func::_instance->StringNamePose(_NameVehicle);
    // Wraps to the end: with three poses, index 0 becomes -1 and then 2.
    if (numPose < 0) numPose = int(poses.size()) - 1;
    PlayPose(poses);
    Click();
}

// Opens or closes a shop panel with the same button, reading the current state from the panel
// itself. showNextBuy is the LevelCTL check that belongs to this shop, called only on opening, and
// tween is the number passed to PlayTweenShop.
void GamePlayCTL::ToggleShop(eng::Node* panel, void (LevelCTL::*showNextBuy)(), int tween) {
    if (panel) {
        bool shown = !panel->ActiveSelf();
        panel->SetActive(shown);
        if (shown) {
            if (LevelCTL::_instance) (LevelCTL::_instance->*showNextBuy)();
            if (MainMenuCTL* m = Menu()) m->PlayTweenShop(tween);
            BridgeController::ShowNative();
        } else {
            BridgeController::HideNative();
        }
    }
    Click();
}

void GamePlayCTL::ShowPnlVehicle() {
    ToggleShop(_PnlVehicle, &LevelCTL::CheckShowNextBuyVehicle, 1);
}

void GamePlayCTL::ShowStickShop() {
    ToggleShop(_PnlStickShop, &LevelCTL::CheckShowNextBuyStick, 2);
}

// The order matters: StopEnd returns at once while _IsComplete is set, so ResetGame has to clear
// the flag before the countdown and its label can be put away.
void GamePlayCTL::BackToSetUp(bool missionBanner) {
    ResetGame(false);
    if (_forceBar) _forceBar->ResetBar();
    StopEnd();
    if (missionBanner && MissionSet::_instance) MissionSet::_instance->StartFillRun();
    CloseCrossPromotion();
}

void GamePlayCTL::ReplayGame() {
    eng::Ref<GamePlayCTL> self = this;
    // Runs as an ad callback, perhaps much later, so it holds a Ref and checks that this object
    // still exists instead of capturing a bare pointer. A trial map asks for a rewarded video,
    // other maps for an interstitial, and without a menu the replay starts at once.
    auto replay = [self] {
        if (self) self->BackToSetUp(true);
    };
    if (MainMenuCTL* m = Menu()) {
        if (_isTestMap)
            m->RewardAds(replay, nullptr);
        else
            m->InterAds(true, replay);
    } else {
        replay();
    }
    // Does not wait for the callback: these two calls may run before the reset does.
    BridgeController::LoadNative(1);
    BridgeController::HideNative();
}

// [SECTION] ledger

void GamePlayCTL::ShowLiveScore() {
    if (_TxtScore) _TxtScore->text = GameLanguage::getText("Score") + ": " + std::to_string(Score);
}

void GamePlayCTL::ShowBestScore(int best) {
    if (_TxtBestScore) _TxtBestScore->text = std::to_string(best);
}

void GamePlayCTL::AddScore(int amount, ScoreEnum type) {
    // While the main menu's animation plays, hits must change neither the score nor a map's best
    // score.
    if (_IsAnimMainMenuIsPlay) return;
    // The ledger saturates instead of wrapping: no content can turn a run's total negative.
    auto saturated = [](int a, int b) {
        // Two ints added in 64 bits cannot overflow, so the clamp sees the true sum: 2147483000 +
        // 1000 is stored as 2147483647.
        int64_t sum = int64_t(a) + int64_t(b);
        return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    };
    Score = saturated(Score, amount);
    ShowLiveScore();
    // Kept during the run, trial maps included, so a crash cut short still counts.
    if (MapCurrent && Func::_instance && Func::_instance->GetBestScore(MapCurrent->ID) < Score) {
        Func::_instance->SetBestScore(MapCurrent->ID, Score);
        ShowBestScore(Score);
    }
    // A category without an entry still counts in the run total.
    auto it = AllScores.find(type);
    if (it != AllScores.end()) it->second = saturated(it->second, amount);
}

// Starts the countdown to the end of the run. Once the run is complete it does nothing, so a late
// call cannot bring up the end panel and pay a second time.
void GamePlayCTL::_End() {
    if (_IsComplete) return;
    // A second rest before the first countdown ended restarts it from 3.
    if (_CoroCountDown) StopRoutine(_CoroCountDown);
    _CoroCountDown = StartRoutine(CountDown());
}

// Cancels a pending countdown and hides its figure. After completion it leaves everything alone
// until ResetGame has cleared _IsComplete.
void GamePlayCTL::StopEnd() {
    if (_IsComplete) return;
    if (_CoroCountDown) StopRoutine(_CoroCountDown);
    _CoroCountDown = {};
    ShowLabel(_TxtCountDown, false);
}

eng::Routine GamePlayCTL::CountDown() {
    // Game time, so slow motion stretches it: 3, 2, 1 and the run is over 3 s after _End.
    int counter = 3;
    // This first wait shows nothing. The 3 then appears at 0.75 s, the 2 at 1.5 s and the 1 at
    // 2.25 s, and the loop ends at 3 s.
    co_await eng::WaitSeconds(0.75f);
    while (counter > 0) {
        if (_TxtCountDown) {
            _TxtCountDown->node()->SetActive(true);
            _TxtCountDown->text = std::to_string(counter);
            // Looked up at the first figure and kept, so later countdowns reuse the same tweens.
            if (!_tweenScaleCountDown)
                _tweenScaleCountDown = _TxtCountDown->GetComponent<eng::TweenScale>();
            if (!_tweenPositionCountDown)
                _tweenPositionCountDown = _TxtCountDown->GetComponent<eng::TweenPosition>();
            // Rewound and played again for each figure, because a tween that has finished would
            // otherwise stay at its end.
            for (eng::Tweener* t : {static_cast<eng::Tweener*>(_tweenScaleCountDown.get()),
                                    static_cast<eng::Tweener*>(_tweenPositionCountDown.get())}) {
                if (!t) continue;
                t->ResetToBeginning();
                t->PlayForward();
            }
        }
        --counter;
        co_await eng::WaitSeconds(0.75f);
    }
    // The buttons stay hidden while the rows count; CountUp shows the one that fits the map after
    // it has paid the coins.
    Show(_BtnX2CoinEndGame, false);
    Show(BtnReplay, false);
    Show(_BtnBackToMenu, false);
    // LaterRate sets this count to 0, so after a refusal the rating panel comes back at the
    // seventh finished run and not before.
    ++_CountRate;
    if (_CountRate > 6 && Func::_instance && !Func::_instance->IsRate())
        if (MainMenuCTL* m = Menu()) m->ActivePnlRate(true);
    // Reads the character and vehicle for the mission while they still hold this run's figures,
    // ahead of the CountUp routine, which may set a short _AirTime to 0.
    SetScoreEndGame();
    ShowLabel(_TxtCountDown, false);
    Show(_PnlEndGame, true);
    StartRoutine(CountUp());
    ++countSuggestEndGame;
    // Counted from 0, the fifth finished run passes this test, clears both suggestion counters and
    // asks LevelCTL for a map to suggest.
    if (countSuggestEndGame > 4) {
        countSuggestEndGame = 0;
        countSuggestBackMenu = 0;
        if (LevelCTL::_instance) LevelCTL::_instance->SetSuggestMap();
    }
    // Hides the character and map behind the end panel; ResetGame shows the container again.
    Show(_ParentInstantiate, false);
    // From here on _End and StopEnd return at once, until ResetGame clears the flag.
    _IsComplete = true;
    _CoroCountDown = {};
    Show(_ButtonStart, false);
    if (AdCheo::instance) AdCheo::instance->ShowVideoEndGame();
    eng::log::Info(eng::Str("run finished with score ", Score));
    StartRoutine(ShowNativeLater(0.2f));
}

eng::Routine GamePlayCTL::ShowNativeLater(float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    BridgeController::ShowNative();
}

// Converts the run into the unit the current mission counts in and adds it to the saved progress.
// SetEndMission follows even when nothing was added, so it sees the progress after this run.
void GamePlayCTL::SetScoreEndGame() {
    if (MainMenuCTL* m = Menu()) m->PlayTweenEndGame();
    Func* f = Func::_instance;
    MissionSet* mission = MissionSet::_instance;
    if (f && mission) {
        StickMan* man = _StickManCurrent.get();
        Vehicle* vehicle = _CurrentVehicle.get();
        float add = 0;
        switch (mission->_MissionType) {
            case GoalType::Score:
                add = float(Score);
                break;
            case GoalType::ScoreWithoutVehicle:
                add = vehicle ? 0.0f : float(Score);
                break;
            case GoalType::Flips:
                // The ledger holds points, so dividing by the points of one flip gives the number
                // of flips: 1500 points at 500 each add 3. The zero test guards the division.
                if (man && man->_FlipScore != 0)
                    add = float(AllScores[ScoreEnum::Flip]) / man->_FlipScore;
                break;
            case GoalType::VehicleParts:
                add = vehicle ? float(vehicle->_TotalBreak) : 0.0f;
                break;
            case GoalType::Air:
                // Only whole seconds count towards the mission: 2.9 adds 2.
                add = man ? float(int(man->_AirTime)) : 0.0f;
                break;
            case GoalType::Bones:
                // A mission for one named bone is counted by the body part at each break.
                if (man && f->PartBreakBoneMission().empty()) add = float(man->_TotalBoneBreak);
                break;
            case GoalType::Velocity:
                add = float(_VehicleMisison);
                break;
        }
        // Added to the saved count instead of replacing it, so a mission can be filled over
        // several runs. A run that contributes nothing skips the write.
        if (add != 0) f->MissionSaveCurrentCount(f->MissionSaveCurrentCount() + add);
    }
    if (mission) mission->SetEndMission();
}

void GamePlayCTL::SlideIn(const std::vector<eng::Ref<eng::TweenPosition>>& row) {
    for (const auto& t : row) {
        if (!t) continue;
        t->ResetToBeginning();
        t->PlayForward();
    }
}

eng::Routine GamePlayCTL::CountRow(eng::Ref<eng::Label> label, int total,
                                   std::function<std::string(int)> text, bool skip) {
    // A fifth of the total per 0.1 s. For 103 the step is 20 and the label shows 20, 40, 60, 80,
    // 100 and 120 before the exact 103. Totals from -4 to 4 give a step of 0, which would never
    // end the loop, so they are shown at once; a larger negative total never enters it.
    int step = total / 5;
    if (!skip && step != 0) {
        for (int value = 0; value < total;) {
            value += step;
            if (label) label->text = text(value);
            co_await eng::WaitRealSeconds(0.1f);
        }
    }
    // Sets the exact total, because the stepped values can end past it.
    if (label) label->text = text(total);
}

eng::Routine GamePlayCTL::CountUp() {
    // Real time throughout: the panel counts at the same pace in slow motion or paused. The
    // figures are taken now, so leaving for the menu mid-count still pays this run's coins.
    const int score = Score;
    std::map<ScoreEnum, int> totals = AllScores;
    if (_TxtTotalScore)
        _TxtTotalScore->text = GameLanguage::getText("Score") + ": " + std::to_string(score);
    Lay(_GridEndGameTxt);
    const std::vector<eng::Ref<eng::TweenPosition>>* rows[] = {
        &__TweenTxtDmgScore,         &_TweenTxtAirTimeScore,      &_TweenFlipScore,
        &_TweenTxtBoneBreakingScore, &_TweenVehicleBreakingScore, &_TweenTxtCoinEard};
    // Puts all rows at their starting positions before the first one slides in, so none is seen at
    // its final place ahead of its turn. The index runs over the damage row's length, and the
    // inner test covers rows that are shorter.
    for (size_t i = 0; i < __TweenTxtDmgScore.size(); ++i)
        for (auto* row : rows)
            if (i < row->size() && (*row)[i]) (*row)[i]->node()->SetLocalPosition((*row)[i]->from);

    eng::Ref<StickMan> man = _StickManCurrent;  // may go with a reset mid-count
    // Noted before the first wait, since the vehicle can be destroyed while the rows are still
    // counting.
    bool hadVehicle = bool(_CurrentVehicle);
    auto number = [](int v) { return std::to_string(v); };

    SlideIn(__TweenTxtDmgScore);
    co_await eng::WaitRealSeconds(0.15f);
    co_await CountRow(_TxtDmgScore, totals[ScoreEnum::Regular], number, false);
    SlideIn(_TweenTxtAirTimeScore);
    co_await eng::WaitRealSeconds(0.15f);

    // A flight under one second is reported as 0 seconds and its row appears without counting up.
    // The air points of the ledger are still shown in full.
    bool shortFlight = !man || man->_AirTime < 1;
    if (man && man->_AirTime < 1) man->_AirTime = 0;
    int airSeconds = man ? int(man->_AirTime) : 0;
    std::string airTail =
        " (~" + std::to_string(airSeconds) + " " + GameLanguage::getText("Seconds") + ")";
    // The lambda refers to airTail, which lives in this routine's frame. Awaiting the row here
    // keeps that string alive until the last call of the lambda; starting the row separately would
    // not.
    co_await CountRow(
        _TxtAirTimeScore, totals[ScoreEnum::Air],
        [&airTail](int v) { return std::to_string(v) + airTail; }, shortFlight);
    SlideIn(_TweenFlipScore);
    co_await eng::WaitRealSeconds(0.15f);

    float flipScore = man ? man->_FlipScore : 0;
    float flips = flipScore != 0 ? float(totals[ScoreEnum::Flip]) / flipScore : 0;
    std::string flipTail = " (" + Num(flips) + " " + GameLanguage::getText("Flips") + ")";
    co_await CountRow(
        _TxtFlipScore, totals[ScoreEnum::Flip],
        [&flipTail](int v) { return std::to_string(v) + flipTail; }, false);
    SlideIn(_TweenTxtBoneBreakingScore);
    co_await eng::WaitRealSeconds(0.15f);

    std::string boneTail = " (" + std::to_string(man ? man->_TotalBoneBreak : 0) + " " +
                           GameLanguage::getText("Times") + ")";
    co_await CountRow(
        _TxtBoneBreakingScore, totals[ScoreEnum::BoneBreak],
        [&boneTail](int v) { return std::to_string(v) + boneTail; }, false);
    // Switches the label's parent, so the whole row goes when the run had no vehicle.
    if (_TxtVehicleBreakingScore && _TxtVehicleBreakingScore->node()->Parent())
        _TxtVehicleBreakingScore->node()->Parent()->SetActive(hadVehicle);
    SlideIn(_TweenVehicleBreakingScore);
    co_await eng::WaitRealSeconds(0.15f);

    if (hadVehicle) {
        int parts = _CurrentVehicle ? _CurrentVehicle->_TotalBreak : 0;
        std::string partTail =
            " (" + std::to_string(parts) + " " + GameLanguage::getText("Parts") + ")";
        co_await CountRow(
            _TxtVehicleBreakingScore, totals[ScoreEnum::VehicleBreak],
            [&partTail](int v) { return std::to_string(v) + partTail; }, false);
    }
    Lay(_GridEndGameTxt);
    SlideIn(_TweenTxtCoinEard);
    co_await eng::WaitRealSeconds(0.15f);

    // 0.7 % of the score in single precision, truncated: 10000 pays 70, 999 pays 6.
    int coins = int(std::fabs(float(score)) * 0.007f);
    // Kept for X2Coin, which works out its bonus from it after this routine has moved on.
    coinsEarned_ = coins;
    co_await CountRow(_TxtCoinEarns, coins, number, false);
    if (coins != 0) {
        if (_TweenScale) {
            _TweenScale->ResetToBeginning();
            _TweenScale->PlayForward();
        }
        if (MainMenuCTL* m = Menu()) {
            eng::Vec2 from = _TranSinhTien ? _TranSinhTien->Position().xy() : eng::Vec2{};
            m->StartAnimCoin(from, false, {});
            // Winnings are passed to SetCoin with a minus sign, here as in the reward buttons; a
            // positive amount would not be a payment.
            m->SetCoin(-coins, 0);
        }
    }
    // The run is paid: a last-good copy now holds it should the profile be damaged later.
    if (Func::_instance) Func::_instance->KeepLastGood();

    co_await eng::WaitRealSeconds(1);
    Show(_BtnX2CoinEndGame, false);
    Lay(_GridButtonBottom);
    // A trial map offers the way back to the menu in place of a replay.
    Show(BtnReplay, !_isTestMap);
    if (_isTestMap) Show(_BtnBackToMenu, true);
}

// [SECTION] reward buttons

void GamePlayCTL::X2Coin() {
    Click();
    MainMenuCTL* m = Menu();
    if (!m) return;
    eng::Ref<GamePlayCTL> self = this;
    m->RewardAds(
        [self] {
            // The video can outlast this object and the menu, so both are checked again when the
            // reward arrives.
            if (!self || !Menu()) return;
            // Comes on top of what CountUp already paid, which makes four times the run's coins in
            // all: 70 paid earlier plus 210 here gives 280.
            int extra = 3 * self->coinsEarned_;
            Menu()->SetCoin(-extra, 4.5f);
            Show(self->_BtnX2CoinEndGame, false);
            Lay(self->_GridButtonBottom);
            Menu()->ShowPnlCoin(extra);
        },
        nullptr);
}

void GamePlayCTL::Get100Coin() {
    Click();
    if (MainMenuCTL* m = Menu())
        m->RewardAds(
            [] {
                // Captures nothing from this object, so the 1000 coins are paid even if the run is
                // gone by then; only the menu has to exist.
                if (Menu()) Menu()->SetCoin(-1000, 0);
            },
            nullptr);
    // Gone whether or not the video was watched.
    Show(_BtnGet1000Coin, false);
}

void GamePlayCTL::WatchVideo() {
    Click();
    MainMenuCTL* m = Menu();
    if (!m) return;
    eng::Ref<GamePlayCTL> self = this;
    m->RewardAds(
        [self] {
            if (!self || !Menu()) return;
            int coins = eng::Engine::Get().random.RangeInclusive(200, 999);
            Menu()->SetCoin(-coins, 4.5f);
            Menu()->ShowPnlCoin(coins);
            if (self->_TxtCoin) {
                self->_TxtCoin->text = "+" + std::to_string(coins);
                self->_TxtCoin->node()->SetActive(true);
                self->StartRoutine(self->HideLater(self->_TxtCoin->node(), 1));
            }
        },
        nullptr);
}

// Takes a Ref, so a node destroyed during the wait is skipped. The wait is in real time and ends
// even while the game is paused.
eng::Routine GamePlayCTL::HideLater(eng::Ref<eng::Node> node, float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    if (node) node->SetActive(false);
}

void GamePlayCTL::LaterRate() {
    Click();
    if (MainMenuCTL* m = Menu()) m->ActivePnlRate(false);
    _CountRate = 0;
}

// [SECTION] launch

void GamePlayCTL::ClickForce() {
    // After a launch the press does nothing; the reset is left to the release, in UnClick.
    if (_isClick) return;
    if (_forceBar) _forceBar->Click();
    BridgeController::LoadNative(2);
    Show(_ButtonLeft, false);
}

// The release of the gauge button has two meanings, chosen by _isClick: the first one launches the
// run, and one after that asks for a reset. ResetGame clears the flag, which makes the next
// release a launch again.
void GamePlayCTL::UnClick() {
    if (_isClick) {
        // After a launch the gauge button resets the run, through an interstitial.
        eng::Ref<GamePlayCTL> self = this;
        auto reset = [self] {
            if (!self) return;
            self->ResetGame(false);
            if (self->_forceBar) self->_forceBar->ResetBar();
            self->StopEnd();
            BridgeController::LoadNative(1);
        };
        if (MainMenuCTL* m = Menu())
            m->InterAds(true, reset);
        else
            reset();
        return;
    }
    _isClick = true;
    // Character and vehicle receive the same force, the gauge's fill from 0 to 1. Without a gauge
    // both are launched with 0.
    float amount = 0;
    if (_forceBar) {
        _forceBar->UnClick();
        amount = _forceBar->Value();
    }
    if (_StickManCurrent) _StickManCurrent->_AddArowForce(amount);
    if (_CurrentVehicle) _CurrentVehicle->AddForce(amount);
    Show(_ButtonLeft, false);
    // Ejecting needs a vehicle to leave, so a run on foot never gets the button here.
    if (_CurrentVehicle) Show(_ButtonEject, true);
    if (MapCurrent) MapCurrent->Spawner();
    _IsStartGame = true;
}

void GamePlayCTL::Eject() {
    if (_StickManCurrent) _StickManCurrent->Eject();
    Show(_ButtonEject, false);
    Click();
}

void GamePlayCTL::EnableEject(bool enable) {
    Show(_ButtonEject, enable);
}

// [SECTION] backdrop, music, particles

void GamePlayCTL::InstantiateBGQuad(eng::Vec2 posi, eng::Vec2 zone) {
    eng::Engine& engine = eng::Engine::Get();
    if (!_QuadPrefabs) {
        eng::log::Error("run: no backdrop quad template");
        return;
    }
    if (!quadParent_) quadParent_ = engine.CreateNode("BackdropQuads");
    // Returns the previous map's quads to the pool before new ones are spawned, so they can be
    // used again and two backdrops never overlap.
    quadPool_.RecycleAll(_QuadPrefabs.get());
    eng::Random& random = engine.random;
    struct Band {
        float zMin, zMax;
        int layer;
    };
    // Each band draws its own count of 40 to 69, so a backdrop has between 80 and 138 quads.
    for (Band band : {Band{0, 25, kNearLayer}, Band{25, 50, kFarLayer}}) {
        int count = random.RangeInclusive(40, 69);
        for (int i = 0; i < count; ++i) {
            // The zone is centred on posi: a width of 20 around x = 5 spreads the quads from -5 to
            // 15.
            float x = posi.x + random.Range(-zone.x / 2, zone.x / 2);
            float y = posi.y + random.Range(-zone.y / 2, zone.y / 2);
            float z = random.Range(band.zMin, band.zMax);
            eng::Node* quad = quadPool_.Spawn(_QuadPrefabs.get(), {x, y, z}, eng::Quat::Identity(),
                                              quadParent_.get());
            quad->SetRotation(eng::Quat::FromZ(float(random.Range(0, 360))));
            SetLayerDeep(quad, band.layer);
        }
    }
}

void GamePlayCTL::RecycleQuad() {
    if (_QuadPrefabs) quadPool_.RecycleAll(_QuadPrefabs.get());
}

int GamePlayCTL::BackdropQuadCount() const {
    return _QuadPrefabs ? quadPool_.CountSpawned(_QuadPrefabs.get()) : 0;
}

void GamePlayCTL::PlaySoundNhacNen(bool active, bool setting) {
    // A Sound() of -1 ends the call here, stop requests included, unless the caller passes setting
    // as true.
    if (Func::_instance && Func::_instance->Sound() == -1.0f && !setting) return;
    if (!_AudioSourceGameNen) return;
    if (!active) {
        _AudioSourceGameNen->Stop();
        return;
    }
    // With no tracks there is nothing to pick, and indexing the empty list would be out of range.
    if (_ListNhacNen.empty()) return;
    int pick = eng::Engine::Get().random.Range(0, int(_ListNhacNen.size()));
    _AudioSourceGameNen->Play(_ListNhacNen[size_t(pick)]);
}

eng::Routine GamePlayCTL::_UnActiveParitcle() {
    // A local copy, so the node shown again after the wait is the one that was hidden, even if
    // _ParticleMng has changed meanwhile.
    eng::Ref<eng::Node> particles = _ParticleMng;
    Show(particles, false);
    co_await eng::WaitSeconds(0.1f);
    Show(particles, true);
}
