#include "hazards/ChainBall.h"

void ChainBall::Start() {
    _rigi = GetComponent<eng::Rigidbody>();
}

void ChainBall::Update() {
    if (!_rigi) return;
    eng::Vec3 e = _rigi->Rotation().EulerAngles();
    _rigi->SetRotation(eng::Quat::Euler({0, 0, e.z}));
}
