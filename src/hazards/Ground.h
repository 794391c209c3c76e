// Ground: the marker of every surface that counts as ground (floors, ramps, pistons) for the
// character's ground search and postures, wheel dust and arrows. It also carries the surface's
// impact-dust and vehicle speed-up settings.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Ground : public eng::Component {
  public:
    /// Name of the dust effect raised by impacts.
    std::string _particleName = "dust";
    /// Lowest impact value (contact speed plus body speed, units per second) that raises dust.
    float _minForceToParticle = 26;
    /// The surface speeds vehicles up while they touch it.
    bool _UseSpeedUp = false;
    /// Vehicle push arguments: force (newtons), steps and delay (seconds).
    float _force = 0;
    int frame = 0;
    float time = 0;
};
