#include "platform/physics/band_decomposer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/physics/box2d_validation.h"
#include "platform/physics/simple_polygon_cutter.h"

namespace pawline {

using polygon_cutting::areaOf;

namespace {

// Most cross-sections one stretch spans: a straight run longer than this is cut into several pieces, so
// that growing it costs a bounded amount.
constexpr size_t longestStretch = 24;
// Most quads of a folded run cut by decomposePolygon at once.
constexpr size_t longestFold = 12;

double cross3(Vec2 a, Vec2 b, Vec2 c) {
    return static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
}

bool properCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = cross3(a, b, c), d2 = cross3(a, b, d), d3 = cross3(c, d, a), d4 = cross3(c, d, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Counter-clockwise convex hull (Andrew's monotone chain) without points on its edges.
void convexHull(std::vector<Vec2> pts, std::vector<Vec2>& hull) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    hull.clear();
    if (pts.size() < 3) {
        hull = pts;
        return;
    }
    hull.resize(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
}

}  // namespace

const ConvexDecomposition& BandDecomposer::cut(const std::vector<Vec2>& outline) {
    const size_t m = outline.size() / 2;
    bool band = outline.size() % 2 == 0 && outline.size() <= maxDecompositionPoints;
    for (size_t i = 0; band && i < outline.size(); ++i)
        band = box2d::isFinite(outline[i]) && box2d::inRange(outline[i]);
    if (!band) {
        left_.clear();
        right_.clear();
        stretches_.clear();
        result_ = decomposePolygon({outline});
        return result_;
    }
    if (m == 0) {
        left_.clear();
        right_.clear();
        stretches_.clear();
        result_ = ConvexDecomposition{};
        return result_;
    }
    // The first cross-section that differs from the last cut.
    size_t changed = 0;
    const size_t known = std::min(m, left_.size());
    while (changed < known && left_[changed] == outline[m - 1 - changed] &&
           right_[changed] == outline[m + changed])
        ++changed;
    if (changed == m && m == left_.size()) return result_;
    left_.resize(m);
    right_.resize(m);
    for (size_t i = changed; i < m; ++i) {
        left_[i] = outline[m - 1 - i];
        right_[i] = outline[m + i];
    }
    // A stretch stays when neither it nor the cross-section after it (which ended it) changed.
    size_t keep = 0;
    while (keep < stretches_.size() && stretches_[keep].last + 1 < changed) ++keep;
    const size_t start =
        keep < stretches_.size() ? stretches_[keep].first : (keep > 0 ? stretches_[keep - 1].last : 0);
    if (keep < stretches_.size()) result_.pieces.resize(stretches_[keep].pieces);
    stretches_.resize(keep);
    if (keep == 0) result_ = ConvexDecomposition{};
    cutFrom(start);
    result_.area = result_.outlineArea = 0.0f;
    for (const Stretch& stretch : stretches_) {
        result_.area += stretch.area;
        result_.outlineArea += stretch.outlineArea;
    }
    return result_;
}

void BandDecomposer::cutFrom(size_t start) {
    const size_t m = left_.size();
    std::vector<Vec2> points, hull, best;
    // The outline of cross-sections a to b in the band's order: one side back, the other forwards.
    auto outlineOf = [&](size_t a, size_t b, std::vector<Vec2>& out) {
        out.clear();
        for (size_t i = b + 1; i-- > a;) out.push_back(left_[i]);
        for (size_t i = a; i <= b; ++i) out.push_back(right_[i]);
    };
    // A quad that neither folds nor crosses itself: counter-clockwise, as the band's cross-sections make
    // every quad of a stroke that does not double back.
    auto plainQuad = [&](size_t i) {
        const Vec2 a = left_[i + 1], b = left_[i], c = right_[i], d = right_[i + 1];
        const double area = cross3(a, b, c) + cross3(a, c, d);
        const double scale = static_cast<double>((c - b).lengthSquared() + (d - a).lengthSquared());
        return area > 1e-6 * scale && !properCross(a, b, c, d) && !properCross(b, c, d, a);
    };
    // The hull of cross-sections a to b, when it is one piece Box2D takes and no hollow is too deep.
    auto hullPiece = [&](size_t a, size_t b, std::vector<Vec2>& out) {
        outlineOf(a, b, points);
        convexHull(points, out);
        if (out.size() < 3 || out.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
        float width = INFINITY;
        for (size_t i = a; i <= b; ++i) width = std::min(width, distance(left_[i], right_[i]));
        const float depth = std::min(bandHollowDepth, 0.1f * width);
        for (const Vec2& p : points) {
            float nearest = INFINITY;
            for (size_t e = 0; e < out.size(); ++e) {
                const Vec2 u = out[e], v = out[(e + 1) % out.size()];
                const float len = distance(u, v);
                if (len > 0.0f) nearest = std::min(nearest, static_cast<float>(cross3(u, v, p)) / len);
            }
            if (nearest > depth) return false;
        }
        // Corners alone do not show a hollow the quads' edges make between them (a band turning a corner
        // in one quad): the hull may add at most a band of that depth along its outline to the quads.
        double quads = 0.0, hullArea = 0.0, perimeter = 0.0;
        for (size_t i = a; i < b; ++i) {
            quads += 0.5 * (cross3(left_[i + 1], left_[i], right_[i]) +
                            cross3(left_[i + 1], right_[i], right_[i + 1]));
        }
        for (size_t e = 0; e < out.size(); ++e) {
            hullArea += 0.5 * cross3({}, out[e], out[(e + 1) % out.size()]);
            perimeter += distance(out[e], out[(e + 1) % out.size()]);
        }
        if (hullArea - quads > 0.5 * depth * perimeter + 1e-9) return false;
        return box2d::polygonProblem(out) == nullptr;
    };
    auto addStretch = [&](size_t a, size_t b, const std::vector<std::vector<Vec2>>& pieces,
                          float outlineArea) {
        Stretch s;
        s.first = a;
        s.last = b;
        s.pieces = result_.pieces.size();
        for (const auto& piece : pieces) {
            s.area += areaOf(piece);
            result_.pieces.push_back(piece);
        }
        s.outlineArea = outlineArea;
        stretches_.push_back(s);
    };
    auto shoelace = [&](size_t a, size_t b) {
        outlineOf(a, b, points);
        double area = 0.0;
        for (size_t i = 0; i < points.size(); ++i)
            area += cross3({}, points[i], points[(i + 1) % points.size()]);
        return static_cast<float>(std::fabs(area) * 0.5);
    };
    for (size_t a = start; a + 1 < m;) {
        if (plainQuad(a) && hullPiece(a, a + 1, best)) {
            size_t b = a + 1;
            while (b + 1 < m && b + 1 - a < longestStretch && plainQuad(b) && hullPiece(a, b + 1, hull)) {
                ++b;
                best.swap(hull);
            }
            addStretch(a, b, {best}, shoelace(a, b));
            a = b;
            continue;
        }
        // A fold: the quads up to the next plain one, cut as a polygon of their own.
        size_t e = a + 1;
        while (e + 1 < m && e - a < longestFold && !(plainQuad(e) && hullPiece(e, e + 1, hull))) ++e;
        outlineOf(a, e, points);
        const ConvexDecomposition d = decomposePolygon({points});
        addStretch(a, e, d.pieces, d.outlineArea);
        a = e;
    }
}

}  // namespace pawline
