// A sprite in the world: an SVG (or PNG) picture on a quad, tinted, flipped and sorted, drawn at
// the resolution the screen needs. Size comes from `size` in world units, or from the picture's
// native pixels over pixelsPerUnit.
#pragma once

#include "engine/render/Assets.h"
#include "engine/render/Graphic.h"

namespace eng {

class SpriteRenderer : public Graphic {
  public:
    SpriteRef sprite;
    bool flipX = false;
    bool flipY = false;
    /// Width and height in world units; zero uses the native size over pixelsPerUnit.
    Vec2 size{0, 0};
    /// Native picture pixels per world unit when `size` is zero (the art uses 128).
    float pixelsPerUnit = 128;
    /// The point of the quad at the node's origin, 0..1 of its size ([0.5, 0.5] = centre).
    Vec2 pivot{0.5f, 0.5f};

    /// The drawn size in world (local) units.
    Vec2 Size() const;
    void Draw(DrawContext& ctx, const DrawItem& item) override;
    bool LocalRect(Rect2& out) const override;
};

}  // namespace eng
