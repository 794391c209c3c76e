#include "vehicles/Vehicle.h"

#include "engine/core/Node.h"
#include "vehicles/VehiclePart.h"

void Vehicle::Start() {
    for (VehiclePart* part : node()->GetComponentsInChildren<VehiclePart>()) {
        _AllPart.push_back(part);
        part->_vehicle = this;
    }
}
