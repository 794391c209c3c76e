// Ground: the marker of every surface that counts as ground (floors, ramps, pistons) for the
// character's ground search and postures, wheel dust and arrows. Hard impacts on it raise
// dust, and a speed-up ground pushes intact vehicles that touch it during a run.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Ground : public eng::Component {
  public:
    /// Name of the dust effect raised by impacts.
    std::string _particleName = "dust";
    /// Lowest impact value (contact speed plus body speed, units per second, truncated) that
    /// raises dust; equal raises it.
    float _minForceToParticle = 26;
    /// The surface speeds vehicles up while they touch it.
    bool _UseSpeedUp = false;
    /// Vehicle push arguments: force (newtons), steps and delay (seconds).
    float _force = 0;
    int frame = 0;
    float time = 0;

    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionStay(const eng::Collision& collision) override;
};
