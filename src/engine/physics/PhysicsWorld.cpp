// The Bullet side of the physics module. Everything Bullet lives in this file.
//
// [SECTION] index
//   records        what the world keeps per body, collider and joint
//   geometry       plane poses, shapes, mass properties
//   world          construction, settings, layers
//   registration   components joining and leaving; the pending queue and Flush
//   bodies         building and changing rigid bodies
//   colliders      static colliders, triggers, compound children
//   joints         hinges (pivot, limits, motor, the implicit spring) and fixed joints
//   step           pre-step sync, Bullet step, node sync, joint breaks, contacts, callbacks
//   queries        ray casts and sphere overlaps
//   debug draw
//
// Determinism: bodies, colliders and joints are kept in vectors in the order they joined, the
// solver is seeded per world, and nothing is ordered by pointer value.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBox2dShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <LinearMath/btPoolAllocator.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

// Bits of PhysicsWorld::BodyChanged.
enum BodyChange : int {
    kChangeMass = 1,
    kChangeDamping = 2,
    kChangeKinematic = 4,
    kChangeGravity = 8,
    kChangeConstraints = 16,
    kChangeCenterOfMass = 32,
    kChangeContinuous = 64,
    kChangeMaxAngularVelocity = 128,
};

namespace {

PhysicsWorld* g_world = nullptr;

constexpr const char* kSettingsPath = "settings/physics";
constexpr float kLinearSleep = 0.25f;  // units per second
constexpr float kAngularSleep = 0.3f;  // radians per second
constexpr float kJointErp = 0.8f;      // joint error reduction per step
// Solver passes per step: with 10 a rag doll's torso limits stretch 12-16 degrees and a stack of
// 20 boxes creeps sideways.
constexpr int kIterations = 20;
constexpr float kImplicitCfmLimit = 0.5f;  // above it Bullet's own spring is the better choice
// Share of its angle error an undamped implicit spring row corrects per step. By the formula its
// ERP would be 1: a light foot jammed against the ground is then driven back by its whole error
// every step, deep into the contact, and chatters there instead of coming to rest.
constexpr float kSpringRowMaxErp = 0.2f;
constexpr float kRampDegPerSecond = 360;  // how fast a spring's target moves to a new one
constexpr float kProjection = 0.019f;     // units a joint may stay open: under the 2 cm one sees
constexpr int kProjectionPasses = 2;
constexpr float kProjectionSpeed = 0.5f;  // units per second: slower bodies are left alone
constexpr int kCircleSegments = 16;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Vec3 Planar(const btVector3& v) {
    return {v.x(), v.y(), 0};
}

/// Angle about z of a rotation (radians): the direction its x axis points to in the plane.
float ZAngleOf(const Quat& q) {
    if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w);
    Vec3 x = q * Vec3::Right();
    return std::atan2(x.y, x.x);
}

Vec2 Rotate(Vec2 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

btTransform PlaneTransform(float x, float y, float angle) {
    btTransform t;
    t.setIdentity();
    t.setOrigin({x, y, 0});
    t.setRotation(btQuaternion(btVector3(0, 0, 1), angle));
    return t;
}

float AngleOf(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return 2.0f * std::atan2(q.z(), q.w());
}

}  // namespace

// [SECTION] records

namespace detail {

struct BodyRec;
struct ColliderRec;

enum class ObjKind : uint8_t { Body, Static, Trigger };

/// Hung on every Bullet collision object (user pointer): what it stands for.
struct ObjInfo {
    ObjKind kind = ObjKind::Static;
    BodyRec* body = nullptr;          ///< owning body (body objects and body triggers)
    ColliderRec* collider = nullptr;  ///< static and trigger objects
};

struct alignas(64) ColliderRec {
    // What the contact passes read every step comes first, in one cache line.
    Collider* comp = nullptr;
    Node* node = nullptr;
    BodyRec* body = nullptr;
    uint32_t id = 0;  ///< engine order
    bool trigger = false;
    uint8_t listen = 0;     ///< Hook bits its receivers override, read at listenVersion
    bool attached = false;  ///< has a shape and a place (body child or own object)
    bool inWorld = false;
    uint64_t listenVersion = ~uint64_t(0);  ///< Component::HooksVersion() when read
    int layer = 0;
    uint32_t syncedVersion = 0;
    float friction = 0, bounciness = 0;  ///< the component's, for new contacts
    /// Boxes of one size share one shape (its user pointer is then none, see LeafCollider).
    std::shared_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  ///< static and trigger colliders only
    ObjInfo info;
    btTransform local = btTransform::getIdentity();  ///< in the body's frame when attached
    float area = 0;
    Vec2 halfExtents;           ///< of the shape in its own frame, for CCD
    std::vector<Vec2> outline;  ///< closed outline in the shape's frame, for debug drawing
    Vec3 syncedScale{1, 1, 1};
};

struct JointRec;

/// Objects kept in blocks in the order they are made (a freed slot is reused first). The passes
/// of a step over the bodies (Bullet's gravity, integration, bounds, islands and solver set-up,
/// and our own node sync and contact passes) then walk memory forward instead of hopping across
/// a heap where each body sits between its node, its components and their strings.
template <typename T>
class BlockArena {
  public:
    BlockArena() = default;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    template <typename... Args>
    T* Make(Args&&... args) {
        void* mem;
        if (!free_.empty()) {
            mem = free_.back();
            free_.pop_back();
        } else {
            if (blocks_.empty() || used_ == kBlock) {
                blocks_.push_back(std::make_unique<Slot[]>(kBlock));
                used_ = 0;
            }
            mem = &blocks_.back()[used_++];
        }
        return new (mem) T(std::forward<Args>(args)...);
    }
    void Free(T* object) {
        object->~T();
        free_.push_back(object);
    }

    struct Deleter {
        BlockArena* arena = nullptr;
        void operator()(T* object) const { arena->Free(object); }
    };
    using Ptr = std::unique_ptr<T, Deleter>;
    template <typename... Args>
    Ptr MakePtr(Args&&... args) {
        return Ptr(Make(std::forward<Args>(args)...), Deleter{this});
    }

  private:
    static constexpr size_t kBlock = 128;
    struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
    };
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    size_t used_ = 0;
    std::vector<void*> free_;
};

struct alignas(64) BodyRec {
    // What the node sync before and after Bullet's step reads, first: two cache lines, of
    // which a body without joints or triggers only needs the first.
    Node* node = nullptr;
    BlockArena<btRigidBody>::Ptr body;
    uint32_t syncedVersion = 0;
    int layer = 0;
    Vec3 preVelocity;
    float nodeZ = 0;
    float maxAngularVelocity = 0;  ///< the component's, radians per second (0: no bound)
    bool kinematic = false;
    bool hasRest = false;
    bool inWorld = false;
    bool built = false;
    bool shapeDirty = true;
    bool hasTriggers = false;  ///< triggers is not empty
    bool written = false;      ///< its node was written back inside Bullet's step (WriteEarly)
    std::vector<JointRec*> joints;
    ObjInfo info;  ///< the Bullet body's user pointer: how Bullet's passes find this record
    Vec3 com{};    ///< centre of mass in the node frame, scaled
    bool topLevel = false;  ///< no body above its node
    // Then what the contact passes read.
    ColliderRec* direct = nullptr;  ///< the one solid, when it is the body's shape itself
    std::vector<ColliderRec*> triggers;
    Rigidbody* comp = nullptr;
    Quat restRot;  ///< node rotation = FromZ(angle) * restRot (tilts the physics ignores)
    Vec3 kinematicVelocity;
    uint32_t serial = 0;
    int depth = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> solids;  ///< child index order
    Vec3 syncedScale{1, 1, 1};
};

struct JointRec {
    Joint* comp = nullptr;
    HingeJoint* hinge = nullptr;
    Node* node = nullptr;
    BodyRec* own = nullptr;
    BodyRec* connected = nullptr;
    bool toWorld = true;
    bool made = false;  ///< anchors fixed by the first build
    bool dead = false;  ///< broken, or its connected body is gone for good
    bool warned = false;
    Vec3 connectedAnchor{};  ///< in the connected node's frame, or the world
    float zeroAngle = 0;     ///< own minus connected angle when made, radians
    std::unique_ptr<btGeneric6DofSpring2Constraint> pivot;
    std::unique_ptr<btGeneric6DofSpring2Constraint> springRow;
    std::unique_ptr<btFixedConstraint> fixed;
    btJointFeedback fbPivot{};
    btJointFeedback fbSpring{};
    bool springRowInWorld = false;
    bool implicit = false;
    bool springWasOn = false;
    float appliedTarget = 0;  ///< degrees, the implicit spring's current lock angle
    float lastTarget = 0;
    Vec3 lastForce, lastTorque;
    bool Built() const { return fixed || pivot; }

    btTypedConstraint* Main() const {
        return fixed ? static_cast<btTypedConstraint*>(fixed.get()) : pivot.get();
    }
};

}  // namespace detail

using detail::BodyRec;
using detail::ColliderRec;
using detail::JointRec;
using detail::ObjInfo;
using detail::ObjKind;

namespace {

bool IsDynamic(const ObjInfo* i) {
    return i && i->body && !i->body->kinematic;
}

/// Which pairs Bullet may even look at: the layer matrix (through group and mask), never two
/// things that cannot move, never a body with its own triggers.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const ObjInfo*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const ObjInfo*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return true;
        if (a->body && a->body == b->body) return false;
        if (IsDynamic(a) || IsDynamic(b)) return true;
        bool trigger = a->kind == ObjKind::Trigger || b->kind == ObjKind::Trigger;
        return trigger && (a->body || b->body);
    }
};

/// A body's share of a row's impulse, as btSolverBody::internalApplyImpulse computes it, for
/// plane bodies only: their linear z and angular x and y factors are 0, so Bullet's own update
/// of those components adds exactly nothing and is left out.
inline void ApplyInPlane(btSolverBody& body, const btVector3& normal, const btVector3& angular,
                         btScalar impulse) {
    if (!body.m_originalBody) return;
    btVector3& v = body.m_deltaLinearVelocity;
    v[0] += normal[0] * body.m_invMass[0] * impulse * body.m_linearFactor[0];
    v[1] += normal[1] * body.m_invMass[1] * impulse * body.m_linearFactor[1];
    body.m_deltaAngularVelocity[2] += angular[2] * (impulse * body.m_angularFactor[2]);
}

/// The velocity change a row asks for, before clamping (Bullet's reference rows, step by step,
/// less the products with the components that stay zero).
inline btScalar RowDelta(const btSolverBody& a, const btSolverBody& b,
                         const btSolverConstraint& c) {
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const btVector3& la = a.m_deltaLinearVelocity;
    const btVector3& lb = b.m_deltaLinearVelocity;
    const btScalar va = (c.m_contactNormal1[0] * la[0] + c.m_contactNormal1[1] * la[1]) +
                        c.m_relpos1CrossNormal[2] * a.m_deltaAngularVelocity[2];
    const btScalar vb = (c.m_contactNormal2[0] * lb[0] + c.m_contactNormal2[1] * lb[1]) +
                        c.m_relpos2CrossNormal[2] * b.m_deltaAngularVelocity[2];
    delta -= va * c.m_jacDiagABInv;
    delta -= vb * c.m_jacDiagABInv;
    return delta;
}

// The row solvers this Bullet build has are the scalar reference ones, three quarters of whose
// body updates work on components the plane keeps at zero; these give the same results.
btScalar PlaneRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar delta = RowDelta(a, b, c);
    const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    ApplyInPlane(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    ApplyInPlane(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return btScalar(double(delta) * (1. / double(c.m_jacDiagABInv)));
}

btScalar PlaneRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar delta = RowDelta(a, b, c);
    const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    ApplyInPlane(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    ApplyInPlane(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return btScalar(double(delta) * (1. / double(c.m_jacDiagABInv)));
}

/// Bullet's dispatcher with pools that grow. Bullet keeps contact manifolds and pair algorithms
/// in pools of 4,096 and gives every one past that its own heap block: a world with thousands of
/// bodies then walks its contacts all over the heap and pays a cache miss per manifold, every
/// step. Here a full pool is followed by another of the same size; Bullet's own code still does
/// the work, only the memory it is handed changes (nothing orders by these addresses).
class PooledDispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btPersistentManifold* getNewManifold(const btCollisionObject* b0,
                                         const btCollisionObject* b1) override {
        btPoolAllocator* own = m_persistentManifoldPoolAllocator;
        if (own->getFreeCount()) return btCollisionDispatcher::getNewManifold(b0, b1);
        m_persistentManifoldPoolAllocator = WithRoom(extraManifolds_, own);
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
        m_persistentManifoldPoolAllocator = own;
        return m;
    }

    void releaseManifold(btPersistentManifold* manifold) override {
        btPoolAllocator* own = m_persistentManifoldPoolAllocator;
        if (btPoolAllocator* extra = Holding(extraManifolds_, manifold))
            m_persistentManifoldPoolAllocator = extra;
        btCollisionDispatcher::releaseManifold(manifold);
        m_persistentManifoldPoolAllocator = own;
    }

    void* allocateCollisionAlgorithm(int size) override {
        btPoolAllocator* own = m_collisionAlgorithmPoolAllocator;
        if (size > own->getElementSize())
            return btCollisionDispatcher::allocateCollisionAlgorithm(size);
        if (void* mem = own->allocate(size)) return mem;
        return WithRoom(extraAlgorithms_, own)->allocate(size);
    }

    void freeCollisionAlgorithm(void* ptr) override {
        if (btPoolAllocator* extra = Holding(extraAlgorithms_, ptr))
            extra->freeMemory(ptr);
        else
            btCollisionDispatcher::freeCollisionAlgorithm(ptr);
    }

  private:
    using Pools = std::vector<std::unique_ptr<btPoolAllocator>>;

    /// A pool with a free element after `first`, made if every one is full.
    static btPoolAllocator* WithRoom(Pools& pools, const btPoolAllocator* first) {
        for (auto& p : pools)
            if (p->getFreeCount()) return p.get();
        pools.push_back(
            std::make_unique<btPoolAllocator>(first->getElementSize(), first->getMaxCount()));
        return pools.back().get();
    }

    static btPoolAllocator* Holding(Pools& pools, void* ptr) {
        for (auto& p : pools)
            if (p->validPtr(ptr)) return p.get();
        return nullptr;
    }

    Pools extraManifolds_;
    Pools extraAlgorithms_;
};

/// Bullet's world with its passes over the moving bodies made two: one before collision
/// detection (gravity; damping and predicted motion; predictive contacts) and one after the
/// solver (integration; sleep; motion states; clearing forces). Each does the same to a body as
/// Bullet's passes, in the same body order, and none reads what another body's turn writes.
/// With thousands of bodies every pass is a walk through memory that no longer fits a core's
/// cache. Actions (none here) run between integration and sleep, so with any the second pass
/// is Bullet's own.
class FusedWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// Called for each body at the end of its turn in the second pass, while its lines are
    /// still in the cache.
    using BodyDone = void (*)(void* context, btRigidBody* body);
    void SetBodyDone(BodyDone done, void* context) {
        bodyDone_ = done;
        bodyContext_ = context;
    }
    void applyGravity() override {}  // in predictUnconstraintMotion
    void synchronizeMotionStates() override {
        if (!FuseAfterSolve()) btDiscreteDynamicsWorld::synchronizeMotionStates();
    }
    void clearForces() override {
        if (!FuseAfterSolve()) btDiscreteDynamicsWorld::clearForces();
    }

  protected:
    void predictUnconstraintMotion(btScalar dt) override {
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) body->applyGravity();
            if (!body->isStaticOrKinematicObject()) {
                body->applyDamping(dt);
                body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
            }
            createPredictiveContactsInternal(&body, 1, dt);
        }
    }
    void createPredictiveContacts(btScalar) override {}  // in predictUnconstraintMotion

    void integrateTransforms(btScalar dt) override {
        if (!FuseAfterSolve()) btDiscreteDynamicsWorld::integrateTransforms(dt);
    }
    void updateActivationState(btScalar dt) override {
        if (!FuseAfterSolve()) {
            btDiscreteDynamicsWorld::updateActivationState(dt);
            return;
        }
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            integrateTransformsInternal(&body, 1, dt);
            UpdateSleep(body, dt);
            if (body->isActive()) synchronizeSingleMotionState(body);
            body->clearForces();
            if (bodyDone_) bodyDone_(bodyContext_, body);
        }
    }

  private:
    BodyDone bodyDone_ = nullptr;
    void* bodyContext_ = nullptr;

    bool FuseAfterSolve() const {
        return m_actions.size() == 0 && !m_applySpeculativeContactRestitution;
    }
    static void UpdateSleep(btRigidBody* body, btScalar dt) {
        body->updateDeactivation(dt);
        if (!body->wantsSleeping()) {
            if (body->getActivationState() != DISABLE_DEACTIVATION)
                body->setActivationState(ACTIVE_TAG);
            return;
        }
        if (body->isStaticOrKinematicObject()) {
            body->setActivationState(ISLAND_SLEEPING);
            return;
        }
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->setLinearVelocity(btVector3(0, 0, 0));
        }
    }
};

