// A rigid body in the x-y plane. A dynamic body drives its node (position x/y, rotation about z;
// the node keeps its own z, which is draw depth only); a kinematic body follows its node and
// pushes what it meets. Its shape is every enabled collider on its node and on child nodes
// without a body of their own. Template fields: "mass", "drag", "angularDrag", "isKinematic",
// "useGravity", "constraints", "centerOfMass", "continuousCollision", "maxAngularVelocity".
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace eng {

class PhysicsWorld;
namespace detail {
struct BodyRec;
}

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // [SECTION] settings (apply at once; before the body joins the world they are kept)
    /// Kilograms, above 0 (a 65 kg rag doll is about 14 parts of 1.5 to 10).
    float Mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag per second: 0 none, 1 loses about 63 % of the speed per second.
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool IsKinematic() const { return isKinematic_; }
    /// A kinematic body follows its node and is moved by nothing else.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// RigidbodyConstraints bitmask (FreezePositionX = 2 ... FreezeRotationZ = 64).
    int Constraints() const { return constraints_; }
    void SetConstraints(int freezeFlags);
    /// Centre of mass in the node's local frame (units); the node origin by default.
    Vec3 CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);
    /// Swept collision against thin walls for small fast bodies (forearms, shins, head).
    bool ContinuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool on);
    /// Radians per second; spins above it are clamped (a safety net, usually 100).
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);

    // [SECTION] state
    /// Units per second of the centre of mass; z is always 0.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    /// Radians per second about z, as (0, 0, w): positive is counter-clockwise.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of a world point carried by the body (units per second).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    /// World position of the node origin as the physics sees it (z is 0: the plane).
    Vec3 Position() const;
    /// Rotation about z of the body.
    Quat Rotation() const;
    Vec3 WorldCenterOfMass() const;
    /// Teleports body and node at once (no velocity change, nothing pushed on the way).
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    /// Moves the node; the body follows at the next step. A kinematic body sweeps there and
    /// pushes what is in the way, a dynamic one is placed there.
    void MovePosition(const Vec3& world);
    void MoveRotation(const Quat& world);

    // [SECTION] forces (ignored on kinematic bodies)
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Force in the body's local axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Only z counts: N·m for Force, N·m·s for Impulse, rad/s (or rad/s^2) for the others.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Force applied at a world point: pushes and turns.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// Pushes away from `center` with `strength` falling linearly to 0 at `radius`, measured at
    /// the centre of mass (radius 0: full strength everywhere). The direction is taken from a
    /// centre moved down by `upwardsModifier`, so bodies also fly up. Nothing beyond the radius.
    void AddExplosionForce(float strength, const Vec3& center, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // [SECTION] sleeping
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents();
    void Changed(int what);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = RigidbodyConstraints::None;
    Vec3 centerOfMass_{};
    bool continuousCollision_ = false;
    float maxAngularVelocity_ = 100;

    PhysicsWorld* world_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
};

}  // namespace eng
