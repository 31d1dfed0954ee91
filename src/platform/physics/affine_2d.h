#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/math.h"

namespace pawline {

/// A 2D affine map p -> M p + t. Physics uses it to place a collider's local space inside its body's space:
/// the product of the positions, rotations and scales met on the way down the hierarchy.
struct Affine2D {
    float a = 1.0f, b = 0.0f;  ///< first row of M
    float c = 0.0f, d = 1.0f;  ///< second row of M
    Vec2 t;

    /// Scale, then rotate (radians, counter-clockwise), then translate: the order of GameObject transforms.
    static Affine2D trs(Vec2 translation, float rotation, Vec2 scale) {
        const float cs = std::cos(rotation);
        const float sn = std::sin(rotation);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, translation};
    }
    static Affine2D scaling(Vec2 s) { return {s.x, 0.0f, 0.0f, s.y, {}}; }
    static Affine2D translation(Vec2 offset) { return {1.0f, 0.0f, 0.0f, 1.0f, offset}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    /// This map applied after o.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, apply(o.t)};
    }
    float determinant() const { return a * d - b * c; }
    /// Nothing when the map flattens space (a zero scale).
    std::optional<Affine2D> inverse() const {
        const float det = determinant();
        if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return std::nullopt;
        const float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, {}};
        const Vec2 mt = r.apply(t);
        r.t = {-mt.x, -mt.y};
        return r;
    }
    /// How much a circle's radius grows: the longer of the two mapped unit axes.
    float maxAxisScale() const { return std::max(std::hypot(a, c), std::hypot(b, d)); }
    bool operator==(const Affine2D&) const = default;
};

}  // namespace pawline