/// Bullet's solver, sweeping its contact rows alternately forward and backward. In a fixed
/// order the first contact of every pair always acts first and a stack leans to that side;
/// Bullet's own remedy shuffles every row on every pass, which costs a quarter of a crash step.
/// Reversing costs next to nothing and stays deterministic. Joint rows keep their order: they
/// converge better so (a rag doll's joints open twice as far when they alternate).
class PlaneSolver : public btSequentialImpulseConstraintSolver {
  protected:
    // Bullet picks its row solvers again in every set-up.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debug) override {
        btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debug);
        setConstraintRowSolverGeneric(&PlaneRowGeneric);
        setConstraintRowSolverLowerLimit(&PlaneRowLowerLimit);
        return r;
    }

    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debug) override {
        if (iteration > 0) {
            Reverse(m_orderTmpConstraintPool);
            Reverse(m_orderFrictionConstraintPool);
        }
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints,
            info, debug);
    }

  private:
    static void Reverse(btAlignedObjectArray<int>& order) {
        for (int i = 0, j = order.size() - 1; i < j; ++i, --j) order.swap(i, j);
    }
};

// Contact hooks a component may listen to, as the component's kHear* bits.
enum Hook : uint8_t {
    kHookEnter = Component::kHearEnter,
    kHookStay = Component::kHearStay,
    kHookExit = Component::kHearExit,
    kHookTriggerEnter = Component::kHearTriggerEnter,
    kHookTriggerStay = Component::kHearTriggerStay,
    kHookTriggerExit = Component::kHearTriggerExit,
    kHooksCollision = kHookEnter | kHookStay | kHookExit,
    kHooksTrigger = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,
};

/// The hooks any component of `n` may listen to (disabled ones too: they may be enabled
/// mid-contact). A hook counts until its base version has run once, so a pair is followed
/// until its receivers have shown they do not hear it.
uint8_t HooksOnNode(const Node* n) {
    uint8_t bits = 0;
    for (size_t i = 0, count = n->ComponentCount(); i < count; ++i) {
        const Component* c = n->ComponentAt(i);
        if (c->IsAlive()) bits |= c->ContactHooks();
    }
    return bits;
}

ColliderRec* ColliderOfInfo(const ObjInfo* info, int childIndex);

/// Drops what an object remembers of its colliders' hooks (see Impl::ObjectHeard).
void ForgetListening(btCollisionObject& o) {
    o.setUserIndex2(-1);
    o.setUserIndex3(-1);
}

const ColliderRec* LeafCollider(const btCollisionObjectWrapper* w) {
    const btCollisionShape* s = w->getCollisionShape();
    if (!s) return nullptr;
    if (s->getUserPointer()) return static_cast<const ColliderRec*>(s->getUserPointer());
    // A shared shape: the object knows its collider, a compound's child by its index.
    return ColliderOfInfo(static_cast<const ObjInfo*>(w->getCollisionObject()->getUserPointer()),
                          w->m_index);
}

// [SECTION] box against box in the plane
//
// Bullet's plane-box pair test (Box2D's clipping, ported to 3-D vectors) with the plane's
// 2-D arithmetic: every z term it computes is zero, so the contacts come out the same, in a
// third of the work. A frame is the 2 x 2 upper-left of a body's basis and its origin.

struct Frame2 {
    float a, b, c, d, x, y;  ///< rows (a b) and (c d)
    explicit Frame2(const btTransform& t) {
        const btMatrix3x3& m = t.getBasis();
        a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
        x = t.getOrigin().x(), y = t.getOrigin().y();
    }
    Vec2 Rot(Vec2 v) const { return {v.x * a + v.y * b, v.x * c + v.y * d}; }
    Vec2 RotT(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Vec2 Apply(Vec2 v) const { return {(v.x * a + v.y * b) + x, (v.x * c + v.y * d) + y}; }
};

struct Box2 {
    Vec2 vertices[4], normals[4];
    explicit Box2(const btBox2dShape& s) {
        for (int i = 0; i < 4; ++i) {
            vertices[i] = {s.getVertices()[i].x(), s.getVertices()[i].y()};
            normals[i] = {s.getNormals()[i].x(), s.getNormals()[i].y()};
        }
    }
};

float Dot2(Vec2 u, Vec2 v) {
    return u.x * v.x + u.y * v.y;
}

float EdgeSeparation2(const Box2& p1, const Frame2& f1, int edge1, const Box2& p2,
                      const Frame2& f2) {
    Vec2 normalWorld = f1.Rot(p1.normals[edge1]);
    Vec2 normal = f2.RotT(normalWorld);
    int index = 0;
    float minDot = SIMD_INFINITY;
    for (int i = 0; i < 4; ++i) {
        float dot = Dot2(p2.vertices[i], normal);
        if (dot < minDot) minDot = dot, index = i;
    }
    Vec2 v1 = f1.Apply(p1.vertices[edge1]);
    Vec2 v2 = f2.Apply(p2.vertices[index]);
    return Dot2(v2 - v1, normalWorld);
}

float MaxSeparation2(int& edgeOut, const Box2& p1, const Frame2& f1, const Box2& p2,
                     const Frame2& f2) {
    Vec2 dLocal = f1.RotT({f2.x - f1.x, f2.y - f1.y});  // centroids are the origins
    int edge = 0;
    float maxDot = -SIMD_INFINITY;
    for (int i = 0; i < 4; ++i) {
        float dot = Dot2(p1.normals[i], dLocal);
        if (dot > maxDot) maxDot = dot, edge = i;
    }
    float s = EdgeSeparation2(p1, f1, edge, p2, f2);
    if (s > 0.0f) return s;
    int prevEdge = edge - 1 >= 0 ? edge - 1 : 3;
    float sPrev = EdgeSeparation2(p1, f1, prevEdge, p2, f2);
    if (sPrev > 0.0f) return sPrev;
    int nextEdge = edge + 1 < 4 ? edge + 1 : 0;
    float sNext = EdgeSeparation2(p1, f1, nextEdge, p2, f2);
    if (sNext > 0.0f) return sNext;
    int bestEdge, increment;
    float best;
    if (sPrev > s && sPrev > sNext) {
        increment = -1, bestEdge = prevEdge, best = sPrev;
    } else if (sNext > s) {
        increment = 1, bestEdge = nextEdge, best = sNext;
    } else {
        edgeOut = edge;
        return s;
    }
    for (;;) {
        edge = increment == -1 ? (bestEdge - 1 >= 0 ? bestEdge - 1 : 3)
                               : (bestEdge + 1 < 4 ? bestEdge + 1 : 0);
        s = EdgeSeparation2(p1, f1, edge, p2, f2);
        if (s > 0.0f) return s;
        if (!(s > best)) break;
        bestEdge = edge, best = s;
    }
    edgeOut = bestEdge;
    return best;
}

/// Keeps the part of segment `in` behind the line normal · p = offset.
int Clip2(Vec2 out[2], const Vec2 in[2], Vec2 normal, float offset) {
    int n = 0;
    float d0 = Dot2(normal, in[0]) - offset;
    float d1 = Dot2(normal, in[1]) - offset;
    if (d0 <= 0.0f) out[n++] = in[0];
    if (d1 <= 0.0f) out[n++] = in[1];
    if (d0 * d1 < 0.0f) {
        float t = d0 / (d0 - d1);
        out[n++] = {in[0].x + t * (in[1].x - in[0].x), in[0].y + t * (in[1].y - in[0].y)};
    }
    return n;
}

void CollideBoxes2(btManifoldResult* result, const btBox2dShape& shapeA, const btTransform& xfA,
                   const btBox2dShape& shapeB, const btTransform& xfB) {
    Box2 boxA(shapeA), boxB(shapeB);
    Frame2 fA(xfA), fB(xfB);
    int edgeA = 0, edgeB = 0;
    float sepA = MaxSeparation2(edgeA, boxA, fA, boxB, fB);
    if (sepA > 0.0f) return;
    float sepB = MaxSeparation2(edgeB, boxB, fB, boxA, fA);
    if (sepB > 0.0f) return;
    bool flip = sepB > 0.98f * sepA + 0.001f;
    const Box2& p1 = flip ? boxB : boxA;
    const Box2& p2 = flip ? boxA : boxB;
    const Frame2& f1 = flip ? fB : fA;
    const Frame2& f2 = flip ? fA : fB;
    int edge1 = flip ? edgeB : edgeA;

    // The incident edge: the one of p2 facing the reference edge most.
    Vec2 normal1 = f2.RotT(f1.Rot(p1.normals[edge1]));
    int index = 0;
    float minDot = BT_LARGE_FLOAT;
    for (int i = 0; i < 4; ++i) {
        float dot = Dot2(normal1, p2.normals[i]);
        if (dot < minDot) minDot = dot, index = i;
    }
    Vec2 incident[2] = {f2.Apply(p2.vertices[index]), f2.Apply(p2.vertices[(index + 1) % 4])};

    Vec2 v11 = p1.vertices[edge1], v12 = p1.vertices[(edge1 + 1) % 4];
    Vec2 side = f1.Rot(v12 - v11);
    float inv = 1.0f / std::sqrt(side.x * side.x + side.y * side.y);
    side = {side.x * inv, side.y * inv};
    Vec2 front{side.y, -side.x};
    v11 = f1.Apply(v11);
    v12 = f1.Apply(v12);
    float frontOffset = Dot2(front, v11);
    float sideOffset1 = -Dot2(side, v11);
    float sideOffset2 = Dot2(side, v12);
    Vec2 clip1[2]{}, clip2[2]{};
    if (Clip2(clip1, incident, {-side.x, -side.y}, sideOffset1) < 2) return;
    if (Clip2(clip2, clip1, side, sideOffset2) < 2) return;
    // Bullet's normal on B, z sign included: the negated manifold normal.
    btVector3 normal =
        flip ? btVector3(front.x, front.y, 0.0f) : btVector3(-front.x, -front.y, -0.0f);
    for (const Vec2& p : clip2) {
        float separation = Dot2(front, p) - frontOffset;
        if (separation <= 0.0f) result->addContactPoint(normal, {p.x, p.y, 0.0f}, separation);
    }
}

/// Bullet's plane-box pair algorithm with the test above.
class PlaneBoxBoxAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    PlaneBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                         const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1) {
        if (m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject()))
            manifold_ =
                m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    }
    ~PlaneBoxBoxAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold_) return;
        result->setPersistentManifold(manifold_);
        CollideBoxes2(result, *static_cast<const btBox2dShape*>(w0->getCollisionShape()),
                      w0->getWorldTransform(),
                      *static_cast<const btBox2dShape*>(w1->getCollisionShape()),
                      w1->getWorldTransform());
        result->refreshContactPoints();
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold_) out.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
            const btCollisionObjectWrapper* w1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PlaneBoxBoxAlgorithm));
            return new (mem) PlaneBoxBoxAlgorithm(ci, w0, w1);
        }
    };

  private:
    btPersistentManifold* manifold_ = nullptr;
};

/// The friction and bounciness of the collider a contact touches. An object whose shape is one
/// collider's keeps that collider's values itself, next to what Bullet has just read: with
/// thousands of bodies in play the collider's record is a cache miss away.
bool LeafMaterial(const btCollisionObjectWrapper* w, float& friction, float& bounciness) {
    const btCollisionObject* o = w->getCollisionObject();
    if (w->getCollisionShape() == o->getCollisionShape()) {
        friction = o->getFriction();
        bounciness = o->getRestitution();
        return true;
    }
    const ColliderRec* c = LeafCollider(w);
    if (!c) return false;
    friction = c->friction;
    bounciness = c->bounciness;
    return true;
}

