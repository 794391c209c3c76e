#include "hazards/Conveyor.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {
/// A body that makes less than this share of the belt's travel in a step is not moving with it.
constexpr float kMovingShare = 0.25f;
}  // namespace

void Conveyor::OnCollisionStay(const eng::Collision& collision) {
    eng::Rigidbody* body = collision.rigidbody;
    if (!body) return;
    const eng::Time& time = eng::Engine::Get().time;
    float dt = time.DeltaTime();
    eng::Vec3 velocity = _Dir * (_Force * dt);
    eng::Vec3 at = body->Position();
    Load& load = loads_[body];
    if (load.body.get() != body) {
        load = Load{body, at, time.fixedStepCount, 0, 0};  // new here (or where a gone one was)
    } else {
        // A gap in the contact starts the count of steps in place again.
        if (load.step != time.fixedStepCount - 1) load.stuck = 0;
        float speed = velocity.Length();
        float travel = speed > 0 ? eng::Vec3::Dot(at - load.position, velocity) / speed : 0;
        if (speed > 0 && travel < kMovingShare * speed * dt)
            load.stuck += dt;
        else
            load.stuck = 0;
        load.position = at;
        load.step = time.fixedStepCount;
    }
    if (load.stuck >= _JamTime || load.carried >= _MaxCarryTime) return;  // slipping
    load.carried += dt;
    body->SetVelocity(velocity);
}

bool Conveyor::Slips(const eng::Rigidbody* body) const {
    auto it = loads_.find(body);
    if (it == loads_.end() || it->second.body.get() != body) return false;
    return it->second.stuck >= _JamTime || it->second.carried >= _MaxCarryTime;
}
