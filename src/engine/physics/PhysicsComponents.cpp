/*
 * Tells the component registry which members of the physics components can be set by name, and
 * corrects loaded values the simulation cannot use. Colliders and joints first get their shared
 * fields through a generic lambda, then their own. The AfterLoad hooks check the members, log the
 * node concerned and substitute a usable value, except for polygons, which are just reported. They
 * write members directly without notifying PhysicsWorld, which reads them when it builds its own
 * records. ReadJointStruct is a separate helper that fills a struct from a JSON object.
 */
#include "engine/physics/PhysicsComponents.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace detail {

// Walks the keys present in the object, not the expected ones, so an omitted field keeps the value
// its target already had and an empty object succeeds. On failure err holds the reason, and fields
// read before the bad one stay written.
bool ReadJointStruct(const Json& j, std::initializer_list<std::pair<const char*, float*>> floats,
                     std::initializer_list<std::pair<const char*, bool*>> bools, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto& [key, out] : floats) {
            if (it.key() != key) continue;
            known = true;
            // Integers count as numbers here, so 30 is read as 30.0.
            if (!it->is_number()) {
                err = Str(key, ": expected a number");
                return false;
            }
            *out = it->get<float>();
        }
        for (auto& [key, out] : bools) {
            if (it.key() != key) continue;
            known = true;
            // Numbers are not converted: 0 or 1 in place of false or true is an error.
            if (!it->is_boolean()) {
                err = Str(key, ": expected true or false");
                return false;
            }
            *out = it->get<bool>();
        }
        // Rejecting unknown keys makes a misspelt field an error instead of a silently kept
        // default.
        if (!known) {
            err = Str("unknown field ", it.key());
            return false;
        }
    }
    return true;
}

}  // namespace detail

namespace {

std::string Where(const Component& c) {
    return c.node() ? c.node()->Name() : std::string("?");
}

}  // namespace

void RegisterPhysicsComponents() {
    // The fields every collider and every joint shares, in front of their own.
    auto ColliderFields = [](auto& b) {
        // Friction and bounciness are averaged over the two colliders of a contact: 0.4 against
        // 0.8 gives 0.6.
        b.Field("center", &Collider::center_)
            .Field("isTrigger", &Collider::isTrigger_)
            .Field("friction", &Collider::friction_)
            .Field("bounciness", &Collider::bounciness_);
    };
    auto JointFields = [](auto& b) {
        // With connectedBody left empty, the joint is anchored to the world.
        b.Field("connectedBody", &Joint::connectedBody_)
            .Field("anchor", &Joint::anchor_)
            .Field("breakForce", &Joint::breakForce_)
            .Field("breakTorque", &Joint::breakTorque_)
            .Field("enableCollision", &Joint::enableCollision_);
    };

    Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_)
        .Field("continuousCollision", &Rigidbody::continuousCollision_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .AfterLoad([](Rigidbody& r) {
            // Written as a negated comparison so that NaN fails too; infinity needs the separate
            // test.
            if (!(r.mass_ > 0) || !std::isfinite(r.mass_)) {
                log::Error(Str("Rigidbody on node ", Where(r), ": mass ", r.mass_,
                               " must be above 0; using 1"));
                r.mass_ = 1;
            }
            if (r.drag_ < 0 || r.angularDrag_ < 0) {
                log::Error(Str("Rigidbody on node ", Where(r), ": drag must not be negative"));
                r.drag_ = std::max(0.0f, r.drag_);
                r.angularDrag_ = std::max(0.0f, r.angularDrag_);
            }
            // FreezeAll is 126, so bit 1 and everything from 128 up is stray: 49 is cut to 48,
            // keeping both valid flags.
            if (r.constraints_ & ~RigidbodyConstraints::FreezeAll) {
                log::Error(Str("Rigidbody on node ", Where(r), ": constraints ", r.constraints_,
                               " has bits beyond the freeze flags (2..64)"));
                r.constraints_ &= RigidbodyConstraints::FreezeAll;
            }
        });

    auto box = Register<BoxCollider>("BoxCollider");
    ColliderFields(box);
    box.Field("size", &BoxCollider::size_).AfterLoad([](BoxCollider& c) {
        // Flipping the sign keeps the intended size. Zero passes, since MakeShape raises each half
        // extent to at least 0.001.
        if (c.size_.x < 0 || c.size_.y < 0 || c.size_.z < 0) {
            log::Error(Str("BoxCollider on node ", Where(c), ": size must not be negative"));
            c.size_ = {std::fabs(c.size_.x), std::fabs(c.size_.y), std::fabs(c.size_.z)};
        }
    });

    auto sphere = Register<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Field("radius", &SphereCollider::radius_).AfterLoad([](SphereCollider& c) {
        if (!(c.radius_ > 0)) {
            log::Error(Str("SphereCollider on node ", Where(c), ": radius must be above 0"));
            c.radius_ = 0.5f;
        }
    });

    auto capsule = Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    capsule.Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_)
        .AfterLoad([](CapsuleCollider& c) {
            // MakeShape treats any direction but 0 as y, so falling back to 1 matches the shape it
            // would build.
            if (c.direction_ != 0 && c.direction_ != 1) {
                log::Error(Str("CapsuleCollider on node ", Where(c), ": direction ", c.direction_,
                               " must be 0 (x) or 1 (y)"));
                c.direction_ = 1;
            }
            // Height needs no check: MakeShape raises it to twice the radius, so at scale 1 radius
            // 0.5 with height 0.3 becomes a circle 1 unit across.
            if (!(c.radius_ > 0)) {
                log::Error(Str("CapsuleCollider on node ", Where(c), ": radius must be above 0"));
                c.radius_ = 0.5f;
            }
        });

    auto polygon = Register<PolygonCollider>("PolygonCollider");
    ColliderFields(polygon);
    polygon.Field("points", &PolygonCollider::points_)
        .Field("depth", &PolygonCollider::depth_)
        .AfterLoad([](PolygonCollider& c) {
            // The points are left alone; MakeShape puts in a tiny triangle when their hull has
            // fewer than three corners. Three points on one line pass this test but end up there
            // too.
            if (c.points_.size() < 3)
                log::Error(Str("PolygonCollider on node ", Where(c),
                               ": needs at least 3 points, has ", c.points_.size()));
        });

    auto hinge = Register<HingeJoint>("HingeJoint");
    JointFields(hinge);
    hinge.Field("useSpring", &HingeJoint::useSpring_)
        .Field("spring", &HingeJoint::spring_)
        .Field("useLimits", &HingeJoint::useLimits_)
        .Field("limits", &HingeJoint::limits_)
        .Field("useMotor", &HingeJoint::useMotor_)
        .Field("motor", &HingeJoint::motor_)
        .AfterLoad([](HingeJoint& h) {
            // Min 45 with max -45 becomes -45 to 45, whether or not useLimits is set. Equal values
            // are kept and lock the hinge at that angle.
            if (h.limits_.min > h.limits_.max) {
                log::Error(Str("HingeJoint on node ", Where(h), ": limits min ", h.limits_.min,
                               " is above max ", h.limits_.max, "; swapped"));
                std::swap(h.limits_.min, h.limits_.max);
            }
        });

    auto fixed = Register<FixedJoint>("FixedJoint");
    JointFields(fixed);
}

}  // namespace eng
