#pragma once

#include "platform/core/math.h"

namespace pawline {

/// How a shape is filled: one colour, a linear gradient between two points, or a radial gradient from a
/// centre. Points are in the shape's own coordinates (those passed to the Painter).
struct Paint {
    enum class Kind { solid, linear, radial };

    Kind kind = Kind::solid;
    Color from;
    Color to;
    Vec2 start;           ///< linear: where `from` is; radial: the centre
    Vec2 end;             ///< linear: where `to` is
    float radius = 1.0f;  ///< radial: where `to` is reached

    Paint() = default;
    Paint(Color c) : from(c), to(c) {}  // NOLINT: a colour is the simplest paint

    static Paint linear(Vec2 start, Color from, Vec2 end, Color to) {
        Paint p(from);
        p.kind = Kind::linear;
        p.to = to;
        p.start = start;
        p.end = end;
        return p;
    }
    static Paint radial(Vec2 centre, float radius, Color inner, Color outer) {
        Paint p(inner);
        p.kind = Kind::radial;
        p.to = outer;
        p.start = centre;
        p.radius = radius;
        return p;
    }

    Color at(Vec2 point) const {
        switch (kind) {
            case Kind::solid:
                return from;
            case Kind::linear: {
                const Vec2 axis = end - start;
                const float len2 = axis.lengthSquared();
                const float t = len2 > 0.0f ? dot(point - start, axis) / len2 : 0.0f;
                return lerp(from, to, clamp01(t));
            }
            case Kind::radial: {
                const float t = radius > 0.0f ? (point - start).length() / radius : 0.0f;
                return lerp(from, to, clamp01(t));
            }
        }
        return from;
    }
};

/// Colour helpers for the art: a shade darker or lighter, and a colour from 0..255 components.
inline Color shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}
inline Color lighten(Color c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}
inline Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
constexpr Color rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}
inline Color multiply(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

}  // namespace pawline
