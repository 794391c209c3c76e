/*
 * Ties a collider to the current physics world while it is enabled. Setters store the field first
 * and then notify world_, so values set before joining wait in the component.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::OnEnable() {
    // The !world_ test keeps a second enable from adding the collider twice.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(this, true);
}

void Collider::SetCenter(const Vec3& local) {
    center_ = local;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // Negative friction becomes 0, but nothing caps it above: 1.5 stays 1.5.
    friction_ = std::max(0.0f, friction);
    // False, where ShapeChanged passes true: the shape is unaffected.
    if (world_) world_->ColliderChanged(this, false);
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = mathf::Clamp01(bounciness);
    if (world_) world_->ColliderChanged(this, false);
}

Bounds Collider::WorldBounds() const {
    if (PhysicsWorld* w = world_ ? world_ : PhysicsWorld::Current()) return w->ColliderBounds(this);
    return {node()->TransformPoint(center_), {}};
}

Rigidbody* Collider::AttachedRigidbody() const {
    return world_ ? world_->ColliderBody(this) : nullptr;
}

}  // namespace eng
