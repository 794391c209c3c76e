/*
 * Wraps a particle system as a burst effect: Awake saves its authored start values, and Emit
 * scales them by strength and writes them back before throwing the burst.
 */
#include "hazards/ParticleElement.h"

#include "engine/core/Node.h"

void ParticleElement::Awake() {
    _transform = node();
    _particle = GetComponent<eng::ParticleSystem>();
    if (!_particle) return;
    // Bursts only: the system must not start on its own.
    _particle->playOnAwake = false;
    _origLifeTime = _particle->startLifetime;
    _origSpeed = _particle->startSpeed;
    _origSize = _particle->startSize;
}

void ParticleElement::Emit(const eng::Vec3& position, float angle, float strength) {
    if (!_particle || !_transform) return;
    _transform->SetPosition(position);
    eng::Vec3 e = _transform->EulerAngles();
    _transform->SetEulerAngles({e.x, e.y, angle});

    int count = _emissionCount;
    // Each burst starts from the saved values; scaling the system's current ones would compound
    // from one burst to the next.
    eng::FloatRange lifeTime = _origLifeTime, speed = _origSpeed, size = _origSize;
    strength = eng::mathf::Clamp(strength, 0.0f, _maxStrength);
    // With _emissionCount 10 and _maxStrength 5, strength 8 is clamped to 5 and gives 50
    // particles, while 0.04 gives 0.4, rounded to none.
    if (_affectCount) count = eng::mathf::RoundToInt(strength * float(count));
    if (_affectLifeTime) lifeTime = lifeTime.Scaled(strength);
    if (_affectSpeed) speed = speed.Scaled(strength);
    if (_affectSize) size = size.Scaled(strength);

    _count = count;
    _lifeTime = lifeTime;
    _speed = speed;
    _size = size;
    _particle->startLifetime = lifeTime;
    _particle->startSpeed = speed;
    _particle->startSize = size;
    _particle->Emit(count);
}

void ParticleElement::StopEffect() {
    if (_particle) _particle->Stop();
}
