// Sphere collider: a ball centred in the plane (wheels, heads, bombs). Template fields:
// "radius" plus the shared collider fields.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    /// Units before node scale (the largest of the node's x and y scale applies).
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }

  private:
    friend void RegisterPhysicsComponents();
    float radius_ = 0.5f;
};

}  // namespace eng
