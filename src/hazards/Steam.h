// Steam: a vent whose trigger volume pushes every body inside it along VectorForce, starting
// one decaying push per collider and step, so a body that stays receives a steady stream.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class Steam : public eng::Component {
  public:
    float _SteamFoece = 3000;  ///< push strength
    eng::ForceMode _ForceMode = eng::ForceMode::Force;
    int _BounceFrames = 5;           ///< push steps
    eng::Vec3 VectorForce{0, 1, 0};  ///< world direction (not normalised)
    bool _isSlow = false;            ///< the showcase's freeze was asked for

    void OnTriggerStay(eng::Collider* other) override;
};
