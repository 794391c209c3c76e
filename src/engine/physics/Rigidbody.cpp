/*
 * Keeps a body's settings as fields and hands everything that needs the simulation to the world
 * the body has joined. A settings setter stores its value first and then calls Changed with the
 * bit for what altered, so values set without a world are kept. Velocities, forces and sleep have
 * no such copy: without a world, reads give zero or false and writes do nothing. Position and
 * rotation fall back to the node instead.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Same bits as BodyChange in PhysicsWorld.cpp.
namespace {
constexpr int kMass = 1, kDamping = 2, kKinematic = 4, kGravity = 8, kConstraints = 16,
              kCenterOfMass = 32, kContinuous = 64, kMaxAngularVelocity = 128;
}

Rigidbody::~Rigidbody() {
    // A body destroyed while it still has a world must be taken out, or the world would be left
    // with a dangling pointer.
    if (world_) world_->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    // The world_ test keeps a body that already has a world from being added twice.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody::Changed(int what) {
    if (world_) world_->BodyChanged(this, what);
}

void Rigidbody::SetMass(float kg) {
    // Written as !(kg > 0) so that NaN, for which kg > 0 is false, is refused along with 0 and
    // negatives; infinity needs the second test.
    if (!(kg > 0) || !std::isfinite(kg)) {
        log::Error(Str("Rigidbody on node ", node() ? name() : "?", ": mass ", kg,
                       " must be above 0; kept ", mass_));
        return;
    }
    mass_ = kg;
    Changed(kMass);
}

void Rigidbody::SetDrag(float perSecond) {
    // With 0 as the first argument, std::max gives 0 for NaN as well as for negatives: -2 is
    // stored as 0.
    drag_ = std::max(0.0f, perSecond);
    Changed(kDamping);
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    Changed(kDamping);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed(kKinematic);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed(kGravity);
}

void Rigidbody::SetConstraints(int freezeFlags) {
    // Bits outside FreezeAll are dropped before the value is stored.
    constraints_ = freezeFlags & RigidbodyConstraints::FreezeAll;
    Changed(kConstraints);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    Changed(kCenterOfMass);
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuousCollision_ = on;
    Changed(kContinuous);
}

void Rigidbody::SetMaxAngularVelocity(float radPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radPerSecond);
    Changed(kMaxAngularVelocity);
}

Vec3 Rigidbody::Velocity() const {
    return world_ ? world_->BodyVelocity(this) : Vec3{};
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (world_) world_->SetBodyVelocity(this, v);
}

Vec3 Rigidbody::AngularVelocity() const {
    return {0, 0, world_ ? world_->BodyAngularVelocity(this) : 0.0f};
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (world_) world_->SetBodyAngularVelocity(this, w.z);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    return world_ ? world_->BodyPointVelocity(this, worldPoint) : Vec3{};
}

Vec3 Rigidbody::Position() const {
    if (!world_) {
        Vec3 p = node()->Position();
        return {p.x, p.y, 0};
    }
    Vec3 p;
    float a;
    world_->BodyPose(this, p, a);
    return p;
}

Quat Rigidbody::Rotation() const {
    if (!world_) return Quat::FromZ(node()->Rotation().ZAngle());
    Vec3 p;
    float a;
    world_->BodyPose(this, p, a);
    return Quat::FromZ(a);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    return world_ ? world_->BodyWorldCenterOfMass(this) : node()->TransformPoint(centerOfMass_);
}

void Rigidbody::SetPosition(const Vec3& world) {
    if (world_)
        world_->TeleportBody(this, &world, nullptr);
    else
        node()->SetPosition({world.x, world.y, node()->Position().z});
}

void Rigidbody::SetRotation(const Quat& world) {
    if (world_)
        world_->TeleportBody(this, nullptr, &world);
    else
        node()->SetRotation(world);
}

void Rigidbody::MovePosition(const Vec3& world) {
    // Writes the node even when the body has a world, unlike SetPosition, which then goes through
    // TeleportBody.
    node()->SetPosition({world.x, world.y, node()->Position().z});
}

void Rigidbody::MoveRotation(const Quat& world) {
    node()->SetRotation(world);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (world_) world_->BodyForce(this, force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (world_) world_->BodyTorque(this, torque.z, mode);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    // A turn about z leaves the z part unchanged and AddTorque passes on only z, so in effect this
    // equals AddTorque with the same vector.
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (world_) world_->BodyForce(this, force, &worldPoint, mode);
}

// Falloff is measured from the real centre, the direction from the lowered one. With strength 100,
// radius 10, upwardsModifier 3 and the centre of mass 4 units to the right of the centre, falloff
// is 1 - 4/10 = 0.6, the direction is (4, 3) / 5 = (0.8, 0.6) and the force is (48, 36).
void Rigidbody::AddExplosionForce(float strength, const Vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!world_) return;
    Vec3 com = WorldCenterOfMass();
    Vec2 d = com.xy() - center.xy();
    float distance = d.Length();
    float falloff = 1;
    if (radius > 0) {
        if (distance > radius) return;
        falloff = 1 - distance / radius;
    }
    // The direction comes from a centre moved down, so the blast also throws upward.
    Vec2 dir = (com.xy() - Vec2{center.x, center.y - upwardsModifier}).Normalized();
    // A centre of mass exactly on the lowered centre has no direction to be pushed in, so it goes
    // straight up.
    if (dir.SqrLength() == 0) dir = {0, 1};
    AddForce(Vec3(dir * (strength * falloff)), mode);
}

void Rigidbody::Sleep() {
    if (world_) world_->SleepBody(this);
}

void Rigidbody::WakeUp() {
    if (world_) world_->WakeBody(this);
}

bool Rigidbody::IsSleeping() const {
    return world_ && world_->BodySleeping(this);
}

}  // namespace eng
