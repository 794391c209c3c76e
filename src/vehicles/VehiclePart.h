// VehiclePart: one rigid body of a vehicle assembly (body, wheel or loose piece). As a
// GroundCheck it lets the rider's ground search pass through the vehicle to its wheels.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "ragdoll/GroundCheck.h"

class Vehicle;
class RandomAudio;

class VehiclePart : public GroundCheck {
  public:
    eng::Ref<eng::Rigidbody> _rigidbody;  ///< the part's body, read at start
    eng::Ref<Vehicle> _vehicle;           ///< the owning vehicle, set by it at its start
    bool _IsBroken = false;               ///< broken off; never cleared
    eng::Ref<RandomAudio> _AudioCrash;    ///< crash sound player
    /// Marker whose local position becomes the body's centre of mass.
    eng::Ref<eng::Node> _centerMass;

    void Init(Vehicle* vehicle);
    /// `_vehicle`, or the Vehicle above this part before the vehicle has started.
    Vehicle* OwningVehicle() const;

    void Start() override;
};
