// VelocityAngle: keeps its rigid body spinning about z at a fixed rate (props, saw discs).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class VelocityAngle : public eng::Component {
  public:
    /// The body on this node, read at creation.
    eng::Ref<eng::Rigidbody> _rigidbody;
    /// Spin rate about z, radians per second (counter-clockwise positive).
    float _velocity = 0;

    void Awake() override;
    void FixedUpdate() override;
};
