/*
 * Launches a vehicle, drives it through the physics steps and derives its engine pitch from its
 * speed. Start links the parts, and AddForce then frees their bodies, starts the launch push and
 * sets the wheel motors. FixedUpdate drives _MoveBody along the ramp held in abc, while PushForce
 * adds limited extra pushes through the same routine as the launch. Update passes a speed to
 * EngineAudio, which scales the resulting pitch by the time scale.
 */
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "progression/MissionSet.h"
#include "ragdoll/RunFlags.h"
#include "vehicles/VehiclePart.h"

// [SECTION] engine sound

void EngineAudio::Value(float v) {
    // With _Pitch 1 and _MaxPitch 2, a speed of 10 gives 1 + 0.5 x 1 = 1.5.
    _pitch = _Pitch + std::clamp(v / 20.0f, 0.0f, 1.0f) * (_MaxPitch - _Pitch);
}

void EngineAudio::Update() {
    if (!runflags::SoundOn() || !_AudioSource) return;
    float want = eng::Engine::Get().time.timeScale * _pitch;
    if (_AudioSource->Pitch() != want) _AudioSource->SetPitch(want);
}

// [SECTION] launch and drive

void Vehicle::Start() {
    for (VehiclePart* part : node()->GetComponentsInChildren<VehiclePart>()) {
        _AllPart.push_back(part);
        // The back link lets a breaking part find its vehicle without searching its parents.
        part->_vehicle = this;
    }
}

void Vehicle::AddForce(float amount) {
    _IsStart = true;
    _amount = amount;
    // The gauge also sets where the ramp begins: with _Frame 10, an amount of 0.5 starts abc at 1,
    // so the first driven step uses ramp 0.2 and force factor 0.1. Once the ramp is full,
    // FixedUpdate lifts the amount to 0.8.
    abc = _Frame / 5 * amount;
    for (auto& part : _AllPart) {
        if (!part) continue;
        eng::Rigidbody* body =
            part->_rigidbody ? part->_rigidbody.get() : part->GetComponent<eng::Rigidbody>();
        if (body) body->SetKinematic(false);
    }
    if (_pushBody) {
        eng::Vec3 push{_PushBodyForce.x * _amount, _PushBodyForce.y * _amount, 0};
        launchPush_ = StartRoutine(_PushForce(push, 10, 0, false));
    }
    eng::Random& random = eng::Engine::Get().random;
    // An empty gauge still gives a quarter of the torque: for _MaxTorque 100, an amount of 0.5
    // gives 62.5, which the random factor spreads per wheel over about 56 to 69.
    float t = std::lerp(0.25f * _MaxTorque, _MaxTorque, std::clamp(amount, 0.0f, 1.0f));
    for (VehicalWheel* wheel : node()->GetComponentsInChildren<VehicalWheel>()) {
        _torquedWheels.push_back(wheel);
        float k = random.Range(0.9f, 1.1f);
        wheel->SetMotor(k * t, _Speed);
    }
}

bool Vehicle::CheckHaveWheel() const {
    // One lost or broken wheel is enough for false; an empty list gives true.
    for (const auto& wheel : _torquedWheels)
        if (!wheel || wheel->_IsBroken) return false;
    return true;
}

void Vehicle::FixedUpdate() {
    if (_MoveBody && _IsStart && (_isUseMoveForce || CheckHaveWheel())) {
        // The ramp test comes before the increment: a full gauge drives 0.3 ... 0.7, then 1.
        if (abc >= 2 * _Frame / 3) {
            abc = _Frame;
            if (_amount < 0.8f) _amount = 0.8f;
        } else {
            abc += 1;
        }
        float ramp = _Frame > 0 ? std::clamp(abc / _Frame, 0.0f, 1.0f) : 1.0f;
        float k = ramp * _amount;
        _MoveBody->AddRelativeForce({_MoveForce.x * k, _MoveForce.y * k, 0}, eng::ForceMode::Force);
    }
    if (_MoveBody && !runflags::Showcase() && MissionSet::_instance &&
        MissionSet::_instance->_MissionType == GoalType::Velocity && GamePlayCTL::_instance) {
        float vx = _MoveBody->Velocity().x;
        int& top = GamePlayCTL::_instance->_VehicleMisison;
        // Whole units only, and the value never falls: 12.7 against a top of 11 stores 12, and
        // 12.9 then stores 12 again.
        if (vx > float(top)) top = int(std::trunc(vx));
    }
}

// [SECTION] pushes

void Vehicle::PushForce(float /*force*/, int frame, float time) {
    if (SpeedUpPushRunning() || speedUpPushes_ >= _MaxSpeedUpPushes) return;
    ++speedUpPushes_;
    eng::Vec3 push{_MoveForce.x / 3, _MoveForce.y / 3, 0};
    PushForceecec = StartRoutine(_PushForce(push, frame, time, true));
}

bool Vehicle::SpeedUpPushRunning() const {
    return PushForceecec && IsRoutineRunning(PushForceecec);
}

eng::Routine Vehicle::_PushForce(eng::Vec3 force, int frames, float timedelay, bool speedUp) {
    if (timedelay > 0) co_await eng::WaitRealSeconds(timedelay);
    for (int i = 0; i < frames; ++i) {
        if (!_pushBody) break;
        // Fades in equal steps: over 10 frames the factors run 1, 0.9 and so on to 0.1, which add
        // up to 5.5 full steps of force.
        _pushBody->AddForce(force * (1.0f - float(i) / float(frames)), eng::ForceMode::Force);
        co_await eng::NextFixedStep();
    }
    if (speedUp) PushForceecec = {};
}

// [SECTION] engine sound

void Vehicle::Update() {
    if (!_engineAudio || !runflags::SoundOn() || !_IsStart || runflags::Showcase()) return;
    _engineAudio->Value(_engineAudioSound);  // last frame's value
    if (!_engineBroken && !_torquedWheels.empty()) {
        _notBrokentorquedWheels.clear();
        for (const auto& wheel : _torquedWheels)
            if (wheel && !wheel->_IsBroken) _notBrokentorquedWheels.push_back(wheel);
        _engineBroken = _notBrokentorquedWheels.empty();
        if (_engineBroken) {
            // A negative speed brings the pitch down to _Pitch on the next frame. _engineBroken
            // stays set, so later frames can only take the speed from _MoveBody.
            _engineAudioSound = -1;
            return;
        }
        auto target = [](const eng::Ref<VehicalWheel>& w) {
            return w->_hingeJoint ? w->_hingeJoint->Motor().targetVelocity : 0.0f;
        };
        // Motors are set to -60 x _Speed, so with a positive _Speed a driven wheel sorts ahead of
        // one without a hinge, which counts as 0. Ties keep the order of _torquedWheels.
        std::stable_sort(_notBrokentorquedWheels.begin(), _notBrokentorquedWheels.end(),
                         [&](const auto& a, const auto& b) { return target(a) < target(b); });
        VehicalWheel* first = _notBrokentorquedWheels.front().get();
        eng::Rigidbody* body =
            first->_rigidbody ? first->_rigidbody.get() : first->GetComponent<eng::Rigidbody>();
        if (body) _engineAudioSound = body->Velocity().x;
    } else if (_isUseMoveBodyEngine && _MoveBody) {
        _engineAudioSound = _MoveBody->Velocity().x;
    }
}
