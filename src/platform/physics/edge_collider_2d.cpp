#include "platform/physics/edge_collider_2d.h"

#include <algorithm>

#include "platform/content/content_limits.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/collider_shapes.h"

namespace pawline {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::fields(FieldVisitor& v) {
    Collider::fields(v);
    // Comparing with a copy avoids a rebuild when the visit leaves the points as they were.
    const std::vector<Vec2> before = points_;
    v("points", points_);
    if (points_ != before) shapeChanged();
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider2D::buildShapes(const Affine2D& toBody, ColliderShapes& out) {
    // Edges lying on each other cost the physics a pair each: tens of thousands scribbled into a small
    // spot would exhaust its memory, so a line keeps at most as many points as a file may give it.
    const size_t used = std::min(points_.size(), contentLimits::maxColliderPoints);
    if (used < points_.size()) {
        out.problems.push_back("only the first " + std::to_string(used) + " of its " +
                               std::to_string(points_.size()) +
                               " points are used (an edge collider has at most " +
                               std::to_string(contentLimits::maxColliderPoints) + ")");
    }
    std::vector<Vec2> placed;
    placed.reserve(used);
    size_t bad = 0, firstBad = 0;
    for (size_t i = 0; i < used; ++i) {
        const Vec2 p = toBody.apply(points_[i] + offset());
        if (!box2d::inRange(p)) {
            if (bad++ == 0) firstBad = i;
            continue;
        }
        placed.push_back(p);
    }
    if (bad > 0) {
        out.problems.push_back(std::to_string(bad) +
                               " of its points are not finite or lie beyond the physics range " +
                               "(the first is point " + std::to_string(firstBad) + ") and were left out");
    }
    const std::vector<Vec2> line = box2d::weldPolyline(placed);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (auto shape = box2d::edge(line[i], line[i + 1])) out.edges.push_back(*shape);
    }
}

}  // namespace pawline
