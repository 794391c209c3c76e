#include "vehicles/VehiclePart.h"

#include "engine/core/Node.h"
#include "vehicles/Vehicle.h"

void VehiclePart::Init(Vehicle* vehicle) {
    _vehicle = vehicle;
}

Vehicle* VehiclePart::OwningVehicle() const {
    if (_vehicle) return _vehicle.get();
    return GetComponentInParent<Vehicle>();
}

void VehiclePart::Start() {
    _rigidbody = GetComponent<eng::Rigidbody>();
    if (_centerMass && _rigidbody) _rigidbody->SetCenterOfMass(_centerMass->LocalPosition());
}
