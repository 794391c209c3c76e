// A flat-coloured quad: the backdrop's scattered shapes (perspective layers 30 and 31) and plain
// coloured areas in the world.
#pragma once

#include "engine/render/Graphic.h"

namespace eng {

/// A flat-coloured quad: the backdrop's scattered shapes and plain panels in the world.
class QuadRenderer : public Graphic {
  public:
    Vec2 size{1, 1};  ///< world units
    Vec2 pivot{0.5f, 0.5f};

    void Draw(DrawContext& ctx, const DrawItem& item) override;
    bool LocalRect(Rect2& out) const override;
};

}  // namespace eng
