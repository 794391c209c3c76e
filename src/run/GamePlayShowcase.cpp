// The run controller's main-menu showcase: the profile's skin on a showcase vehicle, launched
// into one of the showcase sceneries with a random prop, frozen into an almost still frame a
// moment after it hits something. Silent and scoreless: the rest of the game reads
// `_IsAnimMainMenuIsPlay`.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "profile/Func.h"
#include "ragdoll/StickMan.h"
#include "run/CameraFl.h"
#include "run/GamePlayCTL.h"
#include "run/Prop.h"
#include "vehicles/Vehicle.h"

namespace {

struct ShowcaseVehicle {
    int id;
    const char* poseSet;
};
constexpr ShowcaseVehicle kShowcaseVehicles[] = {
    {13, "Vespa"}, {14, "Moto"}, {15, "Moto 2"}, {17, "Truck"}};

constexpr float kFrozenScale = 0.01f;

}  // namespace

void GamePlayCTL::AnimShowMainMenu() {
    eng::Engine& engine = eng::Engine::Get();
    engine.time.timeScale = 1;
    // A freeze still pending from the previous showcase would stop this one early.
    StopSlowTime();

    if (_CameraFl) _CameraFl->SetTarGet(nullptr);
    eng::Camera* cam = _CameraFl ? _CameraFl->GetComponent<eng::Camera>() : eng::Camera::Main();
    if (cam) {
        cam->node()->SetPosition({0, 4.47f, -10});
        if (_CameraFl)
            _CameraFl->OrthoSize(8);
        else
            cam->orthographicSize = 8;
    }

    _IsAnimMainMenuIsPlay = true;

    for (auto& scenery : _MapAnim)
        if (scenery) scenery->SetActive(false);
    int index = _MapAnim.empty() ? 0 : engine.random.Range(0, int(_MapAnim.size()));
    if (!_MapAnim.empty() && _MapAnim[size_t(index)]) _MapAnim[size_t(index)]->SetActive(true);
    // The carrier goes to the scenery's start before the doll and vehicle are built on it, so
    // they end where a move of the carrier would put them without teleporting their bodies.
    const eng::Vec3 carrier = index == 0   ? eng::Vec3{-30, 0, 0}
                              : index == 1 ? eng::Vec3{-30, 11.16f, 0}
                                           : eng::Vec3{0, 0, 0};
    if (ParentAnim) ParentAnim->SetPosition(carrier);

    if (_StickManMainMenu) engine.Destroy(_StickManMainMenu->node());
    _StickManMainMenu = nullptr;
    if (_CurrentVehicleMainMenu) engine.Destroy(_CurrentVehicleMainMenu->node());
    _CurrentVehicleMainMenu = nullptr;

    // Straight under the carrier, with the template's own local placement (as under the run's
    // container at the origin, then carried along): no doll built in a hidden container and
    // woken by moving it out (its joints would wake before its bodies).
    if (StickMan* templ = SkinTemplate()) {
        eng::Node* parent = ParentAnim ? ParentAnim.get() : _ParentInstantiate.get();
        eng::Node* copy = engine.Instantiate(templ->node(), parent);
        _StickManMainMenu = copy->GetComponent<StickMan>();
    }

    const ShowcaseVehicle& pick =
        kShowcaseVehicles[size_t(engine.random.Range(0, int(std::size(kShowcaseVehicles))))];
    SetPoseWhenSelectNewVehicle(pick.id, pick.poseSet, true, true);

    // The vehicle was made at its template's world position: on the carrier that becomes its
    // offset from the carrier's start.
    if (ParentAnim && _CurrentVehicleMainMenu)
        _CurrentVehicleMainMenu->node()->SetParent(ParentAnim.get(), false);

    if (_StickManMainMenu && Func::_instance) {
        std::vector<std::string> poses = Func::_instance->StringNamePose(pick.poseSet);
        if (!poses.empty()) _StickManMainMenu->SetPose(poses.front());
    }

    if (_PropNowAnimMainMenu) engine.Destroy(_PropNowAnimMainMenu->node());
    _PropNowAnimMainMenu = nullptr;
    if (!_PropAnimPrefabs.empty()) {
        const auto& templ =
            _PropAnimPrefabs[size_t(engine.random.Range(0, int(_PropAnimPrefabs.size())))];
        if (templ) {
            eng::Node* parent = ParentAnim ? ParentAnim->Parent() : nullptr;
            eng::Node* copy = engine.Instantiate(templ->node(), parent);
            copy->SetLocalPosition(index == 1 ? eng::Vec3{0, 0.42f, 0} : eng::Vec3{0, 0, 0});
            _PropNowAnimMainMenu = copy->GetComponent<Prop>();
        }
    }

    StartRoutine(abc(index));
}

eng::Routine GamePlayCTL::abc(int Force) {
    co_await eng::WaitSeconds(0.1f);
    if (!_IsAnimMainMenuIsPlay) co_return;  // a run was entered in the meantime
    // The showcase may have been hidden (a screen opened) during the wait: launch only what shows.
    if (_StickManMainMenu && _StickManMainMenu->IsActiveAndEnabled())
        _StickManMainMenu->_AddArowForce(0.85f);
    if (_CurrentVehicleMainMenu && _CurrentVehicleMainMenu->IsActiveAndEnabled())
        _CurrentVehicleMainMenu->AddForce(Force == 0 ? 1.5f : 0.5f);
}

void GamePlayCTL::ChangeSlowTime() {
    // Bodies ask on every contact; in a run the freeze would drop the game to a crawl.
    if (!_IsAnimMainMenuIsPlay) return;
    // Finished freezes leave dead handles behind: keep the list to the pending ones.
    std::erase_if(freezes_, [this](eng::RoutineHandle h) { return !IsRoutineRunning(h); });
    _CoroSlowTime = StartRoutine(SlowTime());
    freezes_.push_back(_CoroSlowTime);
}

void GamePlayCTL::StopSlowTime() {
    for (eng::RoutineHandle h : freezes_) StopRoutine(h);
    freezes_.clear();
    _CoroSlowTime = {};
}

eng::Routine GamePlayCTL::SlowTime() {
    co_await eng::WaitSeconds(0.25f);
    if (_IsAnimMainMenuIsPlay) eng::Engine::Get().time.timeScale = kFrozenScale;
}
