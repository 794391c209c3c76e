/*
 * Moves the camera node toward a target with a damped spring and derives the zoom from the
 * distance still left after that move. SetTarGet jumps to the target and sets the base size;
 * Update then runs the position spring first and aims the zoom spring at a size computed from its
 * result. Each spring keeps its own velocity between frames.
 */
#include "run/CameraFl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kCameraDepth = -10;
constexpr float kOriginOrtho = 8;
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: for dt equal to smoothTime, x is 2 and decay is
    // about 0.147, against 0.135 for the true exponential.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Arriving past the target means the spring overshot: stop on it.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

eng::Vec3 SmoothDamp(const eng::Vec3& current, const eng::Vec3& target, eng::Vec3& velocity,
                     float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    eng::Vec3 change = current - target;
    eng::Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    eng::Vec3 out = target + (change + temp) * decay;
    // The overshoot test in vector form: a positive dot product means the new point lies beyond
    // the target along the direction of travel.
    if (eng::Vec3::Dot(target - current, out - target) > 0) {
        out = target;
        velocity = {};
    }
    return out;
}

eng::Camera* CameraFl::Cam() const {
    eng::Camera* cam = GetComponent<eng::Camera>();
    return cam ? cam : eng::Camera::Main();
}

float CameraFl::OrthoSize() const {
    eng::Camera* cam = Cam();
    return cam ? cam->orthographicSize : 0.0f;
}

void CameraFl::OrthoSize(float size) {
    if (eng::Camera* cam = Cam()) cam->orthographicSize = size;
}

void CameraFl::SetTarGet(eng::Node* target) {
    _Target = target;
    if (!target) return;
    eng::Vec3 p = target->Position();
    node()->SetPosition({p.x, p.y, kCameraDepth});
    _originOrtho = kOriginOrtho;
}

void CameraFl::Update() {
    if (!_Target || !_IsTargetFollow) return;
    float dt = eng::Engine::Get().time.deltaTime;
    // Smoothed in the plane: the camera's depth is fixed and must not hold back x and y.
    eng::Vec3 target{_Target->Position().xy(), 0};
    eng::Vec3 current{node()->Position().xy(), 0};
    _newPosi = SmoothDamp(current, target, _Velocity, _time, dt);
    node()->SetPosition({_newPosi.x, _newPosi.y, kCameraDepth});
    float d = (target.xy() - _newPosi.xy()).Length();
    // Base 8, zoom 0.1 and a distance of 5 aim at 8 * 1.5 = 12.
    _newOrtho = _originOrtho * (d * _zoom + 1);
    OrthoSize(SmoothDamp(OrthoSize(), _newOrtho, _orthoVelocity, _time, dt));
}
