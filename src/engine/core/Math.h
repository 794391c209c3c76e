// Small value types shared by every module: vectors, quaternions, colours and the scalar helpers
// the game rules use. Plain structs, no hidden normalisation; compares are exact (no epsilon).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Multiplying by kDeg2Rad or kRad2Deg is the unit change between the degrees this API takes and
// the radians std::sin, std::cos and std::atan2 work in.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector no longer than 1e-12 comes back as zero instead of being divided by almost nothing,
    // so callers must not assume the result has length 1.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts silently where a Vec3 is expected and lands on z = 0; going
    // back takes xy(), which drops z.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr float Dot(const Vec3& a, const Vec3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters: swapping a and b flips the sign. Cross(Right(), Up()) is (0, 0, 1), which is
    // Forward().
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    // t is not clamped here, unlike in mathf::Lerp: on an axis going from 0 to 10, t = 1.5 gives
    // 15.
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

/// Unit quaternion (x, y, z, w). Euler angles are degrees, applied z, then x, then y
/// (the order a side-view game edits them in: z is the only angle that usually changes).
struct Quat {
    // The default is the identity rotation, which needs w = 1; four zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static Quat AngleAxis(float degrees, const Vec3& axis);
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
    /// Rotation about z only: the common case in a side-view world.
    static Quat FromZ(float degrees) {
        // The quaternion holds the sine and cosine of half the angle: 90 degrees gives z = w =
        // 0.7071. The same rotation has two forms, q and -q, so FromZ(360) has w = -1 and compares
        // unequal to Identity().
        float h = degrees * kDeg2Rad * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    Vec3 EulerAngles() const;  ///< degrees in 0..360, inverse of Euler()
    /// Signed z angle in degrees (-180..180] of a rotation that is about z only.
    float ZAngle() const { return 2.0f * std::atan2(z, w) * kRad2Deg; }
    // Negating the vector part gives the inverse only at unit length; there is no division by the
    // squared length to make up for anything else.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    // The right-hand rotation applies first: (a * b) * v turns v by b, then by a. Swapping the
    // operands generally gives a different rotation.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
    // FromZ(90) on (1, 0, 0): t = (0, 1.414, 0), t * w adds (0, 1, 0), Cross(q, t) adds (-1, 0,
    // 0), and the sum is (0, 1, 0).
    Vec3 operator*(const Vec3& v) const {
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    static Quat Identity() { return {}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(const Color& p, const Color& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    /// "#rrggbb" or "#rrggbbaa"; returns false and leaves out untouched on bad text.
    static bool FromHex(const char* text, Color& out);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace mathf {
// NaN fails both tests and comes back unchanged, so clamping does not filter it out.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Equal ends return 0 rather than dividing by zero. Descending ranges work too: a = 10, b = 0, v =
// 2.5 gives -7.5 / -10 = 0.75.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
/// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), like banker's rounding.
inline int RoundToInt(float v) {
    // nearbyint follows the current rounding mode, and ties go to even under the default one. The
    // rounded value must fit in an int, since the conversion is undefined otherwise.
    return int(std::nearbyint(v));
}
inline float Round(float v) {
    return std::nearbyint(v);
}
/// Wraps an angle in degrees into (-180, 180].
inline float DeltaAngle(float from, float to) {
    // fmod keeps the sign of its input, so d lies strictly between -360 and 360 and one correction
    // is enough. From 350 to 10: d = -340, then +360 gives 20. Exactly -180 becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning target itself lands on it exactly, with no overshoot or jitter around it: steps of
    // 3 from 0 to 10 go 3, 6, 9, 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
}  // namespace mathf

}  // namespace eng
