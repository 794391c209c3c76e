/*
 * Describes the vehicle classes to the component registry, pairing a text name with a member
 * pointer for each listed field. Base classes go in before the classes that inherit them: the rag
 * doll's GroundCheck, then VehiclePart, then VehicalWheel. Vehicle and EngineAudio inherit no
 * registered fields and stand on their own.
 */
#include "vehicles/VehicleComponents.h"

#include "engine/core/Registry.h"
#include "ragdoll/RagdollComponents.h"
#include "ragdoll/RandomAudio.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

void RegisterVehicleComponents() {
    // GroundCheck stands for the whole rag doll set: if the registry already has it, that
    // registration is not repeated.
    if (!eng::ComponentRegistry::Instance().Find("GroundCheck")) RegisterRagdollComponents();
    using V = Vehicle;
    // The routine handles and the count of speed-up pushes are not listed, so the registry does
    // not know them. A new member has to be added here by hand to be reachable by name.
    eng::Register<V>("Vehicle")
        .Field("ID", &V::ID)
        .Field("_AllPart", &V::_AllPart)
        .Field("_notBrokentorquedWheels", &V::_notBrokentorquedWheels)
        .Field("_torquedWheels", &V::_torquedWheels)
        .Field("_pushBody", &V::_pushBody)
        .Field("_PushBodyForce", &V::_PushBodyForce)
        .Field("_MoveBody", &V::_MoveBody)
        .Field("_MoveForce", &V::_MoveForce)
        .Field("_Frame", &V::_Frame)
        .Field("_Speed", &V::_Speed)
        .Field("_MaxTorque", &V::_MaxTorque)
        .Field("_amount", &V::_amount)
        .Field("_TotalBreak", &V::_TotalBreak)
        .Field("_CrashParticleName", &V::_CrashParticleName)
        .Field("_engineAudio", &V::_engineAudio)
        .Field("_engineAudioSound", &V::_engineAudioSound)
        .Field("_isUseMoveBodyEngine", &V::_isUseMoveBodyEngine)
        .Field("_IsStart", &V::_IsStart)
        .Field("_engineBroken", &V::_engineBroken)
        .Field("_IsUseHolderFoot", &V::_IsUseHolderFoot)
        .Field("_isUseMoveForce", &V::_isUseMoveForce)
        .Field("abc", &V::abc)
        .Field("_MaxSpeedUpPushes", &V::_MaxSpeedUpPushes);
    eng::Register<EngineAudio>("EngineAudio")
        .Field("_Pitch", &EngineAudio::_Pitch)
        .Field("_MaxPitch", &EngineAudio::_MaxPitch)
        .Field("_AudioSource", &EngineAudio::_AudioSource)
        .Field("_pitch", &EngineAudio::_pitch);
    eng::Register<VehiclePart>("VehiclePart")
        .Inherit<GroundCheck>()
        .Field("_rigidbody", &VehiclePart::_rigidbody)
        .Field("_vehicle", &VehiclePart::_vehicle)
        .Field("_IsBroken", &VehiclePart::_IsBroken)
        .Field("_AudioCrash", &VehiclePart::_AudioCrash)
        .Field("_centerMass", &VehiclePart::_centerMass);
    // Lists only what a wheel adds; the body, vehicle link and broken flag come through
    // VehiclePart, and the ground-check fields through its own base.
    eng::Register<VehicalWheel>("VehicalWheel")
        .Inherit<VehiclePart>()
        .Field("_Torque", &VehicalWheel::_Torque)
        .Field("_hingeJoint", &VehicalWheel::_hingeJoint)
        .Field("_sphereCollider", &VehicalWheel::_sphereCollider)
        .Field("_particleName", &VehicalWheel::_particleName);
}
