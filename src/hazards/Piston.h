// Piston: a ground that comes back at its authored size every time it is shown; its stroke is
// the scene's animation.
#pragma once

#include "engine/core/Math.h"
#include "hazards/Ground.h"

class Piston : public Ground {
  public:
    eng::Vec3 localScaleFirt{1, 1, 1};  ///< local scale at creation
    float Time = 0.4f;                  ///< stroke time (seconds), for the animation's author
    float delay = 0.25f;                ///< pause between strokes (seconds), likewise
    eng::Vec3 Position;                 ///< kept for the animation's author; nothing reads it

    void Awake() override;
    void OnEnable() override;
};
