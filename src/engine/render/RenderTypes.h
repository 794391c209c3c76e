// Small value types of the render layer: affine transforms for the scene walk, pixel rectangles,
// layer masks for cameras, vertices and texture handles shared by every render backend.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace eng {

/// Local-to-world transform: three basis columns (scaled axes) and a translation.
struct Affine3 {
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t{};

    Vec3 operator*(const Vec3& p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    Vec3 Direction(const Vec3& d) const { return c0 * d.x + c1 * d.y + c2 * d.z; }
    Affine3 operator*(const Affine3& o) const {
        return {Direction(o.c0), Direction(o.c1), Direction(o.c2), (*this) * o.t};
    }
    /// Translation, then rotation, then scale (the order nodes apply them).
    static Affine3 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
        return {r * Vec3{s.x, 0, 0}, r * Vec3{0, s.y, 0}, r * Vec3{0, 0, s.z}, t};
    }
    /// Inverse of the transform; a degenerate one inverts to identity.
    Affine3 Inverse() const;
};

/// Integer pixel rectangle, top-left origin.
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const RectI&) const = default;
};

/// Axis-aligned rectangle in world (or interface) units.
struct Rect2 {
    Vec2 min, max;
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
};

/// Which of the 32 layers a camera draws. In templates: an integer bit mask (-1 = all) or an
/// array of layer numbers ([0, 8, 9]).
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;
    bool Has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m{0};
        for (int l : layers) m.bits |= 1u << l;
        return m;
    }
};

template <>
struct FieldCodec<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, LoadContext&, std::string& err);
    static void Copy(const LayerMask& s, LayerMask& d, CloneContext&) { d = s; }
};

/// Enums in templates: their integer value or their name ("center"). Names are listed in value
/// order starting at 0.
bool ReadNamedEnum(const Json& j, int& out, std::span<const char* const> names, std::string& err);

template <typename T, const char* const* Names, size_t Count>
struct NamedEnumCodec {
    static bool Read(const Json& j, T& out, LoadContext&, std::string& err) {
        int v = 0;
        if (!ReadNamedEnum(j, v, std::span<const char* const>(Names, Count), err)) return false;
        out = T(v);
        return true;
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

/// One corner of a submitted triangle: screen pixels, colour (0..255), texture coordinates.
/// Same layout as SDL_Vertex, so the SDL backend passes it through without copying.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

/// A texture owned by a render backend. Index 0 is "none"; a released texture's handle stops
/// being valid (the generation no longer matches).
struct TextureId {
    uint32_t index = 0;
    uint32_t gen = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const TextureId&) const = default;
};

/// Colour to 0..255 bytes, clamped.
inline uint8_t ColorByte(float v) {
    return uint8_t(mathf::Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
inline Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace eng