/// Every new contact point: the two colliders average their friction and bounciness, and the
/// point rubs along the plane. Left to itself Bullet picks one friction direction from an
/// arbitrary tangent basis when contacts are slow, which can be z: a resting stack then has no
/// friction along x at all and creeps sideways.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const btVector3& n = cp.m_normalWorldOnB;
    btVector3 t(-n.y(), n.x(), 0);
    if (t.length2() > 1e-12f) {
        cp.m_lateralFrictionDir1 = t.normalized();
        cp.m_lateralFrictionDir2 = btVector3(0, 0, 1);
        cp.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
    }
    float f0, r0, f1, r1;
    if (LeafMaterial(w0, f0, r0) && LeafMaterial(w1, f1, r1)) {
        cp.m_combinedFriction = 0.5f * (f0 + f1);
        cp.m_combinedRestitution = 0.5f * (r0 + r1);
    }
    return true;
}

}  // namespace

// [SECTION] geometry

namespace {

/// Node placement as the plane sees it: position x/y, angle about z (radians), scale x/y.
struct NodePlane {
    float x, y, z, angle, c, s;
    Vec3 scale;
};

NodePlane ReadNode(const Node* n) {
    Vec3 p = n->Position();
    float a = ZAngleOf(n->Rotation());
    return {p.x, p.y, p.z, a, std::cos(a), std::sin(a), n->LossyScale()};
}

/// Convex hull (counter-clockwise) of a point set, Andrew's monotone chain.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    return h;
}

/// Moves every edge of a convex counter-clockwise polygon inward by `d`.
std::vector<Vec2> Inset(const std::vector<Vec2>& poly, float d) {
    size_t n = poly.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p0 = poly[(i + n - 1) % n], p1 = poly[i], p2 = poly[(i + 1) % n];
        Vec2 e0 = (p1 - p0).Normalized(), e1 = (p2 - p1).Normalized();
        Vec2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x};  // inward normals of a ccw polygon
        Vec2 bis = (n0 + n1).Normalized();
        float cosHalf = Vec2::Dot(bis, n0);
        out[i] = p1 + bis * (cosHalf > 0.2f ? d / cosHalf : d);
    }
    return out;
}

float PolygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

/// Box shapes by half extents, shared by every collider of that size: a pile of one kind of
/// box then reads one shape instead of one per body in every pass over the bodies.
struct BoxShapes {
    struct Key {
        float x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            uint32_t b[3];
            std::memcpy(b, &k, sizeof b);
            return size_t(b[0]) * 0x9E3779B1u ^ size_t(b[1]) * 0x85EBCA77u ^ b[2];
        }
    };
    std::unordered_map<Key, std::weak_ptr<btBox2dShape>, Hash> byExtents;

    std::shared_ptr<btBox2dShape> Get(const btVector3& h) {
        std::weak_ptr<btBox2dShape>& slot = byExtents[{h.x(), h.y(), h.z()}];
        if (auto box = slot.lock()) return box;
        auto box = std::make_shared<btBox2dShape>(h);
        box->setMargin(std::min(0.04f, 0.2f * std::min({h.x(), h.y(), h.z()})));
        slot = box;
        return box;
    }
};

/// Builds the Bullet shape of a collider at the given node scale. Sets area and half extents.
/// Boxes come from `boxes` when given (shared, no user pointer), else get their own.
std::shared_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale, ColliderRec& rec,
                                            BoxShapes* boxes = nullptr) {
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    std::shared_ptr<btCollisionShape> shape;
    switch (c.ShapeKind()) {
        case Collider::Shape::Box: {
            Vec3 size = static_cast<const BoxCollider&>(c).Size();
            btVector3 h(std::max(1e-3f, std::fabs(size.x) * sx * 0.5f),
                        std::max(1e-3f, std::fabs(size.y) * sy * 0.5f),
                        std::max(1e-3f, std::fabs(size.z) * sz * 0.5f));
            // Bullet's plane box: box against box makes a two-point contact in the plane (a
            // box in 3D makes four, two per face in z), half the solver rows of a crash scene.
            rec.area = 4 * h.x() * h.y();
            rec.halfExtents = {h.x(), h.y()};
            rec.outline = {{-h.x(), -h.y()}, {h.x(), -h.y()}, {h.x(), h.y()}, {-h.x(), h.y()}};
            if (boxes) return boxes->Get(h);
            auto box = std::make_shared<btBox2dShape>(h);
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x(), h.y(), h.z()})));
            shape = std::move(box);
            break;
        }
        case Collider::Shape::Sphere: {
            float r =
                std::max(1e-3f, static_cast<const SphereCollider&>(c).Radius() * std::max(sx, sy));
            shape = std::make_shared<btSphereShape>(r);
            rec.area = kPi * r * r;
            rec.halfExtents = {r, r};
            rec.outline.clear();
            for (int i = 0; i < kCircleSegments; ++i) {
                float a = 2 * kPi * float(i) / kCircleSegments;
                rec.outline.push_back({r * std::cos(a), r * std::sin(a)});
            }
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            bool alongX = cap.Direction() == 0;
            float axisScale = alongX ? sx : sy, sideScale = alongX ? sy : sx;
            float r = std::max(1e-3f, cap.Radius() * sideScale);
            float h = std::max(2 * r, cap.Height() * axisScale);
            float straight = h - 2 * r;
            if (alongX)
                shape = std::make_shared<btCapsuleShapeX>(r, straight);
            else
                shape = std::make_shared<btCapsuleShape>(r, straight);
            rec.area = 2 * r * straight + kPi * r * r;
            rec.halfExtents = alongX ? Vec2{h * 0.5f, r} : Vec2{r, h * 0.5f};
            rec.outline.clear();
            for (int end = 0; end < 2; ++end) {  // two half circles joined by the sides
                float off = (end == 0 ? 0.5f : -0.5f) * straight;
                for (int i = 0; i <= kCircleSegments / 2; ++i) {
                    float a =
                        kPi * float(i) / (kCircleSegments / 2) + (end == 0 ? -kPi / 2 : kPi / 2);
                    Vec2 p{off + r * std::cos(a), r * std::sin(a)};
                    rec.outline.push_back(alongX ? p : Vec2{-p.y, p.x});
                }
            }
            break;
        }
        case Collider::Shape::Polygon: {
            const auto& poly = static_cast<const PolygonCollider&>(c);
            std::vector<Vec2> pts;
            for (Vec2 p : poly.Points()) pts.push_back({p.x * scale.x, p.y * scale.y});
            std::vector<Vec2> hull = Hull(pts);
            if (hull.size() < 3) hull = {{-0.05f, -0.05f}, {0.05f, -0.05f}, {0, 0.05f}};
            float minX = hull[0].x, maxX = minX, minY = hull[0].y, maxY = minY;
            for (Vec2 p : hull) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            float halfDepth = std::max(1e-3f, std::fabs(poly.Depth()) * sz * 0.5f);
            // Bullet puts its margin around a hull: shrink the outline by it so that the
            // collider touches exactly where it is drawn.
            float margin =
                std::min({0.04f, 0.2f * (maxX - minX), 0.2f * (maxY - minY), 0.5f * halfDepth});
            std::vector<Vec2> inner = Inset(hull, margin);
            auto hullShape = std::make_shared<btConvexHullShape>();
            for (Vec2 p : inner) {
                hullShape->addPoint({p.x, p.y, halfDepth - margin}, false);
                hullShape->addPoint({p.x, p.y, -(halfDepth - margin)}, false);
            }
            hullShape->recalcLocalAabb();
            hullShape->setMargin(margin);
            rec.area = PolygonArea(hull);
            rec.outline = hull;
            rec.halfExtents = {std::max(std::fabs(minX), std::fabs(maxX)),
                               std::max(std::fabs(minY), std::fabs(maxY))};
            shape = std::move(hullShape);
            break;
        }
    }
    shape->setUserPointer(&rec);
    return shape;
}

}  // namespace

namespace {
ColliderRec* ColliderOfInfo(const ObjInfo* info, int childIndex);
}

// [SECTION] world

/// Touching pairs by key (the two collider ids, never 0), open addressing in one array: with
/// thousands of pairs a node-based map costs two scattered cache misses a lookup, this one.
/// Never walked, so its layout orders nothing.
class PairTable {
  public:
    /// Room for `n` pairs without growing.
    void Reserve(size_t n) {
        if (n * 2 > slots_.size()) Rehash(n * 2);
    }
    /// The value of `key`, after inserting `value` when it is new; true when inserted.
    std::pair<uint32_t*, bool> TryEmplace(uint64_t key, uint32_t value) {
        if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key) return {&s.value, false};
            if (!s.key) {
                s = {key, value};
                ++count_;
                return {&s.value, true};
            }
        }
    }
    void Set(uint64_t key, uint32_t value) { *TryEmplace(key, value).first = value; }
    void Erase(uint64_t key) {
        if (!count_) return;
        size_t i = Home(key);
        for (; slots_[i].key != key; i = (i + 1) & mask_)
            if (!slots_[i].key) return;
        // Close the hole: a later entry of the run moves back unless its home lies after it.
        size_t hole = i;
        for (size_t j = (i + 1) & mask_; slots_[j].key; j = (j + 1) & mask_)
            if (((j - Home(slots_[j].key)) & mask_) >= ((j - hole) & mask_)) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        slots_[hole] = {};
        --count_;
    }

  private:
    struct Slot {
        uint64_t key = 0;
        uint32_t value = 0;
    };
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Rehash(size_t want) {
        size_t n = 64;
        int bits = 6;
        while (n < want) n *= 2, ++bits;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(n, Slot{});
        mask_ = n - 1;
        shift_ = 64 - bits;
        count_ = 0;
        for (const Slot& s : old)
            if (s.key) TryEmplace(s.key, s.value);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int shift_ = 63;
    size_t count_ = 0;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    PooledDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    PlaneSolver solver;
    PlaneBoxBoxAlgorithm::CreateFunc boxBox2d;
    PairFilter filter;
    BoxShapes boxShapes;  ///< before the world: its objects point into the shapes
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    Engine* engine = nullptr;
    float stepDt = 1.0f / 60.0f;
    int64_t steps = 0;
    uint32_t nextId = 1;
    bool dirty = false;          ///< something waits for Flush
    uint64_t hierarchySeen = 0;  ///< Node::HierarchyVersion() when colliders last found bodies
    bool inStep = false;

    uint32_t masks[Physics::kLayerCount];
    std::string names[Physics::kLayerCount];

    // Before the records, which give their memory back to them.
    detail::BlockArena<btRigidBody> bodyArena;
    detail::BlockArena<BodyRec> bodyRecs;
    detail::BlockArena<ColliderRec> colliderRecs;
    std::vector<detail::BlockArena<BodyRec>::Ptr> bodies;  ///< join order
    std::vector<BodyRec*> syncOrder;                       ///< parents before children
    /// The bodies of syncOrder that have joints, in its order (rebuilt when jointOrderDirty):
    /// the joints' position pass walks these, not every body's record.
    std::vector<BodyRec*> jointOrder;
    bool jointOrderDirty = true;
    std::vector<detail::BlockArena<ColliderRec>::Ptr> colliders;  ///< join order
    std::vector<ColliderRec*> statics;              ///< attached colliders without a body
    std::vector<std::unique_ptr<JointRec>> joints;  ///< join order

    /// Contact state between steps, one entry per touching collider pair.
    struct PairState {
        uint64_t key;
        ColliderRec* a;  ///< the lower id
        ColliderRec* b;
        int64_t lastSeen;
    };
    std::vector<PairState> pairs;
    PairTable pairIndex;

    struct Event {
        enum Type : uint8_t { Enter, Stay, Exit } type;
        bool trigger;
        uint32_t a, b;      ///< collider ids: a collider gone from the world reads as none
        ColliderRec* recA;  ///< valid while no collider left the world since collection
        ColliderRec* recB;
        Vec3 velA, velB;
        int count;
        ContactPoint points[Collision::kMaxContacts];  ///< normals from b toward a
    };
    std::vector<Event> events;
    struct Break {
        Ref<Node> node;
        float force;
    };
    std::vector<Break> breaks;
    std::vector<JointRec*> breaking;
    std::vector<ColliderRec*> queryHits;
    std::unordered_map<uint32_t, ColliderRec*> colliderById;  ///< lookups only, never walked
    uint64_t departures = 0;  ///< colliders that left the world so far
    // Whether any collider may hear a contact, as of hooks version heardVersion and unless a
    // collider was placed since (heardChecked false); heardFrom is where the last search
    // found one.
    bool anyHeard = true;
    bool heardChecked = false;
    uint64_t heardVersion = 0;
    size_t heardFrom = 0;
    /// The live collider with this id, or none once it left the world or was destroyed.
    Collider* LiveCollider(uint32_t id) const {
        auto it = colliderById.find(id);
        return it != colliderById.end() && it->second->comp->IsAlive() ? it->second->comp : nullptr;
    }

    Impl();
    ~Impl();
    int Group(int layer) const { return int(1u << (unsigned(layer) & 31u)); }
    int Mask(int layer) const { return int(masks[unsigned(layer) & 31u]); }

    // registration and Flush
    void Flush();
    void Rehome();
    BodyRec* NearestBody(const Node* n) const;
    void SortSyncOrder();

    // bodies
    void BuildBody(BodyRec& b);
    void RebuildBody(BodyRec& b);
    void ApplyBodyProps(BodyRec& b);
    btTransform BodyFrameFromNode(const BodyRec& b, const NodePlane& np) const;
    void PlaceBodyTriggers(BodyRec& b);
    void DropBody(BodyRec& b);

    // colliders
    void Attach(ColliderRec& c);
    void Detach(ColliderRec& c);
    btTransform LocalInBody(const BodyRec& b, const ColliderRec& c) const;
    btTransform StaticTransform(const ColliderRec& c) const;
    btCollisionObject* ObjectOf(const ColliderRec& c) const {
        return c.object ? c.object.get() : c.body->body.get();
    }
    btTransform ShapeWorldTransform(const ColliderRec& c) const;
    ColliderRec* ColliderOf(const ObjInfo* info, int childIndex) const;
    void PurgePairs(const ColliderRec& c);
    void WakeAround(const btCollisionObject* obj);

    // joints
    void BuildJoint(JointRec& j);
    void DetachJointFrom(JointRec& j);
    void RemoveConstraints(JointRec& j);
    void ApplyHingeSettings(JointRec& j);
    void UpdateHingeDrive(JointRec& j, float dt);
    float HingeAngleDeg(const JointRec& j) const;
    float HingeVelocityDeg(const JointRec& j) const;

    // step
    void PreStep(float dt);
    void NodeMoved(BodyRec& b, float dt);
    void PostStep();
    void WriteNode(BodyRec& b);
    void WriteEarly(btRigidBody* body);
    void BoundSpin(BodyRec& b);
    void CollectBreaks();
    void CollectContacts();
    uint8_t Listening(ColliderRec& c);
    bool ObjectHeard(const btCollisionObject* o);
    bool AnyHeard();
    /// Tracks a touching pair that someone listens to; `stay` when someone hears it staying.
    void RecordPair(ColliderRec* c0, ColliderRec* c1, const btPersistentManifold& m,
                    const int* points, int count, bool stay);
    void Dispatch();
};

