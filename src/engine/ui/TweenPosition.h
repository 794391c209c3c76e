// Moves its node's local position from `from` to `to`.
#pragma once

#include "engine/ui/Tweener.h"

namespace eng {

class TweenPosition : public Tweener {
  public:
    Vec3 from;  ///< local position (interface units on the interface, world units elsewhere)
    Vec3 to;

  protected:
    void OnSample(float value, bool finished) override;
};

}  // namespace eng
