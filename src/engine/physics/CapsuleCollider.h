// Capsule collider: a rounded bar along the node's x or y axis (limbs). Template fields:
// "radius", "height" (end to end, caps included), "direction" (0 = x, 1 = y) plus the shared
// collider fields.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    /// Units before node scale.
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    /// End to end, caps included; never shorter than twice the radius.
    float Height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    /// 0 along the node's x axis, 1 along its y axis.
    int Direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis;
        ShapeChanged();
    }

  private:
    friend void RegisterPhysicsComponents();
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace eng
