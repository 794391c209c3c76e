#include "hazards/Lever.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/DecayingPush.h"

void Lever::Start() {
    if (!tweenRotation) tweenRotation = GetComponent<eng::TweenRotation>();
}

void Lever::OnCollisionEnter(const eng::Collision& collision) {
    if ((tweenRotation && tweenRotation->Enabled()) || _Ishit) return;
    if (collision.contactCount == 0) return;
    eng::Vec2 p{collision.contacts[0].point.x, collision.contacts[0].point.y};
    eng::Vec3 on = collision.node->Position();
    eng::Vec2 o{on.x, on.y};
    // Reflected with the other object's position as the normal, deliberately not normalised.
    eng::Vec2 r = p - o * (2 * (o.x * p.x + o.y * p.y));
    if (_1 && !(p.y > _1->Position().y)) return;
    _Ishit = true;
    if (tweenRotation) {
        tweenRotation->ResetToBeginning();
        tweenRotation->PlayForward();
    }
    hazards::PlaySound(node());
    if (_IsLeft) r.x = -r.x;
    // A zero direction has no unit vector: push nothing rather than NaN.
    float len = r.Length();
    eng::Vec3 f = len > 0 ? eng::Vec3(r / len) * _Force : eng::Vec3{};
    StartRoutine(hazards::DecayingPush(collision.rigidbody, f, _BounceFrames, _ForceMode));
    StartRoutine(Unlock());
}

eng::Routine Lever::Unlock() {
    co_await eng::WaitSeconds(_TimeDelay);
    _Ishit = false;
}
