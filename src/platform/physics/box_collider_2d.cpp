/*
 * Turns a size and an offset into one four-cornered polygon in body coordinates, and marks the
 * shape as changed only when the size really differs.
 */
#include "platform/physics/box_collider_2d.h"

#include <array>
#include <cmath>

#include "platform/physics/box2d_validation.h"
#include "platform/physics/collider_shapes.h"

namespace pawline {

void BoxCollider2D::fields(FieldVisitor& v) {
    Collider::fields(v);
    // The visitor may write size_, so the old value is kept for comparison.
    const Vec2 before = size_;
    v("size", size_);
    if (!(size_ == before)) shapeChanged();
}

void BoxCollider2D::setSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::buildShapes(const Affine2D& toBody, ColliderShapes& out) {
    if (!box2d::isFinite(size_) || !box2d::isFinite(offset())) {
        out.problems.push_back("size or offset is not a finite number");
        return;
    }
    // A negative size gives the same box as a positive one.
    const Vec2 half{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    const Vec2 c = offset();
    // Counter-clockwise from the lower left: size (2, 1) without offset gives (-1, -0.5), (1,
    // -0.5), (1, 0.5), (-1, 0.5) before toBody.
    const std::array<Vec2, 4> corners = {
        toBody.apply({c.x - half.x, c.y - half.y}), toBody.apply({c.x + half.x, c.y - half.y}),
        toBody.apply({c.x + half.x, c.y + half.y}), toBody.apply({c.x - half.x, c.y + half.y})};
    // A box thinner than the sliver limit (or scaled flat) is no shape at all.
    out.addPolygon(corners);
}

}  // namespace pawline
