/*
 * Turns a radius and an offset into one Box2D circle in body coordinates, reporting unusable data
 * as a problem and marking the shape as changed only when the radius differs.
 */
#include "platform/physics/circle_collider_2d.h"

#include <cmath>

#include "platform/physics/box2d_validation.h"
#include "platform/physics/collider_shapes.h"

namespace pawline {

void CircleCollider2D::fields(FieldVisitor& v) {
    Collider::fields(v);
    // Kept because the visitor may write radius_.
    const float before = radius_;
    v("radius", radius_);
    if (radius_ != before) shapeChanged();
}

void CircleCollider2D::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::buildShapes(const Affine2D& toBody, ColliderShapes& out) {
    if (!std::isfinite(radius_) || radius_ < 0.0f) {
        out.problems.push_back("radius " + std::to_string(radius_) + " is not a finite number, 0 or more");
        return;
    }
    const Vec2 center = toBody.apply(offset());
    // A Box2D circle cannot become an ellipse, so the longer mapped axis decides: radius 0.5 under
    // scale (2, 3) gives 1.5.
    const float radius = radius_ * toBody.maxAxisScale();
    if (!box2d::inRange(center)) {
        out.problems.push_back("the circle's centre lies beyond the physics range");
        return;
    }
    // A zero radius (or an object scaled to nothing) is simply no shape.
    if (auto shape = box2d::circle(center, radius)) out.circles.push_back(*shape);
}

}  // namespace pawline
