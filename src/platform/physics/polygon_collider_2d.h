#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/band_decomposer.h"

namespace pawline {

/// A filled polygon with any number of paths, each any outline at all: self-crossing, repeated points,
/// drawn back and forth. The paths are cleaned up and cut into convex pieces (see decomposePolygon); a
/// path that yields nothing usable leaves the collider empty. A new object's collider has no path.
class PolygonCollider2D : public Collider {
public:
    const char* typeName() const override { return "PolygonCollider2D"; }
    std::shared_ptr<Component> clone() const override { return std::make_shared<PolygonCollider2D>(*this); }
    /// "points" is the first path; "pathCount" and "path1", "path2", ... give further ones.
    void fields(FieldVisitor& v) override;
    const char* kind() const override { return "polygon"; }

    int pathCount() const { return static_cast<int>(paths_.size()); }
    /// Adds empty paths or drops the last ones.
    void setPathCount(int count);
    /// The path at index, in the object's local coordinates; empty when there is none.
    const std::vector<Vec2>& path(int index) const;
    /// Sets one path, adding empty paths before it when index is beyond the last.
    void setPath(int index, std::vector<Vec2> points);
    const std::vector<std::vector<Vec2>>& paths() const { return paths_; }
    /// The first path; setting it replaces every path with this one.
    const std::vector<Vec2>& points() const { return path(0); }
    void setPoints(std::vector<Vec2> points);

    /// A band is a single path laid out as a thick stroke's outline (see BandDecomposer): it is cut
    /// stretch by stretch, and setting it again re-cuts only the stretches that changed, so a stroke that
    /// grows point by point stays cheap. Off by default; the drawing turns it on for its strokes.
    void setBand(bool on);
    bool band() const { return band_; }

    /// The convex pieces made from the paths, in the object's local coordinates, made when first asked.
    const ConvexDecomposition& decomposition();
    const std::vector<std::vector<Vec2>>& pieces() { return decomposition().pieces; }

protected:
    void buildShapes(const Affine2D& toBody, ColliderShapes& out) override;

private:
    std::vector<std::vector<Vec2>> paths_;
    ConvexDecomposition decomposition_;
    BandDecomposer bandCutter_;
    bool band_ = false;
    uint64_t decomposedVersion_ = 0;
};

}  // namespace pawline
