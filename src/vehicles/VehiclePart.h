// VehiclePart: one rigid body of a vehicle assembly (body, wheel or loose piece). When one of
// its joints breaks it scores the break, shows the crash effect, plays its crash sound and moves
// to the broken-parts layer. As a GroundCheck it lets the rider's ground search pass through the
// vehicle to its wheels. VehicalWheel is the part of a wheel: it drives its axle hinge and
// throws up dust when it spins on the ground.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "ragdoll/GroundCheck.h"

class Vehicle;
class RandomAudio;

class VehiclePart : public GroundCheck {
  public:
    /// Layer of a part that broke off: it touches everything but its own vehicle.
    static constexpr int kBrokenLayer = 15;

    eng::Ref<eng::Rigidbody> _rigidbody;  ///< the part's body, read at start
    eng::Ref<Vehicle> _vehicle;           ///< the owning vehicle, set by it at its start
    bool _IsBroken = false;               ///< broken off; never cleared
    eng::Ref<RandomAudio> _AudioCrash;    ///< crash sound player
    /// Marker whose local position becomes the body's centre of mass.
    eng::Ref<eng::Node> _centerMass;

    VehiclePart();
    ~VehiclePart() override;
    VehiclePart(const VehiclePart&) = delete;
    VehiclePart& operator=(const VehiclePart&) = delete;

    /// Every physics layer a collider of a vehicle part can be on (the parts' own nodes and
    /// their direct children): the rider looks for its vehicle on these layers only.
    static uint32_t ColliderLayers();
    /// Some solid collider of a started vehicle part on `layers` has its centre within
    /// `radius` of `point`: then a sphere query there certainly finds a vehicle collider.
    static bool ColliderCentreWithin(const eng::Vec3& point, float radius, uint32_t layers);

    void Init(Vehicle* vehicle);
    /// `_vehicle`, or the Vehicle above this part before the vehicle has started.
    Vehicle* OwningVehicle() const;

    /// Strength of a break reported with `force` on a body of `mass`: 2 x max(F/1e7 - 110, 0)
    /// + mass/4 (25 x the mass in points for every ordinary break).
    static float BreakStrength(float force, float mass);
    /// The break score: round-half-even of s x 100, clamped first so no force overflows it.
    static int BreakScore(float strength);

    void Start() override;
    void OnJointBreak(float force) override;

  protected:
    /// The colliders on the part's node and its direct children, read at start.
    void CacheColliders();

  private:
    std::vector<eng::Ref<eng::Collider>> colliders_;
};

class VehicalWheel : public VehiclePart {
  public:
    /// Share of the vehicle's motor force, 0..1; 0 is a free wheel.
    float _Torque = 0;
    eng::Ref<eng::HingeJoint> _hingeJoint;
    eng::Ref<eng::SphereCollider> _sphereCollider;
    std::string _particleName = "wheeldust";

    /// Spin about z (radians per second).
    float AngularSpeed() const;
    /// Turns the axle motor on at `_Torque` x `torque` and -60 x `speed` degrees per second.
    void SetMotor(float torque, float speed);
    /// Roll ratio |v| / |w r|: 1 rolling, below 1 spinning; infinite or NaN without spin.
    static float RollRatio(float speed, float angularSpeed, float radius);

    void Start() override;
    void OnCollisionStay(const eng::Collision& collision) override;
};
