// The physics world: a Bullet dynamics world confined to the x-y plane, stepped by the engine
// once per fixed step. After each step it moves the nodes of dynamic bodies, removes broken
// joints and sends joint-break, trigger and contact callbacks. Whoever sets up the game owns one
// world and attaches it to the engine; components find it through PhysicsWorld::Current().
//
//   eng::PhysicsWorld physics;  physics.Attach(engine);  ... load the level ...  physics.Prime();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace eng {

class Engine;
class Rigidbody;
class Collider;
class Joint;
class HingeJoint;
namespace detail {
struct BodyRec;
struct ColliderRec;
struct JointRec;
}  // namespace detail

/// What a debug overlay may draw for the last step, in world units. Filled only while enabled.
struct PhysicsDebugDraw {
    enum class Kind : uint8_t { Static, Dynamic, Kinematic, Sleeping, Trigger };
    struct Line {
        Vec3 a, b;
        Kind kind;
    };
    struct Contact {
        Vec3 point;
        Vec3 normal;  ///< unit, from the second collider toward the first
    };
    std::vector<Line> lines;         ///< collider outlines
    std::vector<Vec3> jointAnchors;  ///< one point per joint pivot
    std::vector<Contact> contacts;   ///< every contact point of the step
};

class PhysicsWorld {
  public:
    /// Reads gravity and the layer matrix from "settings/physics". `seed` orders the solver.
    explicit PhysicsWorld(uint32_t seed = 1);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The newest live world, or none.
    static PhysicsWorld* Current();

    /// Installs Step as the engine's physics step (and takes it out again on Detach).
    void Attach(Engine& engine);
    void Detach();

    /// One step of `dt` seconds (the engine passes 1/60) and its callbacks.
    void Step(float dt);
    /// Run after loading: builds every pending body and does the one-time work of a new world
    /// (broadphase pairs, contact caches, allocations) without moving anything, so that the
    /// first step of play costs what every other does.
    void Prime();

    // [SECTION] settings
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    /// Solver passes per step (20 by default; 10 lets long chains stretch).
    int SolverIterations() const;
    void SetSolverIterations(int iterations);
    uint32_t Seed() const { return seed_; }

    // [SECTION] layers
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Layers that `layer` collides with, as a mask.
    uint32_t CollisionMask(int layer) const;
    const std::string& LayerName(int layer) const;
    int LayerFromName(const std::string& name) const;

    // [SECTION] queries (see Physics)
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                 uint32_t layerMask, bool hitTriggers);
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask);

    // [SECTION] diagnostics
    void SetDebugDrawEnabled(bool enabled);
    bool DebugDrawEnabled() const { return debugDraw_; }
    const PhysicsDebugDraw& DebugDraw() const { return debug_; }
    struct Stats {
        /// contactPairs: pairs of bodies or static colliders touching after the last step.
        int bodies = 0, awakeBodies = 0, colliders = 0, joints = 0, contactPairs = 0;
        int64_t steps = 0;
    };
    Stats GetStats() const;

  private:
    struct Impl;
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class HingeJoint;

    // [SECTION] what the components call (Bullet stays behind these)
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    /// `what` is a BodyChange bitmask (see PhysicsWorld.cpp).
    void BodyChanged(Rigidbody* body, int what);
    bool EnsureBody(const Rigidbody* body);
    Vec3 BodyVelocity(const Rigidbody* body) const;
    void SetBodyVelocity(Rigidbody* body, const Vec3& v);
    float BodyAngularVelocity(const Rigidbody* body) const;
    void SetBodyAngularVelocity(Rigidbody* body, float w);
    Vec3 BodyPointVelocity(const Rigidbody* body, const Vec3& worldPoint) const;
    /// Node-origin position and z angle (degrees) as the physics has them.
    void BodyPose(const Rigidbody* body, Vec3& position, float& angleDeg) const;
    Vec3 BodyWorldCenterOfMass(const Rigidbody* body) const;
    void TeleportBody(Rigidbody* body, const Vec3* position, const Quat* rotation);
    void BodyForce(Rigidbody* body, const Vec3& force, const Vec3* worldPoint, ForceMode mode);
    void BodyTorque(Rigidbody* body, float torqueZ, ForceMode mode);
    void SleepBody(Rigidbody* body);
    void WakeBody(Rigidbody* body);
    bool BodySleeping(const Rigidbody* body) const;

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void ColliderChanged(Collider* collider, bool shape);
    Bounds ColliderBounds(const Collider* collider) const;
    Rigidbody* ColliderBody(const Collider* collider) const;

    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    void RebuildJoint(Joint* joint);
    void JointSettingsChanged(Joint* joint);
    float HingeAngle(const HingeJoint* joint) const;
    float HingeVelocity(const HingeJoint* joint) const;
    Vec3 JointForce(const Joint* joint) const;
    Vec3 JointTorque(const Joint* joint) const;
    Vec3 JointWorldAnchor(const Joint* joint) const;

    void BuildDebugDraw();
    static detail::BodyRec* RecOf(const Rigidbody* body);
    static detail::ColliderRec* RecOf(const Collider* collider);
    static detail::JointRec* RecOf(const Joint* joint);

    std::unique_ptr<Impl> impl_;
    uint32_t seed_;
    bool debugDraw_ = false;
    PhysicsDebugDraw debug_;
};

}  // namespace eng
