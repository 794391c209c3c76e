// Registers the physics components with the component registry, so that templates set them up
// by field name: Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, PolygonCollider,
// HingeJoint and FixedJoint (fields in docs/physics.md). Call once at start-up.
#pragma once

namespace eng {

void RegisterPhysicsComponents();

}  // namespace eng
