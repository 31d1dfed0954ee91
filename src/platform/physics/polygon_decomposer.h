#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace pawline {

/// Convex pieces cut from polygon paths; Box2D accepts each one as it is (box2d::polygonProblem finds
/// nothing wrong with it).
struct ConvexDecomposition {
    std::vector<std::vector<Vec2>> pieces;  ///< counter-clockwise, 3 to 8 points each
    float area = 0.0f;                      ///< total area of the pieces, square units
    float outlineArea = 0.0f;               ///< area the cleaned paths enclose, before cutting
    std::vector<std::string> problems;      ///< input that had to be left out, and where it was
};

/// Cuts any paths a player or a level can produce (self-crossing strokes, repeated points, loops drawn
/// back and forth, several paths, far or non-finite points) into convex pieces for Box2D, without ever
/// aborting. Paths are filled by the non-zero rule: a path inside another path of opposite winding is a
/// hole. Steps: Clipper removes self-crossings and merges overlaps; holes are cut open along vertical
/// lines; each simple polygon is ear-clipped and neighbouring triangles are merged into convex pieces of
/// at most 8 points (Hertel–Mehlhorn); pieces Box2D would refuse (slivers thinner than
/// box2d::minThickness) are dropped. Paths that yield nothing give no pieces.
ConvexDecomposition decomposePolygon(const std::vector<std::vector<Vec2>>& paths);

/// Most points accepted in one call; a longer input is cut off there, with a problem saying so.
constexpr size_t maxDecompositionPoints = 20000;

}  // namespace pawline
