// Vehicle: the component on the root of a drivable, breakable vehicle. This part of it owns
// the catalogue id (vehicle 18 grips its rider harder) and introduces itself to every vehicle
// part of its assembly at start.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class VehiclePart;

class Vehicle : public eng::Component {
  public:
    /// Catalogue id of the vehicle.
    int ID = 0;
    /// Every vehicle part of the assembly, filled at start.
    std::vector<eng::Ref<VehiclePart>> _AllPart;

    void Start() override;
};