PhysicsWorld::Impl::Impl() {
    dispatcher.registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE,
                                           &boxBox2d);
    auto fused = std::make_unique<FusedWorld>(&dispatcher, &broadphase, &solver, &config);
    fused->SetBodyDone(
        [](void* impl, btRigidBody* body) { static_cast<Impl*>(impl)->WriteEarly(body); }, this);
    world = std::move(fused);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Sleeping bodies keep their boxes: only what moves is refitted (static colliders are
    // refitted here when their nodes move).
    world->setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = kIterations;
    info.m_erp = kJointErp;
    info.m_splitImpulse = 1;
    // Friction along the directions set for each new contact (see CombineMaterials).
    info.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    gContactAddedCallback = CombineMaterials;
}

PhysicsWorld::Impl::~Impl() {
    // Teardown order: joints, contacts, colliders, bodies, then the Bullet world itself.
    for (auto& j : joints) RemoveConstraints(*j);
    pairs.clear();
    for (auto& c : colliders)
        if (c->object && c->inWorld) world->removeCollisionObject(c->object.get());
    for (auto& b : bodies)
        if (b->inWorld) world->removeRigidBody(b->body.get());
    world.reset();
}

detail::BodyRec* PhysicsWorld::RecOf(const Rigidbody* body) {
    return body ? body->rec_ : nullptr;
}
detail::ColliderRec* PhysicsWorld::RecOf(const Collider* collider) {
    return collider ? collider->rec_ : nullptr;
}
detail::JointRec* PhysicsWorld::RecOf(const Joint* joint) {
    return joint ? joint->rec_ : nullptr;
}

PhysicsWorld::PhysicsWorld(uint32_t seed) : impl_(std::make_unique<Impl>()), seed_(seed) {
    if (g_world)
        log::Error("a second PhysicsWorld was created while one is alive; the newest wins");
    g_world = this;
    Impl& im = *impl_;
    im.hierarchySeen = Node::HierarchyVersion();
    im.solver.reset();
    im.solver.setRandSeed(seed);
    for (int i = 0; i < Physics::kLayerCount; ++i) im.masks[i] = Physics::kAllLayers;
    im.names[0] = "Default";
    im.world->setGravity({0, -9.81f, 0});

    if (auto j = resources::LoadJson(kSettingsPath)) {
        std::string err;
        auto layerOf = [&](const Json& v) -> int {
            if (v.is_number_integer()) {
                int l = v.get<int>();
                return l >= 0 && l < Physics::kLayerCount ? l : -2;
            }
            if (v.is_string()) {
                if (v.get<std::string>() == "*") return -1;
                for (int i = 0; i < Physics::kLayerCount; ++i)
                    if (im.names[i] == v.get<std::string>()) return i;
            }
            return -2;
        };
        if (j->contains("gravity")) {
            float g[3] = {0, 0, 0};
            if (ReadFloats((*j)["gravity"], g, 2, 3, err))
                im.world->setGravity({g[0], g[1], 0});
            else
                log::Error(Str("physics settings: gravity: ", err));
        }
        if (j->contains("layers")) {
            const Json& layers = (*j)["layers"];
            if (!layers.is_object()) log::Error("physics settings: layers: expected an object");
            for (auto it = layers.begin(); layers.is_object() && it != layers.end(); ++it) {
                char* end = nullptr;
                long index = std::strtol(it.key().c_str(), &end, 10);
                if (it.key().empty() || *end || index < 0 || index >= Physics::kLayerCount ||
                    !it->is_string())
                    log::Error(Str("physics settings: layers.", it.key(),
                                   ": expected a layer number 0..31 and a name"));
                else
                    im.names[index] = it->get<std::string>();
            }
        }
        if (j->contains("ignore")) {
            const Json& ignore = (*j)["ignore"];
            if (!ignore.is_array())
                log::Error("physics settings: ignore: expected a list of pairs");
            for (size_t i = 0; ignore.is_array() && i < ignore.size(); ++i) {
                const Json& pair = ignore[i];
                int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -2;
                int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -2;
                if (a == -2 || b == -2) {
                    log::Error(Str("physics settings: ignore[", i,
                                   "]: expected two layer names, numbers or \"*\", got ",
                                   pair.dump()));
                    continue;
                }
                for (int x = 0; x < Physics::kLayerCount; ++x)
                    for (int y = 0; y < Physics::kLayerCount; ++y)
                        if ((a == -1 || a == x) && (b == -1 || b == y)) {
                            im.masks[x] &= ~(1u << y);
                            im.masks[y] &= ~(1u << x);
                        }
            }
        }
    } else {
        log::Error(Str("physics settings ", kSettingsPath,
                       " could not be read: every layer collides with every other"));
    }

    // Components enabled before the world existed join now, in scene order.
    if (Engine* e = Engine::TryGet()) {
        for (Rigidbody* b : e->Root()->GetComponentsInChildren<Rigidbody>())
            if (b->IsActiveAndEnabled() && !b->world_) AddBody(b);
        for (Collider* c : e->Root()->GetComponentsInChildren<Collider>())
            if (c->IsActiveAndEnabled() && !c->world_) AddCollider(c);
        for (Joint* jn : e->Root()->GetComponentsInChildren<Joint>())
            if (jn->IsActiveAndEnabled() && !jn->world_) AddJoint(jn);
    }
}

PhysicsWorld::~PhysicsWorld() {
    Detach();
    Impl& im = *impl_;
    // Components outlive the world: leave none pointing at it.
    for (auto& b : im.bodies) b->comp->world_ = nullptr, b->comp->rec_ = nullptr;
    for (auto& c : im.colliders) c->comp->world_ = nullptr, c->comp->rec_ = nullptr;
    for (auto& j : im.joints) j->comp->world_ = nullptr, j->comp->rec_ = nullptr;
    impl_.reset();
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_world;
}

void PhysicsWorld::Attach(Engine& engine) {
    impl_->engine = &engine;
    impl_->stepDt = float(engine.time.fixedDeltaTime);
    engine.SetPhysicsStep([this](float dt) { Step(dt); });
}

void PhysicsWorld::Detach() {
    if (impl_->engine && Engine::TryGet() == impl_->engine) impl_->engine->SetPhysicsStep(nullptr);
    impl_->engine = nullptr;
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    Impl& im = *impl_;
    im.world->setGravity({g.x, g.y, 0});
    // Bullet hands new gravity only to awake bodies; sleepers need it too.
    for (auto& b : im.bodies)
        if (b->built && !b->kinematic && b->comp->UseGravity()) b->body->setGravity({g.x, g.y, 0});
}

int PhysicsWorld::SolverIterations() const {
    return impl_->world->getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world->getSolverInfo().m_numIterations = std::max(1, iterations);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    Impl& im = *impl_;
    if (a < 0 || b < 0 || a >= Physics::kLayerCount || b >= Physics::kLayerCount) {
        log::Error(Str("IgnoreLayerCollision: layers ", a, " and ", b, " must be 0..31"));
        return;
    }
    if (ignore) {
        im.masks[a] &= ~(1u << b);
        im.masks[b] &= ~(1u << a);
    } else {
        im.masks[a] |= 1u << b;
        im.masks[b] |= 1u << a;
    }
    // Re-enter the objects of both layers so that Bullet drops or finds their pairs.
    for (auto& body : im.bodies) {
        if (!body->inWorld || (body->layer != a && body->layer != b)) continue;
        im.world->removeRigidBody(body->body.get());
        im.world->addRigidBody(body->body.get(), im.Group(body->layer), im.Mask(body->layer));
    }
    for (auto& c : im.colliders) {
        if (!c->object || !c->inWorld || (c->layer != a && c->layer != b)) continue;
        im.world->removeCollisionObject(c->object.get());
        im.world->addCollisionObject(c->object.get(), im.Group(c->layer), im.Mask(c->layer));
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= Physics::kLayerCount || b >= Physics::kLayerCount) return false;
    return !(impl_->masks[a] & (1u << b));
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    if (layer < 0 || layer >= Physics::kLayerCount) return 0;
    return impl_->masks[layer];
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= Physics::kLayerCount) return none;
    return impl_->names[layer];
}

int PhysicsWorld::LayerFromName(const std::string& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < Physics::kLayerCount; ++i)
        if (impl_->names[i] == name) return i;
    return -1;
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    for (auto& b : impl_->bodies) {
        ++s.bodies;
        s.awakeBodies += b->built && b->body->isActive() && !b->kinematic;
    }
    s.colliders = int(impl_->colliders.size());
    s.joints = int(impl_->joints.size());
    for (int i = 0, n = impl_->dispatcher.getNumManifolds(); i < n; ++i)
        s.contactPairs += impl_->dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    s.steps = impl_->steps;
    return s;
}

void PhysicsWorld::SetDebugDrawEnabled(bool enabled) {
    debugDraw_ = enabled;
    if (!enabled) debug_ = {};
}

// [SECTION] registration

void PhysicsWorld::AddBody(Rigidbody* rb) {
    Impl& im = *impl_;
    auto rec = im.bodyRecs.MakePtr();
    rec->comp = rb;
    rec->node = rb->node();
    rec->serial = im.nextId++;
    rec->info = {ObjKind::Body, rec.get(), nullptr};
    rb->world_ = this;
    rb->rec_ = rec.get();
    im.bodies.push_back(std::move(rec));
    im.dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    Impl& im = *impl_;
    BodyRec* b = rb->rec_;
    rb->world_ = nullptr;
    rb->rec_ = nullptr;
    if (!b) return;
    im.DropBody(*b);
    std::erase(im.syncOrder, b);
    im.jointOrderDirty = true;
    std::erase_if(im.bodies, [b](const auto& p) { return p.get() == b; });
}

