// Hinge joint about the z axis: the body on this node turns relative to the connected body (or
// the world) around the anchor. Angles are degrees, counter-clockwise positive, 0 where the
// bodies were when the joint was made. Spring, limits and motor each have an on/off switch and
// may change at run time. Template fields: the joint fields plus "useSpring", "spring"
// {"spring", "damper", "targetPosition"}, "useLimits", "limits" {"min", "max"}, "useMotor",
// "motor" {"force", "targetVelocity", "freeSpin"}.
#pragma once

#include "engine/core/Registry.h"
#include "engine/physics/Joint.h"

namespace eng {

struct JointSpring {
    float spring = 0;          ///< stiffness, N·m per radian (the rag doll uses 35 to 5000)
    float damper = 0;          ///< N·m·s per radian (0 to 15)
    float targetPosition = 0;  ///< target angle, degrees
    bool operator==(const JointSpring&) const = default;
};

struct JointLimits {
    float min = 0;  ///< degrees, -180..180
    float max = 0;  ///< degrees, -180..180, not below min
    bool operator==(const JointLimits&) const = default;
};

struct JointMotor {
    float force = 0;           ///< largest torque the motor uses, N·m
    float targetVelocity = 0;  ///< degrees per second, counter-clockwise positive
    bool freeSpin = false;     ///< only drives, never brakes a faster hinge
    bool operator==(const JointMotor&) const = default;
};

class HingeJoint : public Joint {
  public:
    HingeJoint() : Joint(Kind::Hinge) {}

    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool on);
    const JointSpring& Spring() const { return spring_; }
    void SetSpring(const JointSpring& spring);

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    const JointLimits& Limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);

    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    const JointMotor& Motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);

    /// Current angle in degrees (-180..180], 0 until the joint exists.
    float Angle() const;
    /// Current angular speed of the hinge, degrees per second.
    float Velocity() const;

  private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents();

    bool useSpring_ = false;
    JointSpring spring_;
    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
};

// [SECTION] template codecs: {"spring": 100, "damper": 3, "targetPosition": -10} and the like

namespace detail {
bool ReadJointStruct(const Json& j, std::initializer_list<std::pair<const char*, float*>> floats,
                     std::initializer_list<std::pair<const char*, bool*>> bools, std::string& err);
}

template <>
struct FieldCodec<JointSpring> {
    static bool Read(const Json& j, JointSpring& out, LoadContext&, std::string& err) {
        JointSpring v = out;
        if (!detail::ReadJointStruct(j,
                                     {{"spring", &v.spring},
                                      {"damper", &v.damper},
                                      {"targetPosition", &v.targetPosition}},
                                     {}, err))
            return false;
        out = v;
        return true;
    }
    static void Copy(const JointSpring& s, JointSpring& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<JointLimits> {
    static bool Read(const Json& j, JointLimits& out, LoadContext&, std::string& err) {
        JointLimits v = out;
        if (!detail::ReadJointStruct(j, {{"min", &v.min}, {"max", &v.max}}, {}, err)) return false;
        out = v;
        return true;
    }
    static void Copy(const JointLimits& s, JointLimits& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<JointMotor> {
    static bool Read(const Json& j, JointMotor& out, LoadContext&, std::string& err) {
        JointMotor v = out;
        if (!detail::ReadJointStruct(j,
                                     {{"force", &v.force}, {"targetVelocity", &v.targetVelocity}},
                                     {{"freeSpin", &v.freeSpin}}, err))
            return false;
        out = v;
        return true;
    }
    static void Copy(const JointMotor& s, JointMotor& d, CloneContext&) { d = s; }
};

}  // namespace eng
