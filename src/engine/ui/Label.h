// Text of the interface: UTF-8 (English, Spanish and Russian glyphs through DejaVu Sans), a size
// in interface units, colour, alignment, wrapping, "\n" line breaks, an optional dark outline,
// and shrink-to-fit for boxes that must hold the longest language. The rendered texture is kept
// until the text, size, font, wrapping or outline changes; colour and alpha changes are free.
#pragma once

#include <iterator>
#include <string>

#include "engine/render/Assets.h"
#include "engine/render/Graphic.h"

namespace eng {

class Label : public Graphic {
  public:
    std::string text;
    /// None uses the display typeface, DejaVu Sans Bold.
    FontRef font;
    /// Text size in interface units (the font's pixel size at 1:1).
    float fontSize = 34;
    TextAlign alignment = TextAlign::Center;
    /// Lines wrap at this width, interface units; 0 breaks only at "\n".
    float wrapWidth = 0;
    /// The text shrinks until its widest line fits this width, interface units (0: never).
    float maxWidth = 0;
    /// The point of the text block at the node's origin, 0..1 ([0.5, 0.5] = centre).
    Vec2 pivot{0.5f, 0.5f};
    /// Outline thickness in interface units (0: none) and its colour.
    float outlineWidth = 0;
    Color outlineColor{0.11f, 0.12f, 0.16f, 1};

    /// Size of the text block in interface units, shrinking included.
    Vec2 Size() const;

    void Draw(DrawContext& ctx, const DrawItem& item) override;
    bool LocalRect(Rect2& out) const override;

  private:
    const Font* UsedFont() const;
    /// Text block size at 1:1 before shrinking.
    Vec2 Measured() const;
    float Shrink() const;

    // Measurement cache.
    mutable std::string measuredText_;
    mutable float measuredSize_ = -1, measuredWrap_ = -1;
    mutable const Font* measuredFont_ = nullptr;
    mutable Vec2 measured_;
    // Texture cache.
    uint32_t serial_ = 0;
    std::string cachedText_;
    const Font* cachedFont_ = nullptr;
    int cachedPx_ = 0, cachedWrap_ = 0, cachedOutline_ = 0;
    TextAlign cachedAlign_ = TextAlign::Left;
    TextTexture cached_;
};

inline constexpr const char* kTextAlignNames[] = {"left", "center", "right"};
template <>
struct FieldCodec<TextAlign>
    : NamedEnumCodec<TextAlign, kTextAlignNames, std::size(kTextAlignNames)> {};

}  // namespace eng
