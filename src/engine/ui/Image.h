// Picture widget of the interface: a sprite (or a flat colour) in a rectangle of interface units,
// optionally nine-sliced for rounded panels and buttons of any size, and optionally filled
// (horizontal, vertical, radial) for gauges, progress bars and timers.
#pragma once

#include <iterator>

#include "engine/render/Assets.h"
#include "engine/render/Graphic.h"

namespace eng {

class Image : public Graphic {
  public:
    enum class FillMethod : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

    Image() { raycastTarget = true; }

    /// The picture; none draws the rectangle in flat colour.
    SpriteRef sprite;
    /// Width and height in interface units.
    Vec2 size{100, 100};
    /// The point of the rectangle at the node's origin, 0..1 ([0.5, 0.5] = centre).
    Vec2 pivot{0.5f, 0.5f};
    FillMethod fillMethod = FillMethod::None;
    /// Shown share of the picture, 0..1.
    float fillAmount = 1;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial: 0 top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    /// Radial fills grow clockwise (false: counter-clockwise).
    bool fillClockwise = true;
    /// Nine-slice border in the picture's native pixels: corners keep their size while the
    /// middle stretches (0: the whole picture stretches). A sliced picture with a horizontal or
    /// vertical fill shrinks its rectangle instead of cutting it, so rounded ends stay round.
    float sliceBorder = 0;

    /// Sets `size` to the picture's native pixel size (one interface unit per pixel).
    void SetNativeSize();

    void Draw(DrawContext& ctx, const DrawItem& item) override;
    bool LocalRect(Rect2& out) const override;

  private:
    void DrawSliced(DrawContext& ctx, const DrawItem& item, TextureId tex, const Rect2& r,
                    Vec2 pixelScale, const Color& c);
    void DrawRadial(DrawContext& ctx, const DrawItem& item, TextureId tex, const Rect2& r,
                    const Color& c);
};

inline constexpr const char* kFillMethodNames[] = {"none", "horizontal", "vertical", "radial360"};
template <>
struct FieldCodec<Image::FillMethod>
    : NamedEnumCodec<Image::FillMethod, kFillMethodNames, std::size(kFillMethodNames)> {};

}  // namespace eng
