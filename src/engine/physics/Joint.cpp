/*
 * Links a joint to the current physics world while enabled and passes changes on to it. A new
 * body, anchor or collision switch goes through Rebuild, while hinge settings take the lighter
 * SettingsChanged; both do nothing without a world.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Joint::~Joint() {
    if (world_) world_->RemoveJoint(this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddJoint(this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(this);
}

void Joint::Rebuild() {
    if (world_) world_->RebuildJoint(this);
}

void Joint::SettingsChanged() {
    if (world_) world_->JointSettingsChanged(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Rebuild();
}

void Joint::SetAnchor(const Vec3& local) {
    anchor_ = local;
    Rebuild();
}

void Joint::SetEnableCollision(bool on) {
    // Leaving early on an unchanged value avoids a needless rebuild, which would take the bodies'
    // present placement as the new reference.
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    Rebuild();
}

Vec3 Joint::CurrentForce() const {
    return world_ ? world_->JointForce(this) : Vec3{};
}

Vec3 Joint::CurrentTorque() const {
    return world_ ? world_->JointTorque(this) : Vec3{};
}

Vec3 Joint::WorldAnchor() const {
    return world_ ? world_->JointWorldAnchor(this) : node()->TransformPoint(anchor_);
}

}  // namespace eng
