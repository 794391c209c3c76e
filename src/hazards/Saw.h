// Saw: a spinning blade. It flings and twists whatever touches it along the blade's tangent
// and cuts body parts in every physics step of contact (at least 25 per step), switching
// between its idle and cutting sounds as contacts come and go.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Saw : public eng::Component {
  public:
    float _force = 100;          ///< fling force (N) and torque (N·m)
    float _rotateSpeed = -1000;  ///< spin about z, degrees per second; its sign sets the fling
    float _Damage = 0;           ///< damage per unit of contact speed, on top of 25
    eng::Ref<eng::AudioSource> _audioSource;  ///< taken at start
    float _Pitch = 1;                         ///< pitch at time scale 1
    /// Seconds the cutting sound is held before either sound may start again; runs down with
    /// the frame's game time.
    float time = 0;
    eng::AudioClipRef _IdleAudio;
    eng::AudioClipRef ActiveAudio;
    float ActiveSoundTime = 0.2f;  ///< hold set when the cutting sound starts

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionStay(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;

  private:
    void Cut(const eng::Collision& collision);
    void Sound(const eng::AudioClipRef& clip, bool cutting);
};
