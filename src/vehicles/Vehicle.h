// Vehicle: the component on the root of a drivable, breakable vehicle. It wakes the assembly at
// the launch, drives it (wheel motors and a ramped push on one body), takes the pushes of
// speed-up surfaces, counts broken parts, records the top speed for the velocity mission and
// feeds the engine sound. EngineAudio turns that speed into the pitch of the engine loop.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class VehiclePart;
class VehicalWheel;

class EngineAudio : public eng::Component {
  public:
    float _Pitch = 1;     ///< pitch at standstill
    float _MaxPitch = 2;  ///< pitch at speed 20 and above
    eng::Ref<eng::AudioSource> _AudioSource;
    float _pitch = 1;  ///< current pitch at time scale 1

    float Value() const { return _pitch; }
    /// Speed 0..20 maps linearly onto _Pitch.._MaxPitch; below 0 gives _Pitch.
    void Value(float v);

    void Update() override;
};

class Vehicle : public eng::Component {
  public:
    /// Catalogue id of the vehicle (18 grips its rider harder).
    int ID = 0;
    std::vector<eng::Ref<VehiclePart>> _AllPart;
    /// Driven wheels not broken off, rebuilt every frame for the engine sound.
    std::vector<eng::Ref<VehicalWheel>> _notBrokentorquedWheels;
    /// Every wheel of the assembly, filled at the launch.
    std::vector<eng::Ref<VehicalWheel>> _torquedWheels;
    eng::Ref<eng::Rigidbody> _pushBody;
    /// Launch push per unit of gauge (newtons, continuous over 10 fading steps).
    eng::Vec2 _PushBodyForce{};
    eng::Ref<eng::Rigidbody> _MoveBody;
    /// Full drive force in the move body's local axes.
    eng::Vec2 _MoveForce{};
    /// Length of the drive ramp in physics steps.
    float _Frame = 10;
    /// Wheel speed setting: the motor target is -60 x _Speed degrees per second.
    float _Speed = 0;
    /// Motor force at a full gauge.
    float _MaxTorque = 0;
    float _amount = 0;
    int _TotalBreak = 0;
    std::string _CrashParticleName = "Crash";
    eng::Ref<EngineAudio> _engineAudio;
    float _engineAudioSound = 0;
    bool _isUseMoveBodyEngine = false;
    bool _IsStart = false;
    bool _engineBroken = false;
    bool _IsUseHolderFoot = false;
    bool _isUseMoveForce = false;
    /// Position on the drive ramp, in steps.
    float abc = 0;
    /// The running speed-up push (the launch push is kept apart and never stored here).
    eng::RoutineHandle PushForceecec{};
    /// Speed-up pushes one run takes at most: a speed-up surface next to a bouncer could
    /// otherwise shuttle the vehicle between them for ever.
    int _MaxSpeedUpPushes = 12;

    /// The launch: parts dynamic, launch push, wheel motors.
    void AddForce(float amount);
    bool CheckHaveWheel() const;
    /// A speed-up surface's push; ignored while one runs. `force` does not shape the push.
    void PushForce(float force, int frame, float time);
    eng::Routine _PushForce(eng::Vec3 force, int frames, float timedelay, bool speedUp);
    /// A speed-up push is running.
    bool SpeedUpPushRunning() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    // One handle per routine kind: the launch push ending must never clear the speed-up one.
    eng::RoutineHandle launchPush_{};
    int speedUpPushes_ = 0;
};
