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

/// Convex pieces of a band: the outline a thick stroke has, 2m points for m cross-sections, one side from
/// the last cross-section back to the first (points 0 to m-1), then the other side from the first to the
/// last (m to 2m-1), so that cross-section i joins points m-1-i and m+i. The band is cut along its length
/// into stretches: a stretch whose outline is convex but for hollows shallower than bandHollowDepth (the
/// inside of a gentle curve) becomes one piece, its convex hull, of at most 8 points, so a curve needs a
/// piece for several of its segments and a straight run one in all; quads that fold or cross (a sharp
/// turn, a stroke doubling back) go through decomposePolygon a few at a time. Parts of the band that
/// overlap (a stroke crossing itself) are not merged: their pieces overlap, as Box2D allows, so a
/// scribble costs no more than a line of the same length.
///
/// Cutting again after the band grew or changed re-uses the pieces of every stretch before the first
/// cross-section that changed: a stroke drawn point by point costs about the same per point however long
/// it is. An outline that is not a band (an odd count, points that are not finite or far away) is cut
/// whole by decomposePolygon.
class BandDecomposer {
public:
    const ConvexDecomposition& cut(const std::vector<Vec2>& outline);
    const ConvexDecomposition& result() const { return result_; }

private:
    struct Stretch {
        size_t first = 0, last = 0;  ///< cross-sections
        size_t pieces = 0;           ///< result_.pieces before it
        float area = 0.0f, outlineArea = 0.0f;
    };
    void cutFrom(size_t start);

    std::vector<Vec2> left_, right_;  ///< the cross-sections cut last time
    std::vector<Stretch> stretches_;
    ConvexDecomposition result_;
};

/// How deep a hollow in a band's piece may be (world units): well under a pixel at the game's zoom and
/// a tenth of a normal line's width, so the hull a piece becomes never shows.
constexpr float bandHollowDepth = 0.02f;

/// Most points accepted in one call; a longer input is cut off there, with a problem saying so.
constexpr size_t maxDecompositionPoints = 20000;

}  // namespace pawline
