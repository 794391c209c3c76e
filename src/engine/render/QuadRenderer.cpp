/*
 * Draws one tinted rectangle, skipped when either size is not positive.
 */
#include "engine/render/QuadRenderer.h"

namespace eng {

bool QuadRenderer::LocalRect(Rect2& out) const {
    // Pivot 0.5 and size 2 span -1 to 1.
    out.min = {-pivot.x * size.x, -pivot.y * size.y};
    out.max = out.min + size;
    return size.x > 0 && size.y > 0;
}

void QuadRenderer::Draw(DrawContext& ctx, const DrawItem& item) {
    Rect2 r;
    if (!LocalRect(r)) return;
    ctx.Quad(item, {}, r.min, r.max, {0, 0}, {1, 1}, item.tint * color);
}

}  // namespace eng
