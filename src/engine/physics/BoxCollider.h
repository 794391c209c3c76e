// Box collider: a rectangle in the x-y plane extruded in z. Template fields: "size" plus the
// shared collider fields.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    /// Full size in the node's local units (x, y, extrusion depth z); scaled with the node.
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size) {
        size_ = size;
        ShapeChanged();
    }

  private:
    friend void RegisterPhysicsComponents();
    Vec3 size_{1, 1, 1};
};

}  // namespace eng
