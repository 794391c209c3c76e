// Turns its node's local rotation between two sets of Euler angles (degrees), e.g. a lever swing.
#pragma once

#include "engine/ui/Tweener.h"

namespace eng {

class TweenRotation : public Tweener {
  public:
    Vec3 from;  ///< Euler angles, degrees
    Vec3 to;

  protected:
    void OnSample(float value, bool finished) override;
};

}  // namespace eng
