#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/polygon_decomposer.h"

namespace pawline {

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

}  // namespace pawline
