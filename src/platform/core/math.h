/*
 * Plain float value types for 2D and 3D vectors and colours, with the arithmetic, rotation and
 * blending used on them. Apart from the compound assignments, operations leave their operands
 * alone and return a new value.
 */
#pragma once

#include <cmath>

namespace pawline {

/// A 2D vector in world units (or pixels, where a function says so).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero; there is no check here.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing against a squared radius.
    constexpr float lengthSquared() const { return x * x + y * y; }
};

inline float distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise of a: (1, 0) and (0, 1) give 1, swapped they give -1.
constexpr float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Rotates v by angle radians, counter-clockwise.
inline Vec2 rotate(Vec2 v, float angle) {
    // For example, (1, 0) turned by pi / 2 becomes (0, 1), up to rounding.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

/// A 3D point; z orders drawing and matches the camera's depth, x and y are the 2D world.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

/// A colour with components from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
};

constexpr float pi = 3.14159265358979f;

// t is not clamped, so values outside 0 to 1 extrapolate: from 2 to 6 with t = 1.5 gives 8.
template <class T>
constexpr T lerp(T a, T b, float t) {
    return a + (b - a) * t;
}

// Color has no arithmetic operators for the template to use, so it needs this overload.
inline Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A NaN fails both comparisons and comes back unchanged.
constexpr float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace pawline
