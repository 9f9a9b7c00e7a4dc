/*
 * Supplies the arithmetic that game objects are placed, moved and tinted with, working on small
 * types passed and returned by value. The Mathf scalars hold the edge-case rules, and the vector
 * and colour types build on them: their Lerp functions clamp t through Clamp01. Vec2 and Vec3
 * convert into each other implicitly, so positions pass freely between 2D code and the matrices,
 * which take Vec3. No function keeps state between calls, so call order does not matter.
 */
#pragma once
// Small value types for 2D games in a 3D-shaped world: vectors, colours, affine matrices,
// and the scalar helpers game code expects (clamp, lerp, move-towards, rounding).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
// A NaN fails both comparisons and comes back unchanged. If lo > hi, the lower bound is tested
// first, so it wins for values below it.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// With t outside [0, 1] this extrapolates: a = 10, b = 20, t = 1.5 gives 25.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Inverse of Lerp: where v lies between a and b, clamped to [0, 1].
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they yield 0. Reversed ends work: a = 10, b = 0, v = 4
    // gives -6 / -10 = 0.6.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
/// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself, not a sum, makes the final step land exactly and stops overshoot. A
    // negative maxDelta never passes this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
/// 1 for v >= 0, -1 otherwise.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance is relative for magnitudes above 1 and a flat 1e-6 below that. Around 1000 it
    // is about 0.001, while near zero the floor keeps it from shrinking to nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
/// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    // Floor, unlike truncation, wraps negatives upwards: t = -30 with length 360 gives -30 + 360 =
    // 330. The clamp absorbs rounding error at the ends. A length of zero gives NaN.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of the doubled period back down: with length 5, t = 7 gives 5 - |7 -
    // 5| = 3.
    return length - std::fabs(t - length);
}
/// Rounds to the nearest integer, ties to even.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline float Round(float v) { return std::nearbyint(v); }
// Floor before the cast matters for negatives: -0.5 gives -1, where a bare cast gives 0. The
// result must fit in an int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
/// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Going from 350 to 10 wraps -340 to 20; going from 10 to 350 gives 340, which becomes -20.
    // Exactly half a turn stays +180.
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, with no tolerance, so computed positions that differ by
    // rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths as long as the other side is
    // squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero stays zero.
    Vec2 normalized() const {
        float m = magnitude();
        // The cutoff avoids dividing by zero and blowing rounding noise up into a full-length
        // direction, so very short vectors also become zero.
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
        Vec2 d = target - cur;
        float m = d.magnitude();
        // d / m is the unit direction: from (0, 0) to (3, 4) with maxDelta 1, m is 5 and the
        // result is (0.6, 0.8). The zero test matters when maxDelta is negative, where the first
        // test fails even at the target.
        return (m <= maxDelta || m == 0.0f) ? target : cur + d / m * maxDelta;
    }
    /// Angle in degrees between two vectors, 0..180.
    static float Angle(Vec2 a, Vec2 b) {
        float den = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // A zero-length vector has no direction, so the angle is reported as 0 instead of dividing
        // by zero.
        if (den < 1e-15f) return 0.0f;
        // Rounding can push the ratio for parallel vectors just past 1, where acos returns NaN,
        // hence the clamp.
        return std::acos(Mathf::Clamp(Dot(a, b) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 left() { return {-1, 0}; }
    static constexpr Vec2 right() { return {1, 0}; }
};
// The member operator covers only vector * scalar; this adds the scalar-first order.
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    /// A 2D vector widens with z = 0, as game code expects.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT(google-explicit-constructor)
    // Narrowing drops z silently. In mixed sums the left operand decides: Vec2 + Vec3 gives a Vec2
    // without z, while Vec3 + Vec2 keeps z.
    constexpr operator Vec2() const { return {x, y}; }  // NOLINT(google-explicit-constructor)
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    // Depth counts here, so two objects at the same x and y but different z are apart. Convert to
    // Vec2 first for a flat distance.
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
        Vec3 d = target - cur;
        float m = d.magnitude();
        // Same rules as the Vec2 version, with z included in the distance travelled.
        return (m <= maxDelta || m == 0.0f) ? target : cur + d / m * maxDelta;
    }
    // Multiplies component by component; it is not a dot or cross product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

/// Linear RGBA colour with components in [0, 1].
struct Color {
    // A default colour is opaque white, which leaves the other operand unchanged when multiplied.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB and an alpha in [0, 1].
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        // Each shift brings one byte to the bottom: 0xFF8000 gives r = 1, g = 128 / 255, about
        // 0.502, and b = 0. Bits above the low 24 are ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha};
    }
    constexpr bool operator==(const Color&) const = default;
    // Tints by multiplying each channel, alpha included. The result is not clamped.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Transparent black, so a Lerp from it to another colour brightens the channels as well as
    // raising alpha.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

/// Column-major 4x4 matrix used for affine transforms (m[col * 4 + row]).
struct Mat4 {
    // The initialiser is the identity, which Identity() relies on. Translation sits in column 3,
    // at m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    /// Translation, then Euler rotation in degrees (applied z, then x, then y), then scale.
    static Mat4 TRS(Vec3 t, Vec3 eulerDeg, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    // Applies translation as if p had w = 1. The bottom row is not read and there is no
    // perspective divide, so the matrix must be affine.
    Vec3 MultiplyPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // Leaves out column 3, so directions and offsets are rotated and scaled but not shifted.
    Vec3 MultiplyVector(Vec3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }
    /// Inverse of an affine matrix; a singular one (a zero scale) yields the identity.
    Mat4 InverseAffine() const;
};

}  // namespace engine
