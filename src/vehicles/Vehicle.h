// Vehicle: the component on the root of a drivable, breakable vehicle. This part of it owns
// the catalogue id (vehicle 18 grips its rider harder), introduces itself to every vehicle
// part of its assembly at start, counts parts broken off, and at the launch sets the assembly
// free (its drive comes with the wheels).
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
    /// Launch strength (gauge fill, 0..1; the showcase uses up to 1.5).
    float _amount = 0;
    /// Parts broken off this run.
    int _TotalBreak = 0;
    /// The launch has happened.
    bool _IsStart = false;
    /// The rider grips this vehicle with the feet too (copied to the character).
    bool _IsUseHolderFoot = false;

    /// The launch: every part's body turns dynamic.
    void AddForce(float amount);

    void Start() override;
};
