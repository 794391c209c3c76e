#include "vehicles/Vehicle.h"

#include "engine/core/Node.h"
#include "vehicles/VehiclePart.h"

void Vehicle::Start() {
    for (VehiclePart* part : node()->GetComponentsInChildren<VehiclePart>()) {
        _AllPart.push_back(part);
        part->_vehicle = this;
    }
}

void Vehicle::AddForce(float amount) {
    _IsStart = true;
    _amount = amount;
    for (auto& part : _AllPart) {
        if (!part) continue;
        eng::Rigidbody* body =
            part->_rigidbody ? part->_rigidbody.get() : part->GetComponent<eng::Rigidbody>();
        if (body) body->SetKinematic(false);
    }
}

void Vehicle::PushForce(float /*force*/, int frame, float time) {
    if (IsRoutineRunning(PushForceecec)) return;
    PushForceecec = StartRoutine(_PushForce({_MoveForce / 3, 0}, frame, time));
}

eng::Routine Vehicle::_PushForce(eng::Vec3 force, int frames, float timedelay) {
    co_await eng::WaitRealSeconds(timedelay);
    for (int i = 0; i < frames; ++i) {
        if (!_pushBody) break;
        _pushBody->AddForce(force * (1.0f - float(i) / float(frames)), eng::ForceMode::Force);
        co_await eng::NextFixedStep();
    }
    PushForceecec = {};
}
