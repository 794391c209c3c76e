// Bouncy: a pad that pushes what lands on it away from its centre, harder the farther from
// the centre the contact is (the push is not normalised: a hit at the very centre pushes
// nothing).
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class Bouncy : public eng::Component {
  public:
    float _BounceForce = 3000;  ///< push per unit of distance from the centre
    eng::ForceMode _ForceMode = eng::ForceMode::Force;
    int _BounceFrames = 5;  ///< push steps

    void OnCollisionEnter(const eng::Collision& collision) override;
};
