#include "vehicles/Vehicle.h"

#include "engine/core/Node.h"
#include "vehicles/VehiclePart.h"

void Vehicle::Start() {
    for (VehiclePart* part : node()->GetComponentsInChildren<VehiclePart>()) {
        _AllPart.push_back(part);
        part->_vehicle = this;
    }
}

void Vehicle::AddForce(float amount) {
    _IsStart = true;
    _amount = amount;
    for (auto& part : _AllPart) {
        if (!part) continue;
        eng::Rigidbody* body =
            part->_rigidbody ? part->_rigidbody.get() : part->GetComponent<eng::Rigidbody>();
        if (body) body->SetKinematic(false);
    }
}
