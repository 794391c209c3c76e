// ParticleElement: one named impact effect (its node's name) wrapping a particle system that
// never plays by itself. Each Emit moves the system to the impact and throws one burst whose
// count, lifetime, speed and size scale with the impact's strength.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

class ParticleElement : public eng::Component {
  public:
    eng::Ref<eng::ParticleSystem> _particle;  ///< the effect's system, on this node
    eng::Ref<eng::Node> _transform;           ///< this node
    /// Start lifetime (seconds), speed (units per second) and size (units) as authored; ranges
    /// because the particle system draws each particle's value from one.
    eng::FloatRange _origLifeTime;
    eng::FloatRange _origSpeed;
    eng::FloatRange _origSize;
    int _count = 0;                            ///< particles of the last burst
    eng::FloatRange _lifeTime, _speed, _size;  ///< values of the last burst
    int _emissionCount = 10;                   ///< particles of a burst at strength 1
    float _maxStrength = 5;                    ///< strength is clamped to 0.._maxStrength
    bool _affectCount = true;
    bool _affectLifeTime = true;
    bool _affectSpeed = true;
    bool _affectSize = true;

    int EmissionCount() const { return _emissionCount; }

    /// One burst at a world point; `angle` is the z rotation in degrees, `strength` scales it.
    void Emit(const eng::Vec3& position, float angle, float strength);
    /// Stops emitting; live particles finish their lives.
    void StopEffect();

    void Awake() override;
};
