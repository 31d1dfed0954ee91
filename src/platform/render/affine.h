#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace pawline {

class GameObject;

/// A 2D affine transform: p' = (a x + c y + tx, b x + d y + ty). Composes right to left, like matrices:
/// (A * B).apply(p) == A.apply(B.apply(p)).
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// A direction: the transform without its translation.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine operator*(const Affine& r) const {
        return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
                b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
    }

    constexpr float determinant() const { return a * d - b * c; }
    /// The inverse; a degenerate transform (zero scale) inverts to the identity.
    Affine inverse() const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return {};
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    /// The largest length an axis unit takes: how many target units one local unit can span.
    float maxScale() const { return std::fmax(std::hypot(a, b), std::hypot(c, d)); }

    static constexpr Affine translation(Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr Affine scaling(Vec2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    static Affine rotation(float radians) {
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }
    /// Translation, then rotation, then scale, as an object's local transform applies them.
    static Affine trs(Vec2 t, float radians, Vec2 s) {
        return translation(t) * rotation(radians) * scaling(s);
    }
};

/// The local-to-world transform of an object in 2D, exact through the whole hierarchy.
Affine objectMatrix(const GameObject& object);

}  // namespace pawline
