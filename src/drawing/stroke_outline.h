#pragma once

#include <vector>

#include "platform/core/math.h"

namespace pawline {

/// The closed outline of a thick stroke: the left-hand offsets from the last stroke point back to the
/// first, then the right-hand offsets from the first to the last, 2m points for m stroke points. The
/// thickness runs linearly from widthStart at the first point to widthEnd at the last; the last point
/// keeps the direction of the segment before it. Built in one pass (no insertion at the front), so a
/// long stroke costs linear time per rebuild.
///
/// angle carries the last direction computed: it is read for a one-point stroke and written otherwise.
void buildStrokeOutline(const std::vector<Vec2>& points, size_t count, float widthStart, float widthEnd,
                        float& angle, std::vector<Vec2>& outline);

/// The running sums of the centre-of-mass estimate: every segment's midpoint, weighted by
/// floor(precision × length) + 1 samples.
struct CentreOfMassSamples {
    Vec2 sum;
    int count = 0;
};

/// Adds the samples of the segments between the first count points.
void addCentreOfMassSamples(const std::vector<Vec2>& points, size_t count, float precision,
                            CentreOfMassSamples& samples);

}  // namespace pawline
