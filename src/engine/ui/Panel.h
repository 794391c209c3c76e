// A panel: a node of the interface whose subtree fades as one (alpha tweens on panels). Whether a
// panel shows is its node's active flag; the panel itself only carries the group alpha.
#pragma once

#include "engine/render/Graphic.h"

namespace eng {

class Panel : public DrawGroup {
  public:
    /// Multiplies the alpha of everything under the panel, 0..1.
    float alpha = 1;

    Color GroupTint() const override { return {1, 1, 1, mathf::Clamp01(alpha)}; }
};

}  // namespace eng
