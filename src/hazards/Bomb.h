// Bomb: a map hazard with its own body. A hard enough hit sets it off; after its delay it
// vanishes in a growing blast that throws nearby bodies away, wounds body parts in reach and
// sets off other bombs in reach a moment later, so bombs placed together go off in a chain.
// Two seconds after the blast its object destroys itself.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

class Bomb : public eng::Component {
  public:
    /// Set off: the blast is scheduled or under way; further hits and chains are ignored.
    bool _IsBum = false;
    /// Lowest contact speed (units per second) that sets the bomb off; equal counts.
    float _triggerForce = 10;
    /// Explosion impulse (N·s) at the start of the blast, falling to 0 at its end.
    float _blowForce = 100;
    /// Final radius of the blast (world units); the last step reaches 5/6 of it.
    float _blowRadius = 15;
    /// Seconds over which the blast grows (0.1: six physics steps).
    float _blowTime = 0.1f;
    /// Game seconds waited before the blast; a contact-triggered bomb waits it twice.
    float _blowDelay = 0;
    float _radius = 0;  ///< current blast radius (working value)
    float _force = 0;   ///< current explosion impulse (working value)
    /// Blast effect; its first child is an extra effect hidden during the showcase.
    eng::Ref<eng::ParticleSystem> _blowParticles;
    eng::Ref<eng::SpriteRenderer> _Spriterenderer;  ///< of _BombChild, taken at start
    eng::Ref<eng::Collider> _collider;              ///< of _BombChild, taken at start
    eng::Ref<eng::Rigidbody> _rigi;                 ///< the bomb's own body, never pushed
    eng::Ref<eng::AudioSource> _audioSource;        ///< blast sound
    eng::Vec3 _pos;                                 ///< centre of every impulse of the blast
    eng::Ref<eng::Node> _BombChild;                 ///< the visible bomb body
    /// Decorations hidden at the blast (rockets, a fuse); entries may be empty.
    std::vector<eng::Ref<eng::Node>> _RocketChild;

    /// Schedules the blast after `blowTime` game seconds (for scene bindings).
    void Blow(float blowTime);
    /// Waits `blowTime` game seconds, then runs the blast.
    eng::Routine Blowwwww(float blowTime);

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  private:
    eng::Routine Blast();
    std::vector<eng::Collider*> overlap_;
};
