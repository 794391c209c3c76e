// Vehicle: the component on the root of a drivable, breakable vehicle. This part of it owns
// the catalogue id (vehicle 18 grips its rider harder), introduces itself to every vehicle
// part of its assembly at start, counts parts broken off, and at the launch sets the assembly
// free (its drive comes with the wheels).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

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

    /// Body that takes the speed-up pushes (may be absent).
    eng::Ref<eng::Rigidbody> _pushBody;
    /// Full drive force (newtons, the move body's axes); a speed-up push is a third of it.
    eng::Vec2 _MoveForce;
    /// The running speed-up push.
    eng::RoutineHandle PushForceecec;

    /// A speed-up surface's push: (_MoveForce / 3) over `frame` steps after `time` real
    /// seconds, unless one is already running. `force` does not change the push.
    void PushForce(float force, int frame, float time);
    /// Pushes `force` on _pushBody, fading linearly over `frames` steps.
    eng::Routine _PushForce(eng::Vec3 force, int frames, float timedelay);

    /// The launch: every part's body turns dynamic.
    void AddForce(float amount);

    void Start() override;
};
