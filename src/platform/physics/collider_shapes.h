#pragma once

#include <box2d/box2d.h>

#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace pawline {

/// Box2D shapes a collider made, in body coordinates, each already accepted by the validation layer.
struct ColliderShapes {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    std::vector<b2EdgeShape> edges;
    std::vector<std::string> problems;  ///< what was wrong with the collider's data, and where

    /// Adds a convex polygon if Box2D accepts it (points in either winding); false when it was left out.
    bool addPolygon(std::span<const Vec2> points);
    size_t size() const { return circles.size() + polygons.size() + edges.size(); }
};

}  // namespace pawline
