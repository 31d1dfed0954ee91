/*
 * Puts a polygon's points into counter-clockwise order and stores it if Box2D can take it.
 */
#include "platform/physics/collider_shapes.h"

#include <algorithm>
#include <array>

#include "platform/physics/box2d_validation.h"

namespace pawline {

bool ColliderShapes::addPolygon(std::span<const Vec2> points) {
    // Must precede the copy into the fixed-size array.
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    std::array<Vec2, b2_maxPolygonVertices> ccw;
    std::copy(points.begin(), points.end(), ccw.begin());
    const std::span<Vec2> p(ccw.data(), points.size());
    float area = 0.0f;
    // Twice the signed area: (0, 0), (0, 1), (1, 0) gives -1, so the order is reversed.
    for (size_t i = 1; i + 1 < p.size(); ++i) area += cross(p[i] - p[0], p[i + 1] - p[0]);
    if (area < 0.0f) std::reverse(p.begin(), p.end());  // a mirrored placement turns the winding
    auto shape = box2d::polygon(p);
    if (!shape) return false;
    polygons.push_back(*shape);
    return true;
}

}  // namespace pawline
