/*
 * Raises the ball's drag once a dynamic body has lain on it for _LoadTime and restores it when the
 * load is gone. OnCollisionStay() just stamps the current step; FixedUpdate() compares that stamp
 * with the step count and switches the drag through Brake().
 */
#include "hazards/ChainBall.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"

namespace {
/// Steps without contact that still count as lying on the ball (a load rocks and bounces).
constexpr int64_t kContactGap = 6;
}  // namespace

void ChainBall::Start() {
    _rigi = GetComponent<eng::Rigidbody>();
    if (_rigi) drag_ = _rigi->Drag();
}

void ChainBall::Update() {
    if (!_rigi) return;
    eng::Vec3 e = _rigi->Rotation().EulerAngles();
    _rigi->SetRotation(eng::Quat::Euler({0, 0, e.z}));
}

void ChainBall::FixedUpdate() {
    if (!_rigi) return;
    const eng::Time& time = eng::Engine::Get().time;
    // A stamp 6 steps old still counts and the timer runs on; at 7 it starts over.
    if (time.fixedStepCount - lastLoadStep_ > kContactGap) {
        loadedFor_ = 0;
        Brake(false);
        return;
    }
    loadedFor_ += float(time.fixedDeltaTime);
    if (loadedFor_ >= _LoadTime) Brake(true);
}

void ChainBall::OnCollisionStay(const eng::Collision& collision) {
    if (collision.rigidbody && !collision.rigidbody->IsKinematic())
        lastLoadStep_ = eng::Engine::Get().time.fixedStepCount;
}

void ChainBall::OnDisable() {
    loadedFor_ = 0;
    // Far enough back to exceed kContactGap even at step 0, so the ball comes back unloaded.
    lastLoadStep_ = -1000;
    Brake(false);
}

void ChainBall::Brake(bool on) {
    if (on == braked_ || !_rigi) return;
    braked_ = on;
    _rigi->SetDrag(on ? _LoadedDrag : drag_);
}
