// DontGoThroughThings: an anti-tunnelling guard for small fast bodies. When the body moved
// farther than its smallest half-size in one physics step, a ray along the move finds any
// collider it skipped and puts the body back just in front of it (velocity unchanged).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class DontGoThroughThings : public eng::Component {
  public:
    /// Layers the guard casts against; leave the body's own layer out.
    uint32_t layerMask = 0;
    /// Share of the smallest half-size left between the body and the obstacle.
    float skinWidth = 0.1f;
    /// Smallest half-size of the collider's world bounds at creation (units).
    float minimumExtent = 0;
    /// minimumExtent x (1 - skinWidth): how far in front of the obstacle the body stops.
    float partialExtent = 0;
    float sqrMinimumExtent = 0;
    /// Body position after the last guarded step (world units).
    eng::Vec3 previousPosition;
    eng::Ref<eng::Rigidbody> myRigidbody;

    void Awake() override;
    void FixedUpdate() override;
};
