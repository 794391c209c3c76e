// Prop placement of the run controller: the props button glides the camera to the map's
// overview, tapping a place opens the prop shop, and the chosen prop stands on that place until
// another map is built.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/TweenPosition.h"
#include "hazards/Map.h"
#include "menus/LevelCTL.h"
#include "menus/MainMenuCTL.h"
#include "ragdoll/StickMan.h"
#include "run/CameraFl.h"
#include "run/GamePlayCTL.h"
#include "run/PropHolder.h"

namespace {
constexpr int kInterfaceLayer = 5;

void ClickSound() {
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->ClickButton();
}

void ShowNode(const eng::Ref<eng::Node>& n, bool active) {
    if (n) n->SetActive(active);
}

// Prefers the camera on the follow's own node and falls back to the engine's main camera. The
// result can be null, so callers test it.
eng::Camera* MainCamera(const eng::Ref<CameraFl>& follow) {
    if (follow)
        if (auto* cam = follow->node()->GetComponent<eng::Camera>()) return cam;
    return eng::Camera::Main();
}
}  // namespace

// DoneProp mirrors this: a button or place switched here must be switched back there. With the
// gauge button hidden, it cannot be pressed during placement.
void GamePlayCTL::ClickPropBt() {
    SetCamFlProps();
    ShowNode(_ButtonStart, false);
    ShowNode(_ButtonPropDone, true);
    for (auto& place : _PropHolder)
        if (place) place->node()->SetActive(true);
    ShowNode(_ButtonLeft, false);
}

void GamePlayCTL::SetCamFlProps() {
    eng::Camera* cam = MainCamera(_CameraFl);
    if (!_tweenPositionCamera && _CameraFl)
        _tweenPositionCamera = _CameraFl->node()->GetComponent<eng::TweenPosition>();
    if (_CameraFl) _CameraFl->SetTarGet(nullptr);
    if (_tweenPositionCamera && MapCurrent) {
        // Starting from the camera's present local position lets the glide begin wherever the run
        // left it. Without a map there is no destination, so the tween is left alone.
        _tweenPositionCamera->from = _tweenPositionCamera->node()->LocalPosition();
        _tweenPositionCamera->to = MapCurrent->_CameraPropPosi;
        _tweenPositionCamera->PlayForward();
        _tweenPositionCamera->ResetToBeginning();
    }
    float size = cam ? cam->orthographicSize : 8.0f;
    // Entered again before the way back has finished (or twice): the sizes in force now are
    // mid-glide ones, and the ones from before the first entry must come back.
    if (!propZoomed_) {
        _CameraPropOrthoSizeOld = size;
        _CamFiedOfViewOld = _1 ? _1->fieldOfView : 60.0f;
    }
    propZoomed_ = true;
    float target = MapCurrent ? MapCurrent->_CameraPropOrthoSize : size;
    float fov = eng::Engine::Get().random.Range(15.0f, 40.0f);
    // Two zooms would write the same cameras each frame. Stopping a way back also keeps it from
    // clearing propZoomed_: entered at size 8 and entered again at 10 on the way back, the stored
    // size stays 8.
    if (propZoom_) StopRoutine(propZoom_);
    propZoom_ = StartRoutine(LerpAtoB(size, target, 0.75f, _CamFiedOfViewOld, fov));
}

eng::Routine GamePlayCTL::LerpAtoB(float a, float b, float duration, float fiedCamA,
                                   float fiedCamB) {
    // A duration of zero or less gets a huge rate, so the first step with time passing lands on
    // the end values.
    float rate = duration > 0 ? 1.0f / duration : 1e9f;
    float t = 0;
    for (;;) {
        t += eng::Engine::Get().time.deltaTime * rate;
        // Clamping stops an overshoot: from 8 to 12 over 1 s with 0.4 s frames, t runs 0.4, 0.8,
        // 1.2 and the size 9.6, 11.2, 12.
        float k = t < 1 ? t : 1;
        if (eng::Camera* cam = MainCamera(_CameraFl)) cam->orthographicSize = a + (b - a) * k;
        float fov = fiedCamA + (fiedCamB - fiedCamA) * k;
        if (_1) _1->fieldOfView = fov;
        if (_2) _2->fieldOfView = fov;
        co_await eng::NextFrame();
        // Tested after the yield, so a caller awaiting this resumes one frame after the final
        // values are set.
        if (t >= 1) break;
    }
}

bool GamePlayCTL::CheckClickUi() const {
    eng::Node* hit = eng::input::InterfaceHit(eng::input::PointerPosition());
    // A node on layer 0 is drawn on its parent's layer.
    while (hit && hit->Layer() == 0) hit = hit->Parent();
    // A pointer over nothing, or a chain of layer 0 nodes up to the root, leaves hit null and
    // counts as outside the interface.
    return hit && hit->Layer() == kInterfaceLayer;
}

void GamePlayCTL::GetPosiSetProp(PropHolder* PropPlace) {
    if (CheckClickUi()) return;
    ShowNode(_PnlProp, true);
    if (LevelCTL::_instance) LevelCTL::_instance->CheckShowNextBuyProp();
    if (MainMenuCTL::_instance) MainMenuCTL::_instance->PlayTweenShop(3);
    // Remembered for _CrePop, which runs later, when the shop reports a choice.
    _PropCurrent = PropPlace;
    ClickSound();
}

void GamePlayCTL::_CrePop(Prop* prop) {
    // This flips the panel rather than hiding it, so it relies on GetPosiSetProp having opened it.
    if (_PnlProp) _PnlProp->SetActive(!_PnlProp->ActiveSelf());
    if (_PropCurrent)
        _PropCurrent->GetProp(prop);
    else
        eng::log::Info("run: a prop was chosen with no place to put it on");
    ClickSound();
}

void GamePlayCTL::UnActivePnlProp() {
    ShowNode(_PnlProp, false);
}

void GamePlayCTL::DoneProp() {
    ShowNode(_ButtonStart, true);
    ShowNode(_ButtonPropDone, false);
    if (_CameraFl && _StickManCurrent) _CameraFl->SetTarGet(_StickManCurrent->_TargetFollowCam);
    eng::Camera* cam = MainCamera(_CameraFl);
    // The way back starts from the sizes in force, so leaving in mid-glide causes no jump.
    float size = cam ? cam->orthographicSize : _CameraPropOrthoSizeOld;
    float fov = _1 ? _1->fieldOfView : _CamFiedOfViewOld;
    if (propZoom_) StopRoutine(propZoom_);
    eng::Ref<GamePlayCTL> self = this;
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine frame. Captures would dangle, because the lambda object is gone once this
    // statement ends.
    propZoom_ = StartRoutine(
        [](eng::Ref<GamePlayCTL> run, float a, float b, float fa, float fb) -> eng::Routine {
            co_await run->LerpAtoB(a, b, 1.0f, fa, fb);
            if (run) run->propZoomed_ = false;
        }(self, size, _CameraPropOrthoSizeOld, fov, _CamFiedOfViewOld));
    for (auto& place : _PropHolder)
        if (place) place->node()->SetActive(false);
    ShowNode(_ButtonLeft, true);
    ClickSound();
}
