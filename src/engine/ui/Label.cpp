/*
 * Measures and draws one block of text. Measuring works at a whole pixel size near the font size
 * and scales the result back to interface units; Shrink turns that into a factor for `maxWidth`,
 * which Size and Draw both apply. Draw then picks a texture size from the scale on screen and asks
 * the backend for a new texture only when an input differs from the last request. Measurement and
 * texture have separate caches, so a change of screen scale does not measure again.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Text.h"

namespace eng {

namespace {
// Pixel sizes above 24 step by about 6 %, so a pulsing label reuses a handful of textures.
int TextBucket(float px) {
    int p = std::max(1, int(std::lround(px)));
    if (p <= 24) return p;
    // Twelve steps per doubling, rounded up: 31 px gives log2 x 12 = 59.45, so step 60 and a 32 px
    // texture. The small subtraction keeps a size already on a step, such as 32, from slipping to
    // the next one through float error.
    float steps = std::ceil(std::log2(px) * 12.0f - 1e-3f);
    return int(std::lround(std::exp2(steps / 12.0f)));
}
}  // namespace

const Font* Label::UsedFont() const {
    if (font) return font.get();
    static FontRef bold = Font::Bold();
    return bold.get();
}

Vec2 Label::Measured() const {
    const Font* f = UsedFont();
    if (measuredFont_ == f && measuredSize_ == fontSize && measuredWrap_ == wrapWidth &&
        measuredText_ == text)
        return measured_;
    // The keys are stored before measuring, so a failed measurement is remembered as zero size
    // until an input changes.
    measuredFont_ = f;
    measuredSize_ = fontSize;
    measuredWrap_ = wrapWidth;
    measuredText_ = text;
    measured_ = {0, 0};
    int w = 0, h = 0;
    // A font size of 20.4 is measured at 20 px, then multiplied by 1.02.
    int px = std::max(1, int(std::lround(fontSize)));
    if (f && text::Measure(*f, px, text,
                           int(std::lround(wrapWidth * px / std::max(1.0f, fontSize))), w, h)) {
        float k = fontSize / float(px);
        measured_ = {float(w) * k, float(h) * k};
    }
    return measured_;
}

float Label::Shrink() const {
    if (maxWidth <= 0) return 1.0f;
    Vec2 m = Measured();
    // Text 250 wide with a `maxWidth` of 200 gives 0.8, applied to both axes.
    return m.x > maxWidth ? maxWidth / m.x : 1.0f;
}

Vec2 Label::Size() const {
    return Measured() * Shrink();
}

bool Label::LocalRect(Rect2& out) const {
    Vec2 s = Size();
    out.min = {-pivot.x * s.x, -pivot.y * s.y};
    out.max = out.min + s;
    return s.x > 0 && s.y > 0;
}

void Label::Draw(DrawContext& ctx, const DrawItem& item) {
    if (text.empty()) return;
    Color c = item.tint * color;
    if (c.a <= 0) return;
    const Font* f = UsedFont();
    if (!f) return;
    float size = fontSize * Shrink();
    float ps = ctx.PixelScale(item).y;
    if (size * ps < 1.0f) return;
    int px = TextBucket(size * ps);
    // Widths go from interface units to texture pixels: wrapping at 300 with size 30 and a 32 px
    // texture is 320.
    int wrap = wrapWidth > 0 ? int(std::lround(wrapWidth / size * float(px))) : 0;
    int outline =
        outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth / size * float(px)))) : 0;
    RenderBackend& b = ctx.backend;
    if (serial_ != b.Serial() || !b.IsValid(cached_.fill) || cachedPx_ != px ||
        cachedWrap_ != wrap || cachedOutline_ != outline || cachedAlign_ != alignment ||
        cachedFont_ != f || cachedText_ != text) {
        TextRequest req;
        req.font = f;
        req.pixelSize = px;
        req.text = text;
        req.wrapPixels = wrap;
        req.align = alignment;
        req.outlinePixels = outline;
        cached_ = b.Text(req);
        serial_ = b.Serial();
        cachedPx_ = px;
        cachedWrap_ = wrap;
        cachedOutline_ = outline;
        cachedAlign_ = alignment;
        cachedFont_ = f;
        cachedText_ = text;
        if (!cached_.fill) return;
    }
    // Local units per texture pixel. A small label is drawn one texture pixel per screen
    // pixel: its bucket is the rounded size, and stretching it by the last few per cent doubles
    // a column of every glyph here and there (a grey seam beside a stem).
    float k = size * ps <= 24.5f ? 1.0f / ps : size / float(px);
    Vec2 s{float(cached_.width) * k, float(cached_.height) * k};
    Vec2 min{-pivot.x * s.x, -pivot.y * s.y};
    if (cached_.outline && b.IsValid(cached_.outline)) {
        float o = float(cached_.outlinePixels) * k;
        Color oc = outlineColor;
        oc.a *= c.a;
        // The tint's alpha is already in `c.a`, so it is passed as 1 here; otherwise a fading
        // outline would fade twice.
        oc = oc * Color{item.tint.r, item.tint.g, item.tint.b, 1};
        ctx.Quad(item, cached_.outline, min - Vec2{o, o}, min + s + Vec2{o, o}, {0, 0}, {1, 1}, oc);
    }
    ctx.Quad(item, cached_.fill, min, min + s, {0, 0}, {1, 1}, c);
}

}  // namespace eng
