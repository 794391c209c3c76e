/*
 * Draws a sprite or a flat colour in a rectangle, whole, sliced or partly filled. Draw takes the
 * rectangle from LocalRect, asks for a texture to suit the size on screen, then emits a plain quad
 * or hands over to DrawSliced or DrawRadial. Both helpers build their own vertices in local units
 * with y up, and flip v because the texture runs downwards.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Image::SetNativeSize() {
    if (sprite) size = sprite->NativeSize();
}

// Writes the rectangle even when it returns false, which means a side is zero or negative and
// there is nothing to draw or hit. A width of 100 with pivot 0.5 spans -50 to 50. The fill plays
// no part, so a nearly empty bar still takes the pointer over its full area.
bool Image::LocalRect(Rect2& out) const {
    out.min = {-pivot.x * size.x, -pivot.y * size.y};
    out.max = out.min + size;
    return size.x > 0 && size.y > 0;
}

void Image::Draw(DrawContext& ctx, const DrawItem& item) {
    Rect2 r;
    if (!LocalRect(r)) return;
    Color c = item.tint * color;
    if (c.a <= 0) return;
    float fill = mathf::Clamp01(fillAmount);
    if (fillMethod != FillMethod::None && fill <= 0) return;

    Vec2 ps = ctx.PixelScale(item);
    TextureId tex;
    if (sprite) {
        // Sliced pictures keep native-size corners, so rasterise at native size on screen.
        Vec2 n = sprite->NativeSize();
        // An unsliced 200 by 100 rectangle at pixel scale 2 asks for a longer side of 400.
        Vec2 s = r.Size();
        float longSide =
            sliceBorder > 0 ? std::max(n.x * ps.x, n.y * ps.y) : std::max(s.x * ps.x, s.y * ps.y);
        if (longSide < 0.5f) return;
        tex = ctx.backend.SpriteTexture(*sprite, int(std::ceil(longSide)));
        if (!tex) return;
    }
    // A radial fill goes on to the fan below even with a border set, so there the whole picture
    // stretches.
    if (sliceBorder > 0 && sprite && fillMethod != FillMethod::Radial360) {
        // A sliced bar fills by shrinking: its rounded end travels with the fill.
        Rect2 f = r;
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.Size().x * fill;
            if (fillOrigin == 1)
                f.min.x = r.max.x - w;
            else
                f.max.x = r.min.x + w;
        } else if (fillMethod == FillMethod::Vertical) {
            float h = r.Size().y * fill;
            if (fillOrigin == 1)
                f.min.y = r.max.y - h;
            else
                f.max.y = r.min.y + h;
        }
        DrawSliced(ctx, item, tex, f, ps, c);
        return;
    }
    switch (fillMethod) {
        case FillMethod::None:
            ctx.Quad(item, tex, r.min, r.max, {0, 0}, {1, 1}, c);
            break;
        // Position and u are cut by the same share, so the picture is cropped, not squeezed: width
        // 200 at fill 0.25 from the right covers the last 50 units with u from 0.75 to 1.
        case FillMethod::Horizontal: {
            float w = r.Size().x * fill;
            if (fillOrigin == 1)
                ctx.Quad(item, tex, {r.max.x - w, r.min.y}, r.max, {1 - fill, 0}, {1, 1}, c);
            else
                ctx.Quad(item, tex, r.min, {r.min.x + w, r.max.y}, {0, 0}, {fill, 1}, c);
            break;
        }
        // v is 1 at the bottom edge, so a fill of 0.25 from the bottom shows v from 0.75 to 1.
        case FillMethod::Vertical: {
            float h = r.Size().y * fill;
            if (fillOrigin == 1)
                ctx.Quad(item, tex, {r.min.x, r.max.y - h}, r.max, {0, 0}, {1, fill}, c);
            else
                ctx.Quad(item, tex, r.min, {r.max.x, r.min.y + h}, {0, 1 - fill}, {1, 1}, c);
            break;
        }
        case FillMethod::Radial360:
            if (fill >= 1)
                ctx.Quad(item, tex, r.min, r.max, {0, 0}, {1, 1}, c);
            else
                DrawRadial(ctx, item, tex, r, c);
            break;
    }
}

// Lays a 4 by 4 grid of vertices whose outer strips are as wide as the border, and draws the nine
// cells between them in one call. The rectangle comes in already shrunk for the fill. A sprite
// must be set, as its native size turns the border into texture shares.
void Image::DrawSliced(DrawContext& ctx, const DrawItem& item, TextureId tex, const Rect2& r, Vec2,
                       const Color& c) {
    Vec2 n = sprite->NativeSize();
    Vec2 s = r.Size();
    // Corners never overlap: a rectangle smaller than two borders squeezes them, whole, into
    // the room there is (a short bar keeps round, slightly flattened ends).
    float bx = std::min(sliceBorder, s.x * 0.5f), by = std::min(sliceBorder, s.y * 0.5f);
    // A border of 20 on a picture 80 wide gives 0.25. The cap of 0.5 keeps opposite borders from
    // crossing in the texture.
    float bu = std::min(0.5f, sliceBorder / std::max(1.0f, n.x));
    float bv = std::min(0.5f, sliceBorder / std::max(1.0f, n.y));
    const float xs[4] = {r.min.x, r.min.x + bx, r.max.x - bx, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + by, r.max.y - by, r.max.y};  // bottom to top
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {1, 1 - bv, bv, 0};  // texture v runs top to bottom
    Vec2 local[16], uv[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            local[j * 4 + i] = {xs[i], ys[j]};
            uv[j * 4 + i] = {us[i], vs[j]};
        }
    // Nine cells of two triangles take 9 * 6 = 54 indices.
    int idx[54];
    int k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // a is the cell's lower left vertex, b2 the one to its right, d and e those above
            // them; the two triangles share the diagonal from a to e.
            int a = j * 4 + i, b2 = a + 1, d = a + 4, e = d + 1;
            for (int v : {a, b2, e, a, e, d}) idx[k++] = v;
        }
    ctx.Triangles(item, tex, local, uv, 16, idx, k, c);
}

// Walks the edge of the unit square from the start angle through the sweep, negative when
// clockwise, and joins the points to the centre as a fan.
void Image::DrawRadial(DrawContext& ctx, const DrawItem& item, TextureId tex, const Rect2& r,
                       const Color& c) {
    // Fan from the centre in the unit square; angles in degrees, 0 = right, counter-clockwise.
    static const float kStart[4] = {90, 0, 270, 180};
    float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360.0f * mathf::Clamp01(fillAmount) * (fillClockwise ? -1.0f : 1.0f);
    float a1 = a0 + sweep;
    // Scales the direction until its larger component is 0.5, which lands on the square's edge: 45
    // degrees gives (1, 1). That component is at least about 0.7, so the division is well defined.
    auto onSquare = [](float deg) {
        float a = deg * kDeg2Rad;
        float cx = std::cos(a), cy = std::sin(a);
        float k = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
        return Vec2{0.5f + cx * k, 0.5f + cy * k};
    };
    Vec2 pts[8];
    int n = 0;
    pts[n++] = onSquare(a0);
    // The square's corners sit at 45 + 90k degrees; add each one the sweep passes.
    float step = sweep < 0 ? -90.0f : 90.0f;
    // Finds the first corner in the direction of the sweep. Clockwise from 90 at half fill, it
    // starts at 45 and a1 is -90, so corners 45 and -45 are added and the rim has four points.
    float corner = sweep < 0 ? std::floor((a0 - 45.0f) / 90.0f) * 90.0f + 45.0f
                             : std::ceil((a0 - 45.0f) / 90.0f) * 90.0f + 45.0f;
    if (corner == a0) corner += step;
    while ((sweep < 0 ? corner > a1 : corner < a1) && n < 6) {
        pts[n++] = onSquare(corner);
        corner += step;
    }
    pts[n++] = onSquare(a1);
    Vec2 local[9], uv[9];
    Vec2 size = r.Size();
    // Stretches the unit square onto the rectangle, so the 45 degree point is the rectangle's own
    // corner whatever its proportions.
    auto put = [&](int i, Vec2 q) {
        local[i] = {r.min.x + q.x * size.x, r.min.y + q.y * size.y};
        uv[i] = {q.x, 1 - q.y};
    };
    put(0, {0.5f, 0.5f});
    for (int i = 0; i < n; ++i) put(i + 1, pts[i]);
    int idx[24];
    int k = 0;
    for (int i = 1; i < n; ++i) {
        idx[k++] = 0;
        idx[k++] = i;
        idx[k++] = i + 1;
    }
    ctx.Triangles(item, tex, local, uv, n + 1, idx, k, c);
}

}  // namespace eng
