// Base of the joints: ties the body on this node to a connected body, or to the world when
// there is none. A joint whose measured force (newtons) or torque about its pivot (N·m) goes
// over its break values is removed after the step, its node's components receive
// OnJointBreak(force), and every reference to it reads as none. Template fields:
// "connectedBody", "anchor", "breakForce", "breakTorque", "enableCollision".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointRec;
}

class Joint : public Component {
  public:
    ~Joint() override;

    /// The other body; none ties this one to the world. Changing it rebuilds the joint from
    /// where both bodies are now.
    Rigidbody* ConnectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Pivot in this node's local frame (units); the connected side is taken from where that
    /// point lies when the joint is made.
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(const Vec3& local);
    /// Newtons; infinite by default (never breaks).
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float newtons) { breakForce_ = newtons; }
    /// N·m about the pivot; infinite by default.
    float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres) { breakTorque_ = newtonMetres; }
    /// Whether the two joined bodies collide with each other (off by default).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    /// Force the joint applied to this body in the last step (newtons) and torque about the
    /// pivot (N·m, z only). Zero while the bodies sleep or before the first step.
    Vec3 CurrentForce() const;
    Vec3 CurrentTorque() const;
    /// World position of the pivot on this body.
    Vec3 WorldAnchor() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    enum class Kind { Hinge, Fixed };
    explicit Joint(Kind kind) : kind_(kind) {}
    /// Spring, limit or motor settings changed (hinges).
    void SettingsChanged();

  private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents();
    void Rebuild();

    Kind kind_;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{};
    float breakForce_ = Physics::kInfinity;
    float breakTorque_ = Physics::kInfinity;
    bool enableCollision_ = false;

  protected:
    PhysicsWorld* world_ = nullptr;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace eng
