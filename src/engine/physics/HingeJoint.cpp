/*
 * Keeps the hinge's settings and reports each change to the joint's world through SettingsChanged,
 * without a Rebuild. Switches and values are stored apart, so a spring switched off keeps its
 * numbers.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

void HingeJoint::SetUseSpring(bool on) {
    useSpring_ = on;
    SettingsChanged();
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    spring_ = spring;
    SettingsChanged();
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    SettingsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    SettingsChanged();
}

void HingeJoint::SetUseMotor(bool on) {
    useMotor_ = on;
    SettingsChanged();
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
    SettingsChanged();
}

float HingeJoint::Angle() const {
    // 0 can also be a real angle.
    return world_ ? world_->HingeAngle(this) : 0.0f;
}

float HingeJoint::Velocity() const {
    return world_ ? world_->HingeVelocity(this) : 0.0f;
}

}  // namespace eng
