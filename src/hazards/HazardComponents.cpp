/*
 * Ties the map and hazard classes to the component registry, so that strings stand for the classes
 * and for their listed members. One function holds one statement per class: Register names the
 * component, Inherit takes over a base class's members, and Field and Method pair a string with a
 * member pointer. No component is created here. Renaming a C++ member leaves its string as it was.
 */
#include "hazards/HazardComponents.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/Arrow.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/Bomb.h"
#include "hazards/Bouncy.h"
#include "hazards/BowTurret.h"
#include "hazards/BrickWall.h"
#include "hazards/ChainBall.h"
#include "hazards/Conveyor.h"
#include "hazards/Ground.h"
#include "hazards/Lever.h"
#include "hazards/Map.h"
#include "hazards/ParticleElement.h"
#include "hazards/ParticlesManager.h"
#include "hazards/Piston.h"
#include "hazards/Saw.h"
#include "hazards/Spawner.h"
#include "hazards/SpeedBost.h"
#include "hazards/Steam.h"
#include "run/Prop.h"
#include "run/PropHolder.h"

// The compiler checks the member pointer but not the string beside it, so a swapped or misspelt
// name still builds.
void RegisterHazardComponents() {
    // _force, frame and time are the arguments of Vehicle::PushForce, read only with _UseSpeedUp
    // set. With _minForceToParticle at 26, an impact value of 26.9 truncates to 26 and raises
    // dust, while 25.9 does not.
    eng::Register<Ground>("Ground")
        .Field("_particleName", &Ground::_particleName)
        .Field("_minForceToParticle", &Ground::_minForceToParticle)
        .Field("_UseSpeedUp", &Ground::_UseSpeedUp)
        .Field("_force", &Ground::_force)
        .Field("frame", &Ground::frame)
        .Field("time", &Ground::time);
    // Inherit brings in Ground's fields, which the piston needs because its collision handlers
    // call Ground's first. Piston::Awake overwrites localScaleFirt with the node's scale. With
    // _MaxLoadedStrokes at 3 the press parks at the bottom after its third loaded stroke, and even
    // at 0 it takes one; _RestartTime seconds without a load clear the count.
    eng::Register<Piston>("Piston")
        .Inherit<Ground>()
        .Field("localScaleFirt", &Piston::localScaleFirt)
        .Field("Time", &Piston::Time)
        .Field("delay", &Piston::delay)
        .Field("Position", &Piston::Position)
        .Field("_MaxLoadedStrokes", &Piston::_MaxLoadedStrokes)
        .Field("_RestartTime", &Piston::_RestartTime);

    eng::Register<Bomb>("Bomb")
        .Field("_IsBum", &Bomb::_IsBum)
        .Field("_triggerForce", &Bomb::_triggerForce)
        .Field("_blowForce", &Bomb::_blowForce)
        .Field("_blowRadius", &Bomb::_blowRadius)
        .Field("_blowTime", &Bomb::_blowTime)
        .Field("_blowDelay", &Bomb::_blowDelay)
        .Field("_radius", &Bomb::_radius)
        .Field("_force", &Bomb::_force)
        .Field("_blowParticles", &Bomb::_blowParticles)
        .Field("_Spriterenderer", &Bomb::_Spriterenderer)
        .Field("_collider", &Bomb::_collider)
        .Field("_rigi", &Bomb::_rigi)
        .Field("_audioSource", &Bomb::_audioSource)
        .Field("_pos", &Bomb::_pos)
        .Field("_BombChild", &Bomb::_BombChild)
        .Field("_RocketChild", &Bomb::_RocketChild);

    eng::Register<Arrow>("Arrow")
        .Field("_isFlying", &Arrow::_isFlying)
        .Field("_speed", &Arrow::_speed)
        .Field("_damage", &Arrow::_damage)
        .Field("_Force", &Arrow::_Force)
        .Field("_ShotPosition", &Arrow::_ShotPosition)
        .Field("_collider", &Arrow::_collider)
        .Field("_Rigi", &Arrow::_Rigi)
        .Method("Shot", &Arrow::Shot)
        .Method("RecycleArrow", &Arrow::RecycleArrow);
    // Map::MapReset calls ResetArrowZone only on zones listed in the map's _AllArrowShotZone, so a
    // zone left out of that list is not re-armed there.
    eng::Register<ArrowShotZone>("ArrowShotZone")
        .Field("_ArrowPrefabs", &ArrowShotZone::_ArrowPrefabs)
        .Field("_ArrowAngle", &ArrowShotZone::_ArrowAngle)
        .Field("_TargetZone", &ArrowShotZone::_TargetZone)
        .Field("Zone", &ArrowShotZone::Zone)
        .Field("_TimeDelayShot", &ArrowShotZone::_TimeDelayShot)
        .Field("_ArrowCount", &ArrowShotZone::_ArrowCount)
        .Field("_AllArrow", &ArrowShotZone::_AllArrow)
        .Field("Collider", &ArrowShotZone::Collider)
        .Method("CreateArrow", &ArrowShotZone::CreateArrow)
        .Method("ResetArrowZone", &ArrowShotZone::ResetArrowZone);
    eng::Register<BowTurret>("BowTurret")
        .Field("_ArrowPrefabs", &BowTurret::_ArrowPrefabs)
        .Field("_ArrowPos", &BowTurret::_ArrowPos)
        .Field("_NumArrowCanShot", &BowTurret::_NumArrowCanShot)
        .Field("_radius", &BowTurret::_radius)
        .Field("TimeReload", &BowTurret::TimeReload)
        .Field("_ArrowCurrent", &BowTurret::_ArrowCurrent);

    eng::Register<Saw>("Saw")
        .Field("_force", &Saw::_force)
        .Field("_rotateSpeed", &Saw::_rotateSpeed)
        .Field("_Damage", &Saw::_Damage)
        .Field("_audioSource", &Saw::_audioSource)
        .Field("_Pitch", &Saw::_Pitch)
        .Field("time", &Saw::time)
        .Field("_IdleAudio", &Saw::_IdleAudio)
        .Field("ActiveAudio", &Saw::ActiveAudio)
        .Field("ActiveSoundTime", &Saw::ActiveSoundTime);
    // _Ishit is the lock itself: a lever that starts with it true ignores contacts, because the
    // routine that clears it is started only by a swat. _BounceFrames becomes the n of
    // hazards::DecayingPush, so 5 steps at _Force 1000 push with 1000, 800, 600, 400 and 200.
    eng::Register<Lever>("Lever")
        .Field("tweenRotation", &Lever::tweenRotation)
        .Field("_Force", &Lever::_Force)
        .Field("_ForceMode", &Lever::_ForceMode)
        .Field("_BounceFrames", &Lever::_BounceFrames)
        .Field("_TimeDelay", &Lever::_TimeDelay)
        .Field("_Ishit", &Lever::_Ishit)
        .Field("_IsLeft", &Lever::_IsLeft)
        .Field("_1", &Lever::_1);
    eng::Register<Bouncy>("Bouncy")
        .Field("_BounceForce", &Bouncy::_BounceForce)
        .Field("_ForceMode", &Bouncy::_ForceMode)
        .Field("_BounceFrames", &Bouncy::_BounceFrames);
    eng::Register<Steam>("Steam")
        .Field("_SteamFoece", &Steam::_SteamFoece)
        .Field("_ForceMode", &Steam::_ForceMode)
        .Field("_BounceFrames", &Steam::_BounceFrames)
        .Field("VectorForce", &Steam::VectorForce)
        .Field("_isSlow", &Steam::_isSlow);
    eng::Register<SpeedBost>("SpeedBost")
        .Field("_force", &SpeedBost::_force)
        .Field("transforms", &SpeedBost::transforms)
        .Field("_TransMove", &SpeedBost::_TransMove)
        .Field("i", &SpeedBost::i)
        .Method("LoopMove", &SpeedBost::LoopMove);
    // The belt's speed is _Force times the step: 300 at 1/60 s gives 5 units per second. _JamTime
    // is held against a clock that restarts when the body moves along the belt, _MaxCarryTime
    // against one that keeps adding up across contacts.
    eng::Register<Conveyor>("Conveyor")
        .Field("_Dir", &Conveyor::_Dir)
        .Field("_Force", &Conveyor::_Force)
        .Field("_JamTime", &Conveyor::_JamTime)
        .Field("_MaxCarryTime", &Conveyor::_MaxCarryTime);
    eng::Register<ChainBall>("ChainBall")
        .Field("_rigi", &ChainBall::_rigi)
        .Field("_LoadTime", &ChainBall::_LoadTime)
        .Field("_LoadedDrag", &ChainBall::_LoadedDrag);
    eng::Register<BrickWall>("BrickWall")
        .Field("_rigi", &BrickWall::_rigi)
        .Field("_isHit", &BrickWall::_isHit);

    // Of these, _emissionCount, _maxStrength and the _affect flags are the settings that last.
    // Awake refills the references and the _orig values from the node's particle system, and Emit
    // overwrites _count, _lifeTime, _speed and _size with each burst.
    eng::Register<ParticleElement>("ParticleElement")
        .Field("_particle", &ParticleElement::_particle)
        .Field("_transform", &ParticleElement::_transform)
        .Field("_origLifeTime", &ParticleElement::_origLifeTime)
        .Field("_origSpeed", &ParticleElement::_origSpeed)
        .Field("_origSize", &ParticleElement::_origSize)
        .Field("_count", &ParticleElement::_count)
        .Field("_lifeTime", &ParticleElement::_lifeTime)
        .Field("_speed", &ParticleElement::_speed)
        .Field("_size", &ParticleElement::_size)
        .Field("_emissionCount", &ParticleElement::_emissionCount)
        .Field("_maxStrength", &ParticleElement::_maxStrength)
        .Field("_affectCount", &ParticleElement::_affectCount)
        .Field("_affectLifeTime", &ParticleElement::_affectLifeTime)
        .Field("_affectSpeed", &ParticleElement::_affectSpeed)
        .Field("_affectSize", &ParticleElement::_affectSize)
        .Method("StopEffect", &ParticleElement::StopEffect);

    // The registry itself is static: nothing to author.
    eng::Register<ParticlesManager>("ParticlesManager");

    // Map::Awake empties PropPlaceholders and _AllProp, so entries authored there are dropped.
    // _PropPrefabs and _ListTranForm are paired by index and need equal lengths.
    eng::Register<Map>("Map")
        .Field("ID", &Map::ID)
        .Field("PropPlaceholders", &Map::PropPlaceholders)
        .Field("_CameraPropPosi", &Map::_CameraPropPosi)
        .Field("_CameraPropOrthoSize", &Map::_CameraPropOrthoSize)
        .Field("_ZoonBornQuadBG", &Map::_ZoonBornQuadBG)
        .Field("_AllArrowShotZone", &Map::_AllArrowShotZone)
        .Field("_PropPrefabs", &Map::_PropPrefabs)
        .Field("_ListTranForm", &Map::_ListTranForm)
        .Field("_AllProp", &Map::_AllProp)
        .Field("_PosiCenterToCreateBG", &Map::_PosiCenterToCreateBG)
        .Method("Spawner", &Map::Spawner)
        .Method("MapReset", &Map::MapReset);

    // Map::Spawner calls Spawn and Map::MapReset calls ResetSpawn directly, on spawners that are
    // direct children of the map root.
    eng::Register<Spawner>("Spawner")
        .Field("_zone", &Spawner::_zone)
        .Field("_amount", &Spawner::_amount)
        .Field("_PrefabsSpawner", &Spawner::_PrefabsSpawner)
        .Field("_minDelay", &Spawner::_minDelay)
        .Field("_maxDelay", &Spawner::_maxDelay)
        .Field("_minStartSpeed", &Spawner::_minStartSpeed)
        .Field("_maxStartSpeed", &Spawner::_maxStartSpeed)
        .Field("_ListSpawn", &Spawner::_ListSpawn)
        .Method("Spawn", &Spawner::Spawn)
        .Method("ResetSpawn", &Spawner::ResetSpawn);
}
