// SoundHit: a RandomAudio that sounds by itself when a body part of the character strikes its
// object, louder the harder the hit.
#pragma once

#include "ragdoll/RandomAudio.h"

class SoundHit : public RandomAudio {
  public:
    /// Lowest contact speed that sounds (units per second).
    float _minForceToSound = 10;
    /// Contact speed that plays at volume scale 1; faster hits play louder.
    float _maxForceToSound = 30;

    void OnCollisionEnter(const eng::Collision& collision) override;
};
