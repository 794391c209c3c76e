// Scales its node from `from` to `to` (pulses, pop-in entrances).
#pragma once

#include "engine/ui/Tweener.h"

namespace eng {

class TweenScale : public Tweener {
  public:
    Vec3 from{1, 1, 1};  ///< local scale
    Vec3 to{1, 1, 1};

  protected:
    void OnSample(float value, bool finished) override;
};

}  // namespace eng
