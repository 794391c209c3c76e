// Base of the collider components (box, sphere, capsule, convex polygon). A collider joins the
// nearest body on its node or above it (a compound shape) or, with none, stands still in the
// world. Shapes lie in the x-y plane and are extruded in z; node scale scales them. Template
// fields shared by all: "center", "isTrigger", "friction", "bounciness".
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace eng {

class PhysicsWorld;
namespace detail {
struct ColliderRec;
}

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule, Polygon };

    ~Collider() override;
    Shape ShapeKind() const { return shape_; }

    /// Offset of the shape in the node's local frame (units, scaled with the node).
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& local);
    /// A trigger reports enter/stay/exit and pushes nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Coulomb friction, usually 0 to 1 (0.6 by default); two colliders average theirs.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution 0 (dead) to 1 (elastic); two colliders average theirs.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// World axis-aligned box around the shape (what the physics uses: z extent is half the
    /// extrusion depth).
    Bounds WorldBounds() const;
    /// The body this collider is part of, or none for a static collider.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    /// Subclasses call this when a shape field changes at run time.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents();

    Shape shape_;
    Vec3 center_{};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;

    PhysicsWorld* world_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace eng
