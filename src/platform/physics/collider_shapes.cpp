#include "platform/physics/collider_shapes.h"

#include <algorithm>

#include "platform/physics/box2d_validation.h"

namespace pawline {

bool ColliderShapes::addPolygon(std::span<const Vec2> points) {
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    std::vector<Vec2> ccw(points.begin(), points.end());
    float area = 0.0f;
    for (size_t i = 0; i < ccw.size(); ++i) area += cross(ccw[i], ccw[(i + 1) % ccw.size()]);
    if (area < 0.0f) std::reverse(ccw.begin(), ccw.end());  // a mirrored placement turns the winding
    auto shape = box2d::polygon(ccw);
    if (!shape) return false;
    polygons.push_back(*shape);
    return true;
}

}  // namespace pawline
