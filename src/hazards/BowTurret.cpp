/*
 * Aims at the character while it is in reach and runs one shot routine at a time. Shoot() looses
 * the nocked arrow, nocks the next and then waits out the reload. Clearing the handle at its end
 * lets Update() start the next shot.
 */
#include "hazards/BowTurret.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "hazards/Arrow.h"
#include "hazards/DecayingPush.h"
#include "ragdoll/StickMan.h"
#include "run/GamePlayCTL.h"

void BowTurret::Start() {
    Nock();
}

void BowTurret::Nock() {
    if (!_ArrowPrefabs || !_ArrowPos) return;
    eng::Node* n = eng::Engine::Get().Instantiate(_ArrowPrefabs->node(), _ArrowPos.get());
    n->SetPosition(_ArrowPos->Position());
    n->SetRotation(_ArrowPos->Rotation());
    n->SetName("Arrow" + std::to_string(_NumArrowCanShot));
    _ArrowCurrent = n->GetComponent<Arrow>();
}

void BowTurret::Update() {
    GamePlayCTL* run = GamePlayCTL::_instance;
    if (!run || !run->_StickManCurrent) return;
    StickMan* man = run->_StickManCurrent.get();
    eng::Node* target = man->_TargetFollowCam ? man->_TargetFollowCam.get() : man->node();
    eng::Vec3 T = target->Position();
    eng::Vec3 P = node()->Position();
    float dx = P.x - T.x, dy = P.y - T.y;
    if (std::sqrt(dx * dx + dy * dy) > _radius || !_ArrowCurrent) return;
    // The added 90 degrees make the turret's local +y face the target: one 5 units straight to the
    // right gives atan2(0, -5) = 180, so 270.
    float a = std::atan2(dy, dx) * 180.0f / 3.1415927f + 90.0f;
    node()->SetEulerAngles({0, 0, a});
    if (!IsRoutineRunning(_CoroShot) && _NumArrowCanShot > 0) _CoroShot = StartRoutine(Shoot());
}

eng::Routine BowTurret::Shoot() {
    --_NumArrowCanShot;
    if (_ArrowCurrent) {
        // Leaves the turret's tree, so that later aiming does not turn the arrow in flight.
        _ArrowCurrent->node()->SetParent(node()->Parent());
        _ArrowCurrent->Shot();
        hazards::PlaySound(node());
    }
    if (_NumArrowCanShot > 0) Nock();
    co_await eng::WaitSeconds(TimeReload);
    _CoroShot = {};
}
