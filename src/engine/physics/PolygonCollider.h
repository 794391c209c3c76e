// Convex polygon collider: an outline in the node's x-y plane extruded in z (ramps, vehicle
// bodies, debris). A concave outline is replaced by its convex hull. Template fields: "points"
// ([[x, y], ...], at least 3), "depth" plus the shared collider fields.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class PolygonCollider : public Collider {
  public:
    PolygonCollider() : Collider(Shape::Polygon) {}
    /// Outline in the node's local units, around Center().
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points) {
        points_ = std::move(points);
        ShapeChanged();
    }
    /// Extrusion depth in z (units).
    float Depth() const { return depth_; }
    void SetDepth(float depth) {
        depth_ = depth;
        ShapeChanged();
    }

  private:
    friend void RegisterPhysicsComponents();
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    float depth_ = 1;
};

}  // namespace eng
