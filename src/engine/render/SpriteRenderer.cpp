/*
 * Works out a sprite's size and local rectangle in world units, then draws it as one tinted quad
 * with a texture picked by its longer side on screen.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec2 SpriteRenderer::Size() const {
    if (size.x > 0 && size.y > 0) return size;
    if (!sprite) return {0, 0};
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 128.0f;
    Vec2 n = sprite->NativeSize();
    // Only the width is set, so the height follows the picture's proportions: width 2 with a 200 x
    // 100 picture gives 2 x 1.
    if (size.x > 0) return {size.x, size.x * n.y / std::max(1.0f, n.x)};
    if (size.y > 0) return {size.y * n.x / std::max(1.0f, n.y), size.y};
    return n / ppu;
}

bool SpriteRenderer::LocalRect(Rect2& out) const {
    Vec2 s = Size();
    if (s.x <= 0 || s.y <= 0) return false;
    out.min = {-pivot.x * s.x, -pivot.y * s.y};
    out.max = out.min + s;
    return true;
}

void SpriteRenderer::Draw(DrawContext& ctx, const DrawItem& item) {
    if (!sprite) return;
    Rect2 r;
    if (!LocalRect(r)) return;
    Vec2 ps = ctx.PixelScale(item);
    Vec2 s = r.Size();
    float longSide = std::max(s.x * ps.x, s.y * ps.y);
    // Anything under half a pixel is skipped before a texture is requested.
    if (longSide < 0.5f) return;
    TextureId tex = ctx.backend.SpriteTexture(*sprite, int(std::ceil(longSide)));
    if (!tex) return;
    Vec2 uvMin{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
    Vec2 uvMax{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
    ctx.Quad(item, tex, r.min, r.max, uvMin, uvMax, item.tint * color);
}

}  // namespace eng
