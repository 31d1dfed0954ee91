/*
 * Keeps a polygon's outlines and turns them into the convex pieces that become its collision
 * shapes. Edits only store points and call shapeChanged(); the cutting waits until decomposition()
 * is asked and finds that the shape version has moved on. buildShapes() then places the cached
 * pieces in the body's frame.
 */
#include "platform/physics/polygon_collider_2d.h"

#include <algorithm>
#include <string>

#include "platform/physics/collider_shapes.h"

namespace pawline {

namespace {

// Enough for any authored shape; a file asking for more is cut off here rather than allocating freely.
constexpr int maxPaths = 256;

// path() returns a reference, so a missing index needs an empty path that outlives the call.
const std::vector<Vec2> noPath;

}  // namespace

void PolygonCollider2D::fields(FieldVisitor& v) {
    Collider::fields(v);
    const std::vector<std::vector<Vec2>> before = paths_;
    int count = pathCount();
    v("pathCount", count);
    paths_.resize(static_cast<size_t>(std::clamp(count, 0, maxPaths)));
    std::vector<Vec2> first = path(0);
    v("points", first);
    // Points given with a pathCount of 0 still make one path.
    if (!first.empty() && paths_.empty()) paths_.resize(1);
    if (!paths_.empty()) paths_[0] = std::move(first);
    for (int i = 1; i < pathCount(); ++i) {
        const std::string name = "path" + std::to_string(i);
        v(name.c_str(), paths_[static_cast<size_t>(i)]);
    }
    // Visiting without changing a path keeps the cached pieces.
    if (paths_ != before) shapeChanged();
    v.readOnly("pieces", decomposition().pieces);
    v.readOnly("piecesArea", decomposition().area);
}

void PolygonCollider2D::setPathCount(int count) {
    paths_.resize(static_cast<size_t>(std::clamp(count, 0, maxPaths)));
    shapeChanged();
}

const std::vector<Vec2>& PolygonCollider2D::path(int index) const {
    return index >= 0 && index < pathCount() ? paths_[static_cast<size_t>(index)] : noPath;
}

void PolygonCollider2D::setPath(int index, std::vector<Vec2> points) {
    if (index < 0 || index >= maxPaths) return;
    // With one path, setPath(3, ...) grows the list to four, leaving paths 1 and 2 empty.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    paths_.assign(1, std::move(points));
    shapeChanged();
}

void PolygonCollider2D::setBand(bool on) {
    if (band_ == on) return;
    band_ = on;
    // Forgets the stretches of earlier cuts, so the next band is cut from its start.
    bandCutter_ = BandDecomposer{};
    shapeChanged();
}

const ConvexDecomposition& PolygonCollider2D::decomposition() {
    // A band with zero or several paths is cut as an ordinary polygon.
    const bool asBand = band_ && paths_.size() == 1;
    if (decomposedVersion_ != shapeVersion()) {
        if (asBand)
            bandCutter_.cut(paths_[0]);
        else
            decomposition_ = decomposePolygon(paths_);
        decomposedVersion_ = shapeVersion();
    }
    return asBand ? bandCutter_.result() : decomposition_;
}

void PolygonCollider2D::buildShapes(const Affine2D& toBody, ColliderShapes& out) {
    const ConvexDecomposition& d = decomposition();
    // Problems are cached with the pieces, so each build passes them on again, even without a new
    // cut.
    for (const std::string& problem : d.problems) out.problems.push_back(problem);
    const Affine2D placement = toBody * Affine2D::translation(offset());
    std::vector<Vec2> placed;
    for (const auto& piece : d.pieces) {
        placed.clear();
        for (const Vec2& p : piece) placed.push_back(placement.apply(p));
        // A piece squeezed below the sliver limit by the object's scale is left out.
        out.addPolygon(placed);
    }
}

}  // namespace pawline
