/*
 * Sets the body's z angular velocity anew in each fixed step, so a collision cannot slow the spin
 * for long.
 */
#include "ragdoll/VelocityAngle.h"

#include "engine/core/Log.h"

void VelocityAngle::Awake() {
    _rigidbody = GetComponent<eng::Rigidbody>();
    if (!_rigidbody)
        eng::log::Error(eng::Str("VelocityAngle on node ", name(), " has no Rigidbody to spin"));
}

void VelocityAngle::FixedUpdate() {
    if (_rigidbody) _rigidbody->SetAngularVelocity({0, 0, _velocity});
}
