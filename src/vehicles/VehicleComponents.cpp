#include "vehicles/VehicleComponents.h"

#include "engine/core/Registry.h"
#include "ragdoll/RagdollComponents.h"
#include "ragdoll/RandomAudio.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

void RegisterVehicleComponents() {
    if (!eng::ComponentRegistry::Instance().Find("GroundCheck")) RegisterRagdollComponents();
    eng::Register<Vehicle>("Vehicle")
        .Field("ID", &Vehicle::ID)
        .Field("_AllPart", &Vehicle::_AllPart)
        .Field("_amount", &Vehicle::_amount)
        .Field("_TotalBreak", &Vehicle::_TotalBreak)
        .Field("_IsStart", &Vehicle::_IsStart)
        .Field("_IsUseHolderFoot", &Vehicle::_IsUseHolderFoot);
    eng::Register<VehiclePart>("VehiclePart")
        .Inherit<GroundCheck>()
        .Field("_rigidbody", &VehiclePart::_rigidbody)
        .Field("_vehicle", &VehiclePart::_vehicle)
        .Field("_IsBroken", &VehiclePart::_IsBroken)
        .Field("_AudioCrash", &VehiclePart::_AudioCrash)
        .Field("_centerMass", &VehiclePart::_centerMass);
}
