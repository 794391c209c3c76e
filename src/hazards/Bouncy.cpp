#include "hazards/Bouncy.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/DecayingPush.h"

void Bouncy::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.contactCount == 0 || !collision.rigidbody) return;
    eng::Vec3 d = collision.contacts[0].point - node()->Position();
    eng::Vec3 f{d.x * _BounceForce, d.y * _BounceForce, 0};
    // Routines stop with the pad: a pad switched off or destroyed ends its pushes.
    hazards::PlaySound(node());
    StartRoutine(hazards::DecayingPush(collision.rigidbody, f, _BounceFrames, _ForceMode));
}