void PhysicsWorld::AddCollider(Collider* c) {
    Impl& im = *impl_;
    auto rec = im.colliderRecs.MakePtr();
    rec->comp = c;
    rec->node = c->node();
    rec->id = im.nextId++;
    c->world_ = this;
    c->rec_ = rec.get();
    im.colliderById[rec->id] = rec.get();
    im.colliders.push_back(std::move(rec));
    im.dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& im = *impl_;
    ColliderRec* rec = c->rec_;
    c->world_ = nullptr;
    c->rec_ = nullptr;
    if (!rec) return;
    BodyRec* body = rec->body;
    im.colliderById.erase(rec->id);
    ++im.departures;
    im.Detach(*rec);
    // The body must not keep a child shape that is about to go.
    if (body && body->built && body->shapeDirty) im.RebuildBody(*body);
    std::erase_if(im.colliders, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::AddJoint(Joint* j) {
    Impl& im = *impl_;
    auto rec = std::make_unique<JointRec>();
    rec->comp = j;
    rec->hinge = dynamic_cast<HingeJoint*>(j);
    rec->node = j->node();
    rec->toWorld = j->ConnectedBody() == nullptr;
    j->world_ = this;
    j->rec_ = rec.get();
    im.joints.push_back(std::move(rec));
    im.dirty = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    Impl& im = *impl_;
    JointRec* rec = j->rec_;
    j->world_ = nullptr;
    j->rec_ = nullptr;
    if (!rec) return;
    im.DetachJointFrom(*rec);
    std::erase_if(im.joints, [rec](const std::unique_ptr<JointRec>& p) { return p.get() == rec; });
}

BodyRec* PhysicsWorld::Impl::NearestBody(const Node* n) const {
    for (; n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* rb = dynamic_cast<Rigidbody*>(n->ComponentAt(i));
            if (!rb || !rb->IsAlive()) continue;
            BodyRec* b = RecOf(rb);
            if (b && b->built) return b;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::Flush() {
    if (Node::HierarchyVersion() != hierarchySeen) Rehome();
    if (!dirty) return;
    dirty = false;
    // Bodies first, taking over the colliders already placed below them (a collider listed
    // before its body on a node, or one that had joined a body further up).
    bool newBodies = false;
    for (auto& b : bodies) {
        if (b->built) continue;
        BuildBody(*b);
        newBodies = true;
    }
    if (newBodies) {
        for (auto& c : colliders)
            if (c->attached && NearestBody(c->node) != c->body) Detach(*c);
        SortSyncOrder();
    }
    for (auto& c : colliders)
        if (!c->attached) Attach(*c);
    for (auto& b : bodies)
        if (b->shapeDirty) RebuildBody(*b);
    // A joint already destroyed (its node goes at the end of the frame) is not rebuilt.
    for (auto& j : joints)
        if (!j->Built() && !j->dead && j->comp->IsAlive()) BuildJoint(*j);
}

/// After nodes changed parents: a collider whose nearest body is another one now is placed
/// again (by Flush). A body now under another one must not be written before it, nor as a
/// top-level body (early, before its parent moves it); if the order has it so, the bodies are
/// sorted again. Bodies whose order still holds keep it (one left with no body above is still
/// written correctly, only later than it could be).
void PhysicsWorld::Impl::Rehome() {
    hierarchySeen = Node::HierarchyVersion();
    for (auto& c : colliders)
        if (c->attached && NearestBody(c->node) != c->body) Detach(*c);
    std::unordered_map<const BodyRec*, size_t> place;
    for (size_t i = 0; i < syncOrder.size(); ++i) place[syncOrder[i]] = i;
    for (size_t i = 0; i < syncOrder.size(); ++i) {
        BodyRec* b = syncOrder[i];
        const BodyRec* above = NearestBody(b->node->Parent());
        if (!above) continue;
        b->topLevel = false;
        auto it = place.find(above);
        if (it == place.end() || it->second > i) {
            SortSyncOrder();
            return;
        }
    }
}

void PhysicsWorld::Impl::SortSyncOrder() {
    syncOrder.clear();
    jointOrderDirty = true;
    for (auto& b : bodies) {
        if (!b->built) continue;
        int depth = 0;
        for (const Node* n = b->node->Parent(); n; n = n->Parent()) ++depth;
        b->depth = depth;
        b->topLevel = !NearestBody(b->node->Parent());
        syncOrder.push_back(b.get());
    }
    std::stable_sort(syncOrder.begin(), syncOrder.end(),
                     [](const BodyRec* a, const BodyRec* b) { return a->depth < b->depth; });
}

// [SECTION] bodies

btTransform PhysicsWorld::Impl::BodyFrameFromNode(const BodyRec& b, const NodePlane& np) const {
    Vec2 off = Rotate({b.com.x, b.com.y}, np.c, np.s);
    return PlaneTransform(np.x + off.x, np.y + off.y, np.angle);
}

void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
    btRigidBody::btRigidBodyConstructionInfo ci(b.comp->Mass(), nullptr, nullptr);
    b.compound = std::make_unique<btCompoundShape>();
    ci.m_collisionShape = b.compound.get();
    b.body = bodyArena.MakePtr(ci);
    b.body->setUserPointer(&b.info);
    b.built = true;
    b.shapeDirty = true;
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    btRigidBody* body = b.body.get();
    if (b.inWorld) {
        world->removeRigidBody(body);
        b.inWorld = false;
    }
    b.shapeDirty = false;
    Node* n = b.node;
    NodePlane np = ReadNode(n);
    Vec3 oldCom = b.com;
    Vec3 com = b.comp->CenterOfMass();
    b.com = {com.x * np.scale.x, com.y * np.scale.y, 0};
    b.syncedScale = np.scale;
    b.kinematic = b.comp->IsKinematic();
    b.layer = n->Layer();
    btTransform frame = BodyFrameFromNode(b, np);

    // Children in engine order; each reshaped for the node's present scale.
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
    for (ColliderRec* c : b.solids) {
        Vec3 s = c->node->LossyScale();
        if (!(s == c->syncedScale) || !c->shape) {
            c->shape = MakeShape(*c->comp, s, *c, &boxShapes);
            c->syncedScale = s;
        }
        c->local = LocalInBody(b, *c);
    }
    bool direct = b.solids.size() == 1 && b.solids[0]->local.getOrigin().length2() < 1e-12f &&
                  std::fabs(AngleOf(b.solids[0]->local)) < 1e-6f;
    b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    if (!direct)
        for (ColliderRec* c : b.solids) b.compound->addChildShape(c->local, c->shape.get());
    b.direct = direct ? b.solids[0] : nullptr;
    body->setCollisionShape(direct ? b.solids[0]->shape.get()
                                   : static_cast<btCollisionShape*>(b.compound.get()));
    body->setCollisionFlags(body->getCollisionFlags() |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (!b.solids.empty()) {
        body->setFriction(b.solids[0]->friction);
        body->setRestitution(b.solids[0]->bounciness);
    }
    ForgetListening(*body);  // its colliders may have changed

    Quat rot = n->Rotation();
    Quat rest = (Quat::FromZ(-np.angle * kRad2Deg) * rot).Normalized();
    b.hasRest = std::fabs(rest.x) > 1e-6f || std::fabs(rest.y) > 1e-6f;
    b.restRot = b.hasRest ? rest : Quat();
    b.nodeZ = np.z;
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    ApplyBodyProps(b);
    b.syncedVersion = n->TransformVersion();

    world->addRigidBody(body, Group(b.layer), Mask(b.layer));
    b.inWorld = true;
    if (b.kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    PlaceBodyTriggers(b);
    // Joints are anchored to the centre of mass: a moved centre needs new frames.
    if (!(oldCom == b.com))
        for (JointRec* j : std::vector<JointRec*>(b.joints)) {
            RemoveConstraints(*j);
            DetachJointFrom(*j);
            dirty = true;
        }
}

void PhysicsWorld::Impl::ApplyBodyProps(BodyRec& b) {
    btRigidBody* body = b.body.get();
    const Rigidbody& rb = *b.comp;
    b.maxAngularVelocity = rb.MaxAngularVelocity();
    int flags = body->getCollisionFlags();
    if (b.kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body is not.
        flags = (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setLinearVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    } else {
        float mass = std::max(1e-4f, rb.Mass());
        float area = 0;
        for (ColliderRec* c : b.solids) area += c->area;
        float iz = 0;
        for (ColliderRec* c : b.solids) {
            float m = area > 0 ? mass * c->area / area : mass / float(b.solids.size());
            btVector3 local;
            c->shape->calculateLocalInertia(m, local);
            iz += local.z() + m * (c->local.getOrigin().x() * c->local.getOrigin().x() +
                                   c->local.getOrigin().y() * c->local.getOrigin().y());
        }
        if (iz <= 0) iz = mass / 6.0f;
        body->setCollisionFlags(flags & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_STATIC_OBJECT));
        body->setMassProps(mass, btVector3(iz, iz, iz));
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
    }
    int c = rb.Constraints();
    using namespace RigidbodyConstraints;
    body->setLinearFactor({c & FreezePositionX ? 0.f : 1.f, c & FreezePositionY ? 0.f : 1.f, 0});
    body->setAngularFactor({0, 0, c & FreezeRotationZ ? 0.f : 1.f});
    body->updateInertiaTensor();
    // Drag per second turned into Bullet's per-step damping: v *= 1 / (1 + drag * h) each step.
    auto damping = [this](float drag) {
        float h = stepDt;
        float perStep = 1.0f / (1.0f + std::max(0.0f, drag) * h);
        return std::clamp(1.0f - std::pow(perStep, 1.0f / h), 0.0f, 1.0f);
    };
    body->setDamping(damping(rb.Drag()), damping(rb.AngularDrag()));
    body->setSleepingThresholds(kLinearSleep, kAngularSleep);
    int bodyFlags = body->getFlags() & ~BT_ENABLE_GYROPSCOPIC_FORCE;
    if (rb.UseGravity() && !b.kinematic) {
        body->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world->getGravity());
    } else {
        body->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity({0, 0, 0});
    }
    float ccd = 0;
    if (rb.ContinuousCollision() && !b.kinematic) {
        ccd = 1e9f;
        for (ColliderRec* col : b.solids)
            ccd = std::min({ccd, col->halfExtents.x, col->halfExtents.y});
        if (ccd >= 1e9f) ccd = 0;
    }
    body->setCcdMotionThreshold(ccd);
    body->setCcdSweptSphereRadius(0.8f * ccd);
    body->activate(true);
}

void PhysicsWorld::Impl::PlaceBodyTriggers(BodyRec& b) {
    for (ColliderRec* t : b.triggers) {
        btCollisionObject* o = t->object.get();
        o->setWorldTransform(b.body->getWorldTransform() * t->local);
        if (t->inWorld) world->removeCollisionObject(o);  // re-filtered: the body may have changed
        world->addCollisionObject(o, Group(t->layer), Mask(t->layer));
        t->inWorld = true;
        o->forceActivationState(b.body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Impl::DropBody(BodyRec& b) {
    for (JointRec* j : std::vector<JointRec*>(b.joints)) {
        // A joint waits for its bodies to come back; one whose other body is destroyed is over.
        if (j->connected == &b && !b.comp->IsAlive()) j->dead = true;
        RemoveConstraints(*j);
        DetachJointFrom(*j);
    }
    // Its colliders look for a new place at the next Flush.
    for (ColliderRec* c : std::vector<ColliderRec*>(b.solids)) Detach(*c);
    for (ColliderRec* c : std::vector<ColliderRec*>(b.triggers)) Detach(*c);
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    dirty = true;
}

// [SECTION] colliders

btTransform PhysicsWorld::Impl::LocalInBody(const BodyRec& b, const ColliderRec& c) const {
    NodePlane bp = ReadNode(b.node);
    btTransform frame = BodyFrameFromNode(b, bp);
    Vec3 center = c.node->TransformPoint(c.comp->Center());
    float angle = ZAngleOf(c.node->Rotation());
    return frame.inverse() * PlaneTransform(center.x, center.y, angle);
}

btTransform PhysicsWorld::Impl::StaticTransform(const ColliderRec& c) const {
    Vec3 center = c.node->TransformPoint(c.comp->Center());
    return PlaneTransform(center.x, center.y, ZAngleOf(c.node->Rotation()));
}

btTransform PhysicsWorld::Impl::ShapeWorldTransform(const ColliderRec& c) const {
    if (c.object) return c.object->getWorldTransform();
    return c.body->body->getWorldTransform() * c.local;
}

void PhysicsWorld::Impl::Attach(ColliderRec& c) {
    Collider& comp = *c.comp;
    c.trigger = comp.IsTrigger();
    c.friction = comp.Friction();
    c.bounciness = comp.Bounciness();
    c.layer = c.node->Layer();
    c.syncedScale = c.node->LossyScale();
    c.shape = MakeShape(comp, c.syncedScale, c, &boxShapes);
    c.syncedVersion = c.node->TransformVersion();
    c.attached = true;
    BodyRec* b = NearestBody(c.node);
    c.body = b;
    c.listenVersion = ~uint64_t(0);  // the body's node hears it too
    heardChecked = false;
    if (b && !c.trigger) {
        c.info = {ObjKind::Body, b, nullptr};
        b->solids.push_back(&c);
        b->shapeDirty = true;
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c.object.get();
    o->setCollisionShape(c.shape.get());
    c.info = {c.trigger ? ObjKind::Trigger : ObjKind::Static, b, &c};
    o->setUserPointer(&c.info);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b) {
        // A trigger riding on a body: a kinematic object placed from the body every step.
        c.local = LocalInBody(*b, c);
        o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->triggers.push_back(&c);
        b->hasTriggers = true;
        if (!b->shapeDirty) PlaceBodyTriggers(*b);
        return;
    }
    o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    o->setFriction(comp.Friction());
    o->setRestitution(comp.Bounciness());
    o->setWorldTransform(StaticTransform(c));
    world->addCollisionObject(o, Group(c.layer), Mask(c.layer));
    o->forceActivationState(ISLAND_SLEEPING);
    c.inWorld = true;
    statics.push_back(&c);
    WakeAround(o);
}

void PhysicsWorld::Impl::Detach(ColliderRec& c) {
    if (!c.attached) return;
    PurgePairs(c);
    if (c.object) {
        if (c.inWorld) world->removeCollisionObject(c.object.get());
        WakeAround(c.object.get());
        c.object.reset();
    }
    c.inWorld = false;
    if (c.body) {
        if (c.body->direct == &c) c.body->direct = nullptr;
        std::erase(c.body->solids, &c);
        if (std::erase(c.body->triggers, &c) == 0) c.body->shapeDirty = true;
        c.body->hasTriggers = !c.body->triggers.empty();
    }
    std::erase(statics, &c);
    c.body = nullptr;
    c.attached = false;
    dirty = true;
}

ColliderRec* PhysicsWorld::Impl::ColliderOf(const ObjInfo* info, int childIndex) const {
    return ColliderOfInfo(info, childIndex);
}

namespace {

ColliderRec* ColliderOfInfo(const ObjInfo* info, int childIndex) {
    if (!info) return nullptr;
    if (info->kind != ObjKind::Body) return info->collider;
    const BodyRec* b = info->body;
    if (b->direct) return b->direct;
    if (b->solids.empty()) return nullptr;
    if (b->body->getCollisionShape() != b->compound.get()) return b->solids[0];
    if (childIndex >= 0 && childIndex < int(b->solids.size())) return b->solids[size_t(childIndex)];
    return nullptr;
}

}  // namespace

void PhysicsWorld::Impl::PurgePairs(const ColliderRec& c) {
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].a != &c && pairs[i].b != &c) {
            ++i;
            continue;
        }
        pairIndex.Erase(pairs[i].key);
        if (i + 1 != pairs.size()) {
            pairs[i] = pairs.back();
            pairIndex.Set(pairs[i].key, uint32_t(i));
        }
        pairs.pop_back();
    }
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject* obj) {
    // Bodies resting on a static collider that moves or goes must notice.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// [SECTION] joints
//
// A hinge is a 6-DoF constraint locking linear x and y at the pivot (the plane pins the rest)
// with its limits and motor on angular z. Bullet's own spring cannot hold the stiff postures
// of a rag doll at 1/60 s, so a stiff spring is a second constraint row locked on angular z at
// the target and softened into an implicit spring-damper: stop ERP = h·k / (h·k + d), stop
// CFM = D / (h·(h·k + d)) with D the reduced moment of inertia (an undamped row's ERP is
// kSpringRowMaxErp instead of 1). Soft springs, where that CFM
// would pass 0.5, use Bullet's spring with its stiffness cap off and the h·k damping the
// implicit form has. Body A is this joint's own
// body, so Bullet's z angle is already this body's counter-clockwise turn against the other.

void PhysicsWorld::Impl::RemoveConstraints(JointRec& j) {
    if (j.fixed) world->removeConstraint(j.fixed.get());
    if (j.pivot) world->removeConstraint(j.pivot.get());
    if (j.springRow && j.springRowInWorld) world->removeConstraint(j.springRow.get());
    j.springRowInWorld = false;
    j.fixed.reset();
    j.pivot.reset();
    j.springRow.reset();
    j.lastForce = j.lastTorque = {};
}

void PhysicsWorld::Impl::DetachJointFrom(JointRec& j) {
    if (j.own) std::erase(j.own->joints, &j);
    if (j.connected) std::erase(j.connected->joints, &j);
    j.own = j.connected = nullptr;
    jointOrderDirty = true;
    RemoveConstraints(j);
    dirty = true;
}

void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
    Joint& comp = *j.comp;
    Node* n = j.node;
    Rigidbody* ownBody = n->GetComponent<Rigidbody>();
    BodyRec* own = RecOf(ownBody);
    if (!ownBody) {
        if (!j.warned)
            log::Error(Str("joint on node ", n->Name(), " needs a Rigidbody on the same node"));
        j.warned = true;
        return;
    }
    if (!own || !own->inWorld) return;  // its body joins later
    BodyRec* other = nullptr;
    if (!j.toWorld) {
        Rigidbody* cb = comp.ConnectedBody();
        if (!cb) {  // the connected body was destroyed before the joint was made
            j.dead = true;
            return;
        }
        other = RecOf(cb);
        if (!other || !other->inWorld) return;
        if (other == own) {
            log::Error(Str("joint on node ", n->Name(), " is connected to its own body"));
            j.dead = true;
            return;
        }
    }
    btRigidBody& A = *own->body;
    btRigidBody& B = other ? *other->body : btTypedConstraint::getFixedBody();
    btTransform TA = A.getWorldTransform();
    btTransform TB = other ? other->body->getWorldTransform() : btTransform::getIdentity();
    Vec3 pivot = n->TransformPoint(comp.Anchor());
    if (!j.made) {
        j.connectedAnchor =
            other ? other->node->InverseTransformPoint(pivot) : Vec3{pivot.x, pivot.y, 0};
        j.zeroAngle = AngleOf(TA) - (other ? AngleOf(TB) : 0.0f);
        j.made = true;
    }
    Vec3 pc = other ? other->node->TransformPoint(j.connectedAnchor) : j.connectedAnchor;
    btTransform frameA(btQuaternion::getIdentity(), TA.inverse() * btVector3(pivot.x, pivot.y, 0));
    btTransform frameB(btQuaternion(btVector3(0, 0, 1), j.zeroAngle),
                       TB.inverse() * btVector3(pc.x, pc.y, 0));
    bool noCollide = !comp.EnableCollision();
    // btVector3's default constructor leaves garbage, and the solver never writes the feedback
    // of a joint between two kinematic bodies (a posed character): zero it here.
    for (btJointFeedback* fb : {&j.fbPivot, &j.fbSpring}) {
        fb->m_appliedForceBodyA.setZero();
        fb->m_appliedTorqueBodyA.setZero();
        fb->m_appliedForceBodyB.setZero();
        fb->m_appliedTorqueBodyB.setZero();
    }
    if (!j.hinge) {
        j.fixed = std::make_unique<btFixedConstraint>(A, B, frameA, frameB);
        j.fixed->setJointFeedback(&j.fbPivot);
        world->addConstraint(j.fixed.get(), noCollide);
    } else {
        auto make = [&] {
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(A, B, frameA, frameB, RO_XYZ);
            for (int axis = 0; axis < 6; ++axis) c->setLimit(axis, 1, 0);  // all free
            return c;
        };
        j.pivot = make();
        j.pivot->setLimit(0, 0, 0);
        j.pivot->setLimit(1, 0, 0);
        j.pivot->setJointFeedback(&j.fbPivot);
        world->addConstraint(j.pivot.get(), noCollide);
        j.springRow = make();
        j.springRow->setJointFeedback(&j.fbSpring);
        j.springWasOn = false;
        j.implicit = false;
    }
    j.own = own;
    j.connected = other;
    own->joints.push_back(&j);
    if (other) other->joints.push_back(&j);
    jointOrderDirty = true;
    if (j.hinge) ApplyHingeSettings(j);
    A.activate(true);
    if (other) B.activate(true);
}

void PhysicsWorld::Impl::ApplyHingeSettings(JointRec& j) {
    const HingeJoint& h = *j.hinge;
    btGeneric6DofSpring2Constraint* p = j.pivot.get();
    if (h.UseLimits()) {
        float lo = std::min(h.Limits().min, h.Limits().max);
        float hi = std::max(h.Limits().min, h.Limits().max);
        p->setLimit(5, lo * kDeg2Rad, hi * kDeg2Rad);
    } else {
        p->setLimit(5, 1, 0);
    }
    const JointMotor& m = h.Motor();
    p->enableMotor(5, h.UseMotor());
    p->setTargetVelocity(5, m.targetVelocity * kDeg2Rad);
    p->setMaxMotorForce(5, std::max(0.0f, m.force));
    UpdateHingeDrive(j, stepDt);
    j.own->body->activate(true);
    if (j.connected) j.connected->body->activate(true);
}

float PhysicsWorld::Impl::HingeAngleDeg(const JointRec& j) const {
    if (!j.pivot) return 0;
    j.pivot->calculateTransforms();
    return j.pivot->getAngle(2) * kRad2Deg;
}

float PhysicsWorld::Impl::HingeVelocityDeg(const JointRec& j) const {
    if (!j.pivot) return 0;
    float w = j.own->body->getAngularVelocity().z();
    if (j.connected) w -= j.connected->body->getAngularVelocity().z();
    return w * kRad2Deg;
}

void PhysicsWorld::Impl::UpdateHingeDrive(JointRec& j, float dt) {
    const HingeJoint& h = *j.hinge;
    btGeneric6DofSpring2Constraint* p = j.pivot.get();
    if (h.UseMotor() && h.Motor().freeSpin) {
        // Free spin drives up to the target speed and never brakes a faster hinge.
        float v = HingeVelocityDeg(j), t = h.Motor().targetVelocity;
        bool beyond = t >= 0 ? v >= t : v <= t;
        p->setMaxMotorForce(5, beyond ? 0.0f : std::max(0.0f, h.Motor().force));
    }
    if (!h.UseSpring()) {
        if (j.springWasOn) {
            p->enableSpring(5, false);
            if (j.springRowInWorld) world->removeConstraint(j.springRow.get());
            j.springRowInWorld = false;
            j.springWasOn = false;
        }
        return;
    }
    const JointSpring& s = h.Spring();
    float k = std::max(0.0f, s.spring), d = std::max(0.0f, s.damper);
    float hkd = dt * k + d;
    float inv = j.own->body->getInvInertiaTensorWorld()[2][2];
    if (j.connected) inv += j.connected->body->getInvInertiaTensorWorld()[2][2];
    float cfm = 0;
    bool implicit = false;
    if (inv > 0 && hkd > 0) {
        cfm = (1.0f / inv) / (dt * hkd);
        implicit = cfm < kImplicitCfmLimit;
    }
    if (!j.springWasOn || implicit != j.implicit || s.targetPosition != j.lastTarget) {
        // A new target is approached from where the hinge is now.
        j.appliedTarget = HingeAngleDeg(j);
        j.lastTarget = s.targetPosition;
    }
    j.springWasOn = true;
    j.implicit = implicit;
    // A jumping target would tear the joint open: the spring's target moves there gradually.
    float maxStep = kRampDegPerSecond * dt;
    float delta = s.targetPosition - j.appliedTarget;
    j.appliedTarget = std::fabs(delta) <= maxStep ? s.targetPosition
                                                  : j.appliedTarget + std::copysign(maxStep, delta);
    if (implicit) {
        float lock = j.appliedTarget * kDeg2Rad;
        j.springRow->setLimit(5, lock, lock);
        j.springRow->setParam(BT_CONSTRAINT_STOP_ERP, d > 0 ? dt * k / hkd : kSpringRowMaxErp, 5);
        j.springRow->setParam(BT_CONSTRAINT_STOP_CFM, cfm, 5);
        if (!j.springRowInWorld) {
            world->addConstraint(j.springRow.get(), true);
            j.springRowInWorld = true;
        }
        p->enableSpring(5, false);
    } else {
        if (j.springRowInWorld) world->removeConstraint(j.springRow.get());
        j.springRowInWorld = false;
        p->enableSpring(5, true);
        p->setStiffness(5, k, false);
        // The implicit row damps by h·k on top of d; the fallback does the same, so that a
        // spring behaves alike whichever way it runs (and an undamped one settles).
        p->setDamping(5, d + dt * k, false);
        p->setEquilibriumPoint(5, j.appliedTarget * kDeg2Rad);
    }
}

// [SECTION] step

void PhysicsWorld::Step(float dt) {
    Impl& im = *impl_;
    if (im.inStep) {
        log::Error("PhysicsWorld::Step was called from a physics callback; ignored");
        return;
    }
    if (!(dt > 0)) return;
    im.inStep = true;
    if (std::fabs(dt - im.stepDt) > 1e-7f) {
        im.stepDt = dt;  // drag depends on the step
        for (auto& b : im.bodies)
            if (b->built) im.ApplyBodyProps(*b);
    }
    ++im.steps;
    im.Flush();
    im.PreStep(dt);
    im.world->stepSimulation(dt, 0, dt);
    im.PostStep();
    im.CollectBreaks();
    im.CollectContacts();
    if (debugDraw_) BuildDebugDraw();
    im.Dispatch();
    im.inStep = false;
}

void PhysicsWorld::Prime() {
    Impl& im = *impl_;
    if (im.inStep) {
        log::Error("PhysicsWorld::Prime was called from a physics callback; ignored");
        return;
    }
    im.Flush();
    // A new world's first passes build every broadphase pair and contact cache, and on its
    // second pass the broadphase moves every proxy that has not moved into its tree of still
    // ones (milliseconds for a thousand sleeping bodies). Doing that here keeps it out of the
    // first steps of play. Nothing moves.
    for (int pass = 0; pass < 3; ++pass) im.broadphase.calculateOverlappingPairs(&im.dispatcher);
    im.broadphase.optimize();
    im.world->performDiscreteCollisionDetection();
    size_t manifolds = size_t(im.dispatcher.getNumManifolds());
    im.events.reserve(manifolds + 64);
    im.pairs.reserve(manifolds + 64);
    im.pairIndex.Reserve(manifolds + 64);
    im.breaks.reserve(im.joints.size());
    im.breaking.reserve(im.joints.size());
}

namespace {

void ReadRest(BodyRec& b, const Node* n, float angle) {
    Quat rest = (Quat::FromZ(-angle * kRad2Deg) * n->Rotation()).Normalized();
    b.hasRest = std::fabs(rest.x) > 1e-6f || std::fabs(rest.y) > 1e-6f;
    b.restRot = b.hasRest ? rest : Quat();
}

}  // namespace

void PhysicsWorld::Impl::PreStep(float dt) {
    for (BodyRec* b : syncOrder) {
        Node* n = b->node;
        btRigidBody* body = b->body.get();
        if (n->Layer() != b->layer) {
            b->layer = n->Layer();
            world->removeRigidBody(body);
            world->addRigidBody(body, Group(b->layer), Mask(b->layer));
        }
        if (n->TransformVersion() != b->syncedVersion) NodeMoved(*b, dt);
        if (b->kinematic) {
            b->preVelocity = b->kinematicVelocity;
            b->kinematicVelocity = {};
        } else {
            b->preVelocity = body->isActive() ? Planar(body->getLinearVelocity()) : Vec3{};
        }
        if (!b->hasTriggers) continue;
        bool active = body->isActive();
        for (ColliderRec* t : b->triggers) {
            btCollisionObject* o = t->object.get();
            if (t->node->Layer() != t->layer) {
                t->layer = t->node->Layer();
                world->removeCollisionObject(o);
                world->addCollisionObject(o, Group(t->layer), Mask(t->layer));
            }
            if (active) {
                o->setWorldTransform(body->getWorldTransform() * t->local);
                if (o->getActivationState() != ACTIVE_TAG) o->forceActivationState(ACTIVE_TAG);
            } else if (o->getActivationState() != ISLAND_SLEEPING) {
                o->setWorldTransform(body->getWorldTransform() * t->local);
                world->updateSingleAabb(o);
                o->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }
    for (ColliderRec* s : statics) {
        Node* n = s->node;
        btCollisionObject* o = s->object.get();
        bool relayer = n->Layer() != s->layer;
        if (!relayer && n->TransformVersion() == s->syncedVersion) continue;
        WakeAround(o);
        s->syncedVersion = n->TransformVersion();
        Vec3 scale = n->LossyScale();
        if (relayer || !(scale == s->syncedScale)) {
            world->removeCollisionObject(o);
            if (!(scale == s->syncedScale)) {
                s->shape = MakeShape(*s->comp, scale, *s, &boxShapes);
                s->syncedScale = scale;
                o->setCollisionShape(s->shape.get());
            }
            s->layer = n->Layer();
            o->setWorldTransform(StaticTransform(*s));
            world->addCollisionObject(o, Group(s->layer), Mask(s->layer));
            o->forceActivationState(ISLAND_SLEEPING);
        } else {
            o->setWorldTransform(StaticTransform(*s));
            world->updateSingleAabb(o);
        }
        WakeAround(o);
    }
    for (auto& j : joints) {
        if (!j->pivot || !j->hinge) continue;
        if (j->own->body->isActive() || (j->connected && j->connected->body->isActive()))
            UpdateHingeDrive(*j, dt);
    }
}

void PhysicsWorld::Impl::NodeMoved(BodyRec& b, float dt) {
    Node* n = b.node;
    NodePlane np = ReadNode(n);
    if (!(np.scale == b.syncedScale)) {
        RebuildBody(b);  // a new scale is a new shape; the body starts again from the node
        b.kinematicVelocity = {};
        return;
    }
    btTransform frame = BodyFrameFromNode(b, np);
    btRigidBody* body = b.body.get();
    if (b.kinematic) {
        // Bullet turns the move into the velocity with which it pushes what is in the way.
        b.kinematicVelocity =
            Planar((frame.getOrigin() - body->getWorldTransform().getOrigin()) / dt);
        body->setWorldTransform(frame);
    } else {
        body->setWorldTransform(frame);
        body->setInterpolationWorldTransform(frame);
        body->activate(true);
    }
    ReadRest(b, n, np.angle);
    b.nodeZ = np.z;
    b.syncedVersion = n->TransformVersion();
}

namespace {

/// Faster than a body settling into rest: the position pass leaves resting conflicts alone (a
/// pass fighting the solver there keeps a pile creeping instead of letting it sleep).
bool Moving(const btRigidBody* b) {
    return b->getLinearVelocity().length2() > kProjectionSpeed * kProjectionSpeed ||
           std::fabs(b->getAngularVelocity().z()) > 2 * kProjectionSpeed;
}

}  // namespace

void PhysicsWorld::Impl::PostStep() {
    // Position pass over the joints. The velocity solver cannot settle every conflict in its
    // passes (a light foot between a heavy leg and the ground, a limb pressed down by a stiff
    // spring): a gap left open builds up over several steps and then snaps shut at speed.
    // Here each moving joint whose pivot is open by more than kProjection is closed to it by
    // moving both bodies, the lighter one more, without touching velocities. Parents first.
    // Bodies coming to rest are left to the solver, so that a resting pile can sleep.
    if (jointOrderDirty) {
        jointOrder.clear();
        for (BodyRec* b : syncOrder)
            if (!b->joints.empty()) jointOrder.push_back(b);
        jointOrderDirty = false;
    }
    for (int pass = 0; pass < kProjectionPasses; ++pass) {
        bool moved = false;
        for (BodyRec* b : jointOrder) {
            for (JointRec* j : b->joints) {
                if (j->own != b || !j->Built()) continue;
                btRigidBody* A = b->body.get();
                btRigidBody* B = j->connected ? j->connected->body.get() : nullptr;
                if (!A->isActive() && !(B && B->isActive())) continue;
                if (!Moving(A) && !(B && Moving(B))) continue;
                const btTransform& fa =
                    j->fixed ? j->fixed->getFrameOffsetA() : j->pivot->getFrameOffsetA();
                const btTransform& fb =
                    j->fixed ? j->fixed->getFrameOffsetB() : j->pivot->getFrameOffsetB();
                btVector3 pa = A->getWorldTransform() * fa.getOrigin();
                btVector3 pb =
                    (B ? B->getWorldTransform() : btTransform::getIdentity()) * fb.getOrigin();
                btVector3 gap = pb - pa;
                gap.setZ(0);
                float length = gap.length();
                if (length <= kProjection) continue;
                float wa = A->getInvMass(), wb = B ? B->getInvMass() : 0.0f;
                if (wa + wb <= 0) continue;
                btVector3 fix = gap * ((1 - kProjection / length) / (wa + wb));
                auto shift = [](btRigidBody* body, const btVector3& by) {
                    btTransform t = body->getWorldTransform();
                    t.setOrigin(t.getOrigin() + by);
                    body->setWorldTransform(t);
                    body->setInterpolationWorldTransform(t);
                };
                if (wa > 0) shift(A, fix * wa);
                if (wb > 0) shift(B, -fix * wb);
                moved = true;
            }
        }
        if (!moved) break;
    }
    for (BodyRec* b : syncOrder) {
        if (b->written) {
            b->written = false;
            continue;
        }
        if (b->kinematic) continue;
        btRigidBody* body = b->body.get();
        bool active = body->isActive();
        // A sleeping body is written back only if a moving parent dragged its node along.
        if (!active && b->node->TransformVersion() == b->syncedVersion) continue;
        if (active) BoundSpin(*b);
        WriteNode(*b);
    }
}

void PhysicsWorld::Impl::BoundSpin(BodyRec& b) {
    btRigidBody* body = b.body.get();
    float w = body->getAngularVelocity().z();
    float maxW = b.maxAngularVelocity;
    if (maxW > 0 && std::fabs(w) > maxW) body->setAngularVelocity({0, 0, std::copysign(maxW, w)});
}

/// A moving body with no body above it and no joints is written back the moment Bullet has
/// integrated it, not in a later pass over thousands of bodies: nothing after integration
/// moves it, and its node's place depends on no other body's (parents are written first
/// because no body is above it).
void PhysicsWorld::Impl::WriteEarly(btRigidBody* body) {
    auto* info = static_cast<const ObjInfo*>(body->getUserPointer());
    if (!info || info->kind != ObjKind::Body) return;
    BodyRec* b = info->body;
    if (!b->topLevel || b->kinematic || !b->joints.empty() || !body->isActive()) return;
    BoundSpin(*b);
    WriteNode(*b);
    b->written = true;
}

void PhysicsWorld::Impl::WriteNode(BodyRec& b) {
    const btTransform& t = b.body->getWorldTransform();
    const btMatrix3x3& m = t.getBasis();
    float c = m[0][0], s = m[1][0];
    Vec2 off = Rotate({b.com.x, b.com.y}, c, s);
    btQuaternion q = t.getRotation();
    Quat r(0, 0, q.z(), q.w());
    Node* n = b.node;
    n->SetPosition({t.getOrigin().x() - off.x, t.getOrigin().y() - off.y, b.nodeZ});
    n->SetRotation(b.hasRest ? r * b.restRot : r);
    b.syncedVersion = n->TransformVersion();
}

void PhysicsWorld::Impl::CollectBreaks() {
    breaks.clear();
    breaking.clear();
    for (auto& jp : joints) {
        JointRec& j = *jp;
        if (!j.Built()) continue;
        btRigidBody* A = j.own->body.get();
        if (!A->isActive() && !(j.connected && j.connected->body->isActive())) {
            j.lastForce = j.lastTorque = {};  // the solver skipped it: its feedback is stale
            continue;
        }
        btVector3 f = j.fbPivot.m_appliedForceBodyA;
        btVector3 tq = j.fbPivot.m_appliedTorqueBodyA;
        if (j.springRowInWorld) {
            f += j.fbSpring.m_appliedForceBodyA;
            tq += j.fbSpring.m_appliedTorqueBodyA;
        }
        // Bullet's torque is about body A's centre of mass; breaking is about the pivot.
        const btTransform& frameA =
            j.fixed ? j.fixed->getFrameOffsetA() : j.pivot->getFrameOffsetA();
        btVector3 r = A->getWorldTransform().getBasis() * frameA.getOrigin();
        btVector3 tp = tq - r.cross(f);
        j.lastForce = Planar(f);
        j.lastTorque = {0, 0, tp.z()};
        float force = f.length(), torque = std::fabs(tp.z());
        if (force > j.comp->BreakForce() || torque > j.comp->BreakTorque()) {
            breaking.push_back(&j);
            breaks.push_back({Ref<Node>(j.node), force});
        }
    }
    for (JointRec* j : breaking) {
        DetachJointFrom(*j);
        j->dead = true;
        if (Engine* e = Engine::TryGet()) e->Destroy(j->comp);
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    events.clear();
    int manifolds = AnyHeard() ? dispatcher.getNumManifolds() : 0;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->isActive() && !o1->isActive()) continue;    // asleep together: unchanged
        if (!ObjectHeard(o0) && !ObjectHeard(o1)) continue;  // no pair of it is tracked
        auto* i0 = static_cast<const ObjInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<const ObjInfo*>(o1->getUserPointer());
        // Points of one manifold normally share one collider pair; compound children may not.
        ColliderRec* cols[Collision::kMaxContacts][2];
        int idx[Collision::kMaxContacts];
        int n = 0;
        for (int k = 0; k < count && k < Collision::kMaxContacts; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderRec* c0 = ColliderOf(i0, p.m_index0);
            ColliderRec* c1 = ColliderOf(i1, p.m_index1);
            if (!c0 || !c1) continue;
            cols[n][0] = c0, cols[n][1] = c1, idx[n] = k;
            ++n;
        }
        for (int g = 0; g < n; ++g) {
            if (!cols[g][0]) continue;
            int group[Collision::kMaxContacts];
            int gn = 0;
            for (int k = g; k < n; ++k) {
                if (cols[k][0] != cols[g][0] || cols[k][1] != cols[g][1]) continue;
                group[gn++] = idx[k];
                if (k != g) cols[k][0] = nullptr;
            }
            ColliderRec* c0 = cols[g][0];
            ColliderRec* c1 = cols[g][1];
            bool trigger = c0->trigger || c1->trigger;
            uint8_t hooks =
                (Listening(*c0) | Listening(*c1)) & (trigger ? kHooksTrigger : kHooksCollision);
            if (!hooks) continue;  // nobody can hear this pair: it is not tracked
            RecordPair(c0, c1, *m, group, gn, hooks & (kHookStay | kHookTriggerStay));
        }
    }
    // Pairs not seen this step have parted, unless both sides slept through it.
    for (size_t i = 0; i < pairs.size();) {
        PairState& ps = pairs[i];
        if (ps.lastSeen == steps ||
            (!ObjectOf(*ps.a)->isActive() && !ObjectOf(*ps.b)->isActive())) {
            ++i;
            continue;
        }
        Event& e = events.emplace_back();
        e.type = Event::Exit;
        e.trigger = ps.a->trigger || ps.b->trigger;
        e.a = ps.a->id;
        e.b = ps.b->id;
        e.recA = ps.a;
        e.recB = ps.b;
        e.velA = ps.a->body ? ps.a->body->preVelocity : Vec3{};
        e.velB = ps.b->body ? ps.b->body->preVelocity : Vec3{};
        e.count = 0;
        pairIndex.Erase(ps.key);
        if (i + 1 != pairs.size()) {
            pairs[i] = pairs.back();
            pairIndex.Set(pairs[i].key, uint32_t(i));
        }
        pairs.pop_back();
    }
}

uint8_t PhysicsWorld::Impl::Listening(ColliderRec& c) {
    // Walking the components costs a few cache misses per collider, which a big world pays on
    // every touching pair: the bits are kept until some component's hooks may have changed.
    uint64_t version = Component::HooksVersion();
    if (c.listenVersion == version) return c.listen;
    uint8_t bits = HooksOnNode(c.node);
    if (c.body && c.body->node != c.node) bits |= HooksOnNode(c.body->node);
    c.listen = bits;
    c.listenVersion = version;
    return bits;
}

/// A world where no collider can hear a contact skips its manifolds altogether (tracked pairs
/// still part below): the search runs again only when some hooks or colliders change, and
/// starts where it last found a listener, which mostly still listens.
bool PhysicsWorld::Impl::AnyHeard() {
    uint64_t version = Component::HooksVersion();
    if (heardChecked && version == heardVersion) return anyHeard;
    heardChecked = true;
    heardVersion = version;
    anyHeard = false;
    const size_t n = colliders.size();
    for (size_t k = 0; k < n; ++k) {
        size_t i = (heardFrom + k) % n;
        if (Listening(*colliders[i])) {
            heardFrom = i;
            anyHeard = true;
            break;
        }
    }
    return anyHeard;
}

/// Whether any collider of the object may hear a contact. The answer is kept in the object's
/// spare user fields, tagged with the hooks version, so a manifold nobody hears is passed over
/// without reading its points or the colliders' records.
bool PhysicsWorld::Impl::ObjectHeard(const btCollisionObject* o) {
    uint64_t version = Component::HooksVersion();
    int lo = int(uint32_t(version)), hi = int(uint32_t(version >> 32));
    if (o->getUserIndex2() == lo && o->getUserIndex3() == hi) return o->getUserIndex() != 0;
    auto* info = static_cast<const ObjInfo*>(o->getUserPointer());
    uint8_t bits = 0;
    if (info && info->kind == ObjKind::Body) {
        for (ColliderRec* c : info->body->solids) bits |= Listening(*c);
    } else if (info && info->collider) {
        bits = Listening(*info->collider);
    }
    auto* self = const_cast<btCollisionObject*>(o);
    self->setUserIndex(bits);
    self->setUserIndex2(lo);
    self->setUserIndex3(hi);
    return bits != 0;
}

void PhysicsWorld::Impl::RecordPair(ColliderRec* c0, ColliderRec* c1, const btPersistentManifold& m,
                                    const int* points, int count, bool stay) {
    bool swap = c1->id < c0->id;
    ColliderRec* a = swap ? c1 : c0;
    ColliderRec* b = swap ? c0 : c1;
    uint64_t key = (uint64_t(a->id) << 32) | b->id;
    auto [index, inserted] = pairIndex.TryEmplace(key, uint32_t(pairs.size()));
    Event::Type type = Event::Enter;
    if (inserted) {
        pairs.push_back({key, a, b, steps});
    } else {
        PairState& ps = pairs[*index];
        if (ps.lastSeen == steps) return;
        ps.lastSeen = steps;
        if (!stay) return;
        type = Event::Stay;
    }
    Event& e = events.emplace_back();
    e.type = type;
    e.trigger = a->trigger || b->trigger;
    e.a = a->id;
    e.b = b->id;
    e.recA = a;
    e.recB = b;
    e.velA = a->body ? a->body->preVelocity : Vec3{};
    e.velB = b->body ? b->body->preVelocity : Vec3{};
    e.count = count;
    for (int k = 0; k < count; ++k) {
        const btManifoldPoint& p = m.getContactPoint(points[k]);
        btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body 1 to body 0.
        btVector3 nrm = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
        e.points[k] = {Planar(mid), Planar(nrm).Normalized(), p.getDistance()};
    }
}

namespace {

/// Calls `fn` on every enabled component of `node` present when the call starts, while
/// `alive()` holds: the callbacks may destroy anything, this node included.
template <typename Alive, typename F>
void DeliverTo(Node* node, Alive&& alive, F&& fn) {
    // A live collider keeps its node and the nodes above it alive.
    if (!node || !alive() || !node->ActiveInHierarchy()) return;
    size_t count = node->ComponentCount();
    for (size_t i = 0; i < count; ++i) {
        if (!alive() || i >= node->ComponentCount()) return;
        Component* c = node->ComponentAt(i);
        if (c->IsAlive() && c->Enabled()) fn(c);
    }
}

}  // namespace

void PhysicsWorld::Impl::Dispatch() {
    for (Break& br : breaks) {
        Node* n = br.node.get();
        DeliverTo(
            n, [&] { return bool(br.node); }, [&](Component* c) { c->OnJointBreak(br.force); });
    }
    // Callbacks may destroy or disable colliders and bodies: each event checks its two
    // colliders before every call, and one that has gone reads as none and ends the event.
    // Nothing adds to `events` while it is walked.
    const uint64_t collected = departures;
    auto resolve = [&](uint32_t id, ColliderRec* rec) -> ColliderRec* {
        if (departures == collected) return rec->comp->IsAlive() ? rec : nullptr;
        auto it = colliderById.find(id);
        return it != colliderById.end() && it->second->comp->IsAlive() ? it->second : nullptr;
    };
    for (size_t i = 0; i < events.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const Event& e = events[i];
            uint32_t selfId = side == 0 ? e.a : e.b;
            uint32_t otherId = side == 0 ? e.b : e.a;
            ColliderRec* selfRec = resolve(selfId, side == 0 ? e.recA : e.recB);
            ColliderRec* otherRec = resolve(otherId, side == 0 ? e.recB : e.recA);
            if (!selfRec || !otherRec) continue;
            Collider* self = selfRec->comp;
            Collider* other = otherRec->comp;
            // While no collider leaves the world the two pointers stay valid and a destroyed
            // one only needs its mark read; after a departure they are looked up again.
            uint64_t seen = departures;
            auto alive = [&] {
                if (departures == seen) return self->IsAlive() && other->IsAlive();
                return LiveCollider(selfId) == self && LiveCollider(otherId) == other;
            };
            Rigidbody* selfBody =
                selfRec->body && selfRec->body->comp->IsAlive() ? selfRec->body->comp : nullptr;
            Node* selfNode = self->node();
            // A child collider of a compound body also reports to the body's node.
            Node* bodyNode = selfBody && selfBody->node() != selfNode ? selfBody->node() : nullptr;
            Event::Type type = e.type;
            if (e.trigger) {
                auto call = [&](Component* c) {
                    if (type == Event::Enter) c->OnTriggerEnter(other);
                    if (type == Event::Stay) c->OnTriggerStay(other);
                    if (type == Event::Exit) c->OnTriggerExit(other);
                };
                DeliverTo(selfNode, alive, call);
                DeliverTo(bodyNode, alive, call);
                continue;
            }
            Collision col;
            col.collider = other;
            col.rigidbody =
                otherRec->body && otherRec->body->comp->IsAlive() ? otherRec->body->comp : nullptr;
            col.node = other->node();
            col.thisCollider = self;
            col.relativeVelocity = side == 0 ? e.velB - e.velA : e.velA - e.velB;
            col.contactCount = e.count;
            for (int k = 0; k < e.count; ++k) {
                col.contacts[k] = e.points[k];
                if (side == 1) col.contacts[k].normal = -col.contacts[k].normal;
            }
            auto call = [&](Component* c) {
                if (type == Event::Enter) c->OnCollisionEnter(col);
                if (type == Event::Stay) c->OnCollisionStay(col);
                if (type == Event::Exit) c->OnCollisionExit(col);
            };
            DeliverTo(selfNode, alive, call);
            DeliverTo(bodyNode, alive, call);
        }
    }
}

// [SECTION] queries

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    ColliderRec* hit = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!(uint32_t(p->m_collisionFilterGroup) & mask)) return false;
        auto* info = static_cast<const ObjInfo*>(
            static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
        return info && (triggers || info->kind != ObjKind::Trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    uint32_t mask;
    std::vector<ColliderRec*>* out;

    bool needsCollision(btBroadphaseProxy* p) const override {
        return (uint32_t(p->m_collisionFilterGroup) & mask) &&
               static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        auto* c = const_cast<ColliderRec*>(LeafCollider(other));
        if (c && c->attached && c->comp->IsAlive() && cp.getDistance() <= 1e-4f) out->push_back(c);
        return 0;
    }
};

}  // namespace

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) {
    auto* info = static_cast<const ObjInfo*>(r.m_collisionObject->getUserPointer());
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = ColliderOfInfo(info, child);
    if (!c || !c->comp->IsAlive()) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& out, uint32_t layerMask, bool hitTriggers) {
    Impl& im = *impl_;
    im.Flush();
    Vec3 dir = Vec3(direction.x, direction.y, 0).Normalized();
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    if (dir.SqrLength() == 0 || !(length > 0)) return false;
    btVector3 from(origin.x, origin.y, 0);
    btVector3 to = from + ToBt(dir) * length;
    RayCallback cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    im.world->rayTest(from, to, cb);
    if (!cb.hit) return false;
    out.point = Planar(from.lerp(to, cb.m_closestHitFraction));
    out.normal = Planar(cb.normal).Normalized();
    out.distance = cb.m_closestHitFraction * length;
    out.collider = cb.hit->comp;
    out.rigidbody = cb.hit->body ? cb.hit->body->comp : nullptr;
    return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask) {
    Impl& im = *impl_;
    im.Flush();
    out.clear();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(PlaneTransform(center.x, center.y, 0));
    im.queryHits.clear();
    OverlapCallback cb;
    cb.query = &query;
    cb.mask = layerMask;
    cb.out = &im.queryHits;
    im.world->contactTest(&query, cb);
    std::sort(im.queryHits.begin(), im.queryHits.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    im.queryHits.erase(std::unique(im.queryHits.begin(), im.queryHits.end()), im.queryHits.end());
    for (ColliderRec* c : im.queryHits) out.push_back(c->comp);
    return int(out.size());
}

// [SECTION] debug draw

void PhysicsWorld::BuildDebugDraw() {
    Impl& im = *impl_;
    debug_.lines.clear();
    debug_.jointAnchors.clear();
    debug_.contacts.clear();
    auto outline = [&](const ColliderRec& c, PhysicsDebugDraw::Kind kind) {
        btTransform t = im.ShapeWorldTransform(c);
        size_t n = c.outline.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = c.outline[i], q = c.outline[(i + 1) % n];
            debug_.lines.push_back(
                {Planar(t * btVector3(p.x, p.y, 0)), Planar(t * btVector3(q.x, q.y, 0)), kind});
        }
    };
    using Kind = PhysicsDebugDraw::Kind;
    for (BodyRec* b : im.syncOrder) {
        Kind kind = b->kinematic          ? Kind::Kinematic
                    : b->body->isActive() ? Kind::Dynamic
                                          : Kind::Sleeping;
        for (ColliderRec* c : b->solids) outline(*c, kind);
        for (ColliderRec* c : b->triggers) outline(*c, Kind::Trigger);
    }
    for (ColliderRec* c : im.statics) outline(*c, c->trigger ? Kind::Trigger : Kind::Static);
    for (auto& j : im.joints)
        if (j->Built()) debug_.jointAnchors.push_back(JointWorldAnchor(j->comp));
    for (int i = 0; i < im.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            debug_.contacts.push_back(
                {Planar((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                 Planar(p.m_normalWorldOnB).Normalized()});
        }
    }
}

// [SECTION] what the components call

bool PhysicsWorld::EnsureBody(const Rigidbody* rb) {
    BodyRec* b = rb->rec_;
    if (!b) return false;
    if (!b->inWorld || b->shapeDirty) impl_->Flush();
    return b->inWorld;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb, int what) {
    BodyRec* b = rb->rec_;
    if (!b || !b->built) return;  // read when the body is built
    if (what == kChangeMaxAngularVelocity) {
        b->maxAngularVelocity = rb->MaxAngularVelocity();
        return;
    }
    if (what & (kChangeKinematic | kChangeCenterOfMass))
        impl_->RebuildBody(*b);
    else
        impl_->ApplyBodyProps(*b);
    impl_->Flush();  // joints that waited for new frames
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody* rb) const {
    if (!const_cast<PhysicsWorld*>(this)->EnsureBody(rb)) return {};
    return Planar(rb->rec_->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, const Vec3& v) {
    if (!EnsureBody(rb) || rb->rec_->kinematic) return;
    btRigidBody* body = rb->rec_->body.get();
    body->setLinearVelocity(btVector3(v.x, v.y, 0) * body->getLinearFactor());
    body->activate(true);
}

float PhysicsWorld::BodyAngularVelocity(const Rigidbody* rb) const {
    if (!const_cast<PhysicsWorld*>(this)->EnsureBody(rb)) return 0;
    return rb->rec_->body->getAngularVelocity().z();
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody* rb, float w) {
    if (!EnsureBody(rb) || rb->rec_->kinematic) return;
    btRigidBody* body = rb->rec_->body.get();
    body->setAngularVelocity(btVector3(0, 0, w) * body->getAngularFactor());
    body->activate(true);
}

Vec3 PhysicsWorld::BodyPointVelocity(const Rigidbody* rb, const Vec3& p) const {
    if (!const_cast<PhysicsWorld*>(this)->EnsureBody(rb)) return {};
    btRigidBody* body = rb->rec_->body.get();
    return Planar(
        body->getVelocityInLocalPoint(btVector3(p.x, p.y, 0) - body->getCenterOfMassPosition()));
}

void PhysicsWorld::BodyPose(const Rigidbody* rb, Vec3& position, float& angleDeg) const {
    if (!const_cast<PhysicsWorld*>(this)->EnsureBody(rb)) {
        Node* n = rb->node();
        position = n->Position();
        position.z = 0;
        angleDeg = ZAngleOf(n->Rotation()) * kRad2Deg;
        return;
    }
    const BodyRec& b = *rb->rec_;
    const btTransform& t = b.body->getWorldTransform();
    float a = AngleOf(t);
    Vec2 off = Rotate({b.com.x, b.com.y}, std::cos(a), std::sin(a));
    position = {t.getOrigin().x() - off.x, t.getOrigin().y() - off.y, t.getOrigin().z()};
    angleDeg = a * kRad2Deg;
}

Vec3 PhysicsWorld::BodyWorldCenterOfMass(const Rigidbody* rb) const {
    if (!const_cast<PhysicsWorld*>(this)->EnsureBody(rb)) return rb->node()->Position();
    return FromBt(rb->rec_->body->getCenterOfMassPosition());
}

void PhysicsWorld::TeleportBody(Rigidbody* rb, const Vec3* position, const Quat* rotation) {
    Node* n = rb->node();
    if (position) n->SetPosition({position->x, position->y, n->Position().z});
    if (rotation) n->SetRotation(*rotation);
    if (!EnsureBody(rb)) return;
    Impl& im = *impl_;
    BodyRec& b = *rb->rec_;
    NodePlane np = ReadNode(n);
    btTransform frame = im.BodyFrameFromNode(b, np);
    btRigidBody* body = b.body.get();
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    if (!b.kinematic) body->activate(true);
    im.world->updateSingleAabb(body);
    ReadRest(b, n, np.angle);
    b.nodeZ = np.z;
    b.syncedVersion = n->TransformVersion();
    for (ColliderRec* t : b.triggers) {
        t->object->setWorldTransform(frame * t->local);
        im.world->updateSingleAabb(t->object.get());
    }
}

void PhysicsWorld::BodyForce(Rigidbody* rb, const Vec3& force, const Vec3* point, ForceMode mode) {
    if (!EnsureBody(rb) || rb->rec_->kinematic) return;
    btRigidBody* body = rb->rec_->body.get();
    btVector3 f(force.x, force.y, 0);
    float mass = std::max(1e-4f, rb->Mass());
    btVector3 rel = point ? btVector3(point->x, point->y, 0) - body->getCenterOfMassPosition()
                          : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Acceleration:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Force:
            point ? body->applyForce(f, rel) : body->applyCentralForce(f);
            break;
        case ForceMode::VelocityChange:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Impulse:
            point ? body->applyImpulse(f, rel) : body->applyCentralImpulse(f);
            break;
        default:
            log::Error(
                Str("AddForce on node ", rb->node()->Name(), ": unknown force mode ", int(mode)));
            return;
    }
    body->activate(true);
}

void PhysicsWorld::BodyTorque(Rigidbody* rb, float tz, ForceMode mode) {
    if (!EnsureBody(rb) || rb->rec_->kinematic) return;
    btRigidBody* body = rb->rec_->body.get();
    float invI = body->getInvInertiaDiagLocal().z();
    float inertia = invI > 0 ? 1.0f / invI : 0.0f;
    switch (mode) {
        case ForceMode::Acceleration:
            tz *= inertia;
            [[fallthrough]];
        case ForceMode::Force:
            body->applyTorque({0, 0, tz});
            break;
        case ForceMode::VelocityChange:
            tz *= inertia;
            [[fallthrough]];
        case ForceMode::Impulse:
            body->applyTorqueImpulse({0, 0, tz});
            break;
        default:
            log::Error(
                Str("AddTorque on node ", rb->node()->Name(), ": unknown force mode ", int(mode)));
            return;
    }
    body->activate(true);
}

void PhysicsWorld::SleepBody(Rigidbody* rb) {
    if (!EnsureBody(rb) || rb->rec_->kinematic) return;
    btRigidBody* body = rb->rec_->body.get();
    body->setLinearVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeBody(Rigidbody* rb) {
    if (!EnsureBody(rb) || rb->rec_->kinematic) return;
    rb->rec_->body->activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody* rb) const {
    if (!const_cast<PhysicsWorld*>(this)->EnsureBody(rb) || rb->rec_->kinematic) return false;
    return rb->rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::ColliderChanged(Collider* c, bool shape) {
    ColliderRec* rec = c->rec_;
    if (!rec || !rec->attached) return;  // read when it is placed
    if (shape) {
        impl_->Detach(*rec);
        impl_->Flush();
        return;
    }
    // New contacts read friction and bounciness from the record; the Bullet objects' own
    // defaults are kept in step too.
    rec->friction = c->Friction();
    rec->bounciness = c->Bounciness();
    if (rec->object) {
        rec->object->setFriction(c->Friction());
        rec->object->setRestitution(c->Bounciness());
    }
    if (rec->body && rec->body->direct == rec && rec->body->body) {
        rec->body->body->setFriction(c->Friction());
        rec->body->body->setRestitution(c->Bounciness());
    }
}

Bounds PhysicsWorld::ColliderBounds(const Collider* c) const {
    Impl& im = *impl_;
    ColliderRec* rec = c->rec_;
    if (rec && !rec->attached) im.Flush();
    btTransform t;
    const btCollisionShape* shape = nullptr;
    ColliderRec tmp;
    if (rec && rec->attached && (rec->object || (rec->body && !rec->body->shapeDirty))) {
        t = im.ShapeWorldTransform(*rec);
        shape = rec->shape.get();
    } else {
        tmp.comp = const_cast<Collider*>(c);
        tmp.node = c->node();
        tmp.shape = MakeShape(*c, c->node()->LossyScale(), tmp);
        t = im.StaticTransform(tmp);
        shape = tmp.shape.get();
    }
    btVector3 lo, hi;
    shape->getAabb(t, lo, hi);
    return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

Rigidbody* PhysicsWorld::ColliderBody(const Collider* c) const {
    ColliderRec* rec = c->rec_;
    if (rec && !rec->attached) impl_->Flush();
    if (!rec) return nullptr;
    // Moved under another node since the last step: the body it joins at the next one.
    const BodyRec* b = Node::HierarchyVersion() != impl_->hierarchySeen
                           ? impl_->NearestBody(rec->node)
                           : rec->body;
    return b ? b->comp : nullptr;
}

void PhysicsWorld::RebuildJoint(Joint* j) {
    JointRec* rec = j->rec_;
    if (!rec) return;
    impl_->DetachJointFrom(*rec);
    rec->made = false;
    rec->dead = false;
    rec->toWorld = j->ConnectedBody() == nullptr;
    impl_->Flush();
}

void PhysicsWorld::JointSettingsChanged(Joint* j) {
    JointRec* rec = j->rec_;
    if (rec && rec->hinge && rec->pivot) impl_->ApplyHingeSettings(*rec);
}

float PhysicsWorld::HingeAngle(const HingeJoint* j) const {
    JointRec* rec = j->rec_;
    return rec ? impl_->HingeAngleDeg(*rec) : 0.0f;
}

float PhysicsWorld::HingeVelocity(const HingeJoint* j) const {
    JointRec* rec = j->rec_;
    return rec ? impl_->HingeVelocityDeg(*rec) : 0.0f;
}

Vec3 PhysicsWorld::JointForce(const Joint* j) const {
    return j->rec_ ? j->rec_->lastForce : Vec3{};
}

Vec3 PhysicsWorld::JointTorque(const Joint* j) const {
    return j->rec_ ? j->rec_->lastTorque : Vec3{};
}

Vec3 PhysicsWorld::JointWorldAnchor(const Joint* j) const {
    Vec3 p = j->node()->TransformPoint(j->Anchor());
    JointRec* rec = j->rec_;
    if (rec && rec->Built()) {
        btTypedConstraint* c = rec->Main();
        const btTransform& frameA =
            rec->fixed ? rec->fixed->getFrameOffsetA() : rec->pivot->getFrameOffsetA();
        p = Planar(c->getRigidBodyA().getWorldTransform() * frameA.getOrigin());
    }
    return p;
}

}  // namespace eng
