#include "platform/physics/simple_polygon_cutter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <span>

#include "platform/physics/box2d_validation.h"

namespace pawline::polygon_cutting {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;

struct DVec {
    double x;
    double y;
};

double distance(const DVec& a, const DVec& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

double crossAt(const DVec& a, const DVec& b, const DVec& c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Counter-clockwise points in units, without repeated points or straight angles. Only exact tests here:
// moving or dropping any other point could make the simple polygon Clipper made cross itself.
std::vector<DVec> cleanRing(const Path& path) {
    Path kept = path;
    bool changed = true;
    while (changed && kept.size() >= 3) {
        changed = false;
        Path next;
        next.reserve(kept.size());
        const size_t n = kept.size();
        for (size_t i = 0; i < n; ++i) {
            const IntPoint& a = kept[(i + n - 1) % n];
            const IntPoint& b = kept[i];
            const IntPoint& c = kept[(i + 1) % n];
            if (b == a || orientation(a, b, c) == 0) {
                changed = true;  // a repeat, a straight angle or a spike: the point adds nothing
                continue;
            }
            next.push_back(b);
        }
        kept.swap(next);
    }
    std::vector<DVec> ring;
    if (kept.size() < 3) return ring;
    ring.reserve(kept.size());
    for (const IntPoint& p : kept) ring.push_back({p.X / clipperScale, p.Y / clipperScale});
    if (ClipperLib::Area(kept) < 0) std::reverse(ring.begin(), ring.end());
    return ring;
}

// A triangle of the ear clipping, and the chord it cut off (shared with a later triangle).
struct Triangulation {
    std::vector<std::array<int, 3>> triangles;
    struct Diagonal {
        int u, v;    ///< the shared edge
        int t1, t2;  ///< the triangles on its two sides
    };
    std::vector<Diagonal> diagonals;  ///< in the order they were cut
};

// Ear clipping of a counter-clockwise simple polygon, fattest ear first. On a stroke outline the ears
// with good angles sit at its two ends, so the outline is eaten from the ends into a ladder of triangles
// that merge well, rather than into fans of slivers along its curves. A grid of the points keeps the test
// "is a reflex point inside this ear" local, so a long outline costs about n log n.
Triangulation earClip(const std::vector<DVec>& pts) {
    const int n = static_cast<int>(pts.size());
    Triangulation out;
    if (n < 3) return out;
    out.triangles.reserve(n - 2);
    out.diagonals.reserve(n - 3);
    std::vector<int> prev(n), next(n), version(n, 0);
    // edgeTriangle[i]: the triangle whose chord is the current ring edge from i to next[i], or -1 for
    // an edge of the outline itself.
    std::vector<int> edgeTriangle(n, -1);
    std::vector<char> removed(n, 0);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }

    // Square cells about two edges wide, but never more than four cells per point.
    double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY, perimeter = 0.0;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
        perimeter += distance(pts[i], pts[next[i]]);
    }
    const double width = std::max(maxX - minX, 1e-9), height = std::max(maxY - minY, 1e-9);
    double cell = std::max(2.0 * perimeter / n, 1e-9);
    while ((width / cell + 1.0) * (height / cell + 1.0) > 4.0 * n + 16.0) cell *= 1.5;
    const int columns = static_cast<int>(width / cell) + 1;
    const int rows = static_cast<int>(height / cell) + 1;
    auto column = [&](double x) { return std::clamp(static_cast<int>((x - minX) / cell), 0, columns - 1); };
    auto row = [&](double y) { return std::clamp(static_cast<int>((y - minY) / cell), 0, rows - 1); };
    std::vector<int> cellStart(columns * rows + 1, 0), cellOf(n), cellPoints(n);
    for (int i = 0; i < n; ++i) {
        cellOf[i] = row(pts[i].y) * columns + column(pts[i].x);
        ++cellStart[cellOf[i] + 1];
    }
    for (size_t k = 1; k < cellStart.size(); ++k) cellStart[k] += cellStart[k - 1];
    {
        std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
        for (int i = 0; i < n; ++i) cellPoints[fill[cellOf[i]]++] = i;
    }

    auto reflex = [&](int i) { return crossAt(pts[prev[i]], pts[i], pts[next[i]]) <= 0.0; };
    // A corner's shape: 1 for an equilateral triangle, towards 0 for a sliver; -1 for a reflex corner.
    auto quality = [&](int b) {
        const DVec &pa = pts[prev[b]], &pb = pts[b], &pc = pts[next[b]];
        const double area2 = crossAt(pa, pb, pc);
        if (area2 <= 0.0) return -1.0;
        const double squares = (pb.x - pa.x) * (pb.x - pa.x) + (pb.y - pa.y) * (pb.y - pa.y) +
                               (pc.x - pb.x) * (pc.x - pb.x) + (pc.y - pb.y) * (pc.y - pb.y) +
                               (pa.x - pc.x) * (pa.x - pc.x) + (pa.y - pc.y) * (pa.y - pc.y);
        return 2.0 * 1.7320508 * area2 / squares;
    };
    // Whether a reflex point lies in the corner's triangle, so that it is no ear. Clipper rounds crossing
    // points to its grid, which can leave a hair-thin self-crossing in a polygon it calls simple; a point
    // that close to the triangle's edge (two grid steps) blocks it too, so that an ear never reaches across.
    auto blocked = [&](int b) {
        const DVec &pa = pts[prev[b]], &pb = pts[b], &pc = pts[next[b]];
        const double ab = distance(pa, pb), bc = distance(pb, pc), ca = distance(pc, pa);
        const double band = std::max(2.0 / clipperScale, 1e-7 * std::max({ab, bc, ca}));
        const int x0 = column(std::min({pa.x, pb.x, pc.x}) - band),
                  x1 = column(std::max({pa.x, pb.x, pc.x}) + band);
        const int y0 = row(std::min({pa.y, pb.y, pc.y}) - band),
                  y1 = row(std::max({pa.y, pb.y, pc.y}) + band);
        for (int gy = y0; gy <= y1; ++gy) {
            for (int gx = x0; gx <= x1; ++gx) {
                const int c = gy * columns + gx;
                for (int k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                    const int p = cellPoints[k];
                    if (removed[p] || p == b || p == prev[b] || p == next[b]) continue;
                    const DVec& q = pts[p];
                    if (crossAt(pa, pb, q) >= -band * ab && crossAt(pb, pc, q) >= -band * bc &&
                        crossAt(pc, pa, q) >= -band * ca && reflex(p)) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    struct Candidate {
        double quality;
        int vertex;
        int version;
        bool operator<(const Candidate& o) const {
            return quality < o.quality || (quality == o.quality && vertex > o.vertex);
        }
    };
    std::priority_queue<Candidate> heap;
    auto consider = [&](int i) {
        const double q = quality(i);
        if (q >= 0.0) heap.push({q, i, ++version[i]});
    };
    auto clip = [&](int b, bool emit) {
        const int a = prev[b], c = next[b];
        const int t = static_cast<int>(out.triangles.size());
        if (emit) {
            out.triangles.push_back({a, b, c});
            if (edgeTriangle[a] >= 0) out.diagonals.push_back({a, b, edgeTriangle[a], t});
            if (edgeTriangle[b] >= 0) out.diagonals.push_back({b, c, edgeTriangle[b], t});
        }
        edgeTriangle[a] = emit ? t : -1;
        removed[b] = 1;
        next[a] = c;
        prev[c] = a;
        ++version[a];
        ++version[c];
        consider(a);
        consider(c);
    };

    for (int i = 0; i < n; ++i) consider(i);
    int remaining = n;
    int first = 0;
    bool lookedAgain = false;  // every corner was looked at since the last cut
    while (remaining > 3) {
        if (heap.empty() && !lookedAgain) {
            // Clipping can unblock ears away from the cut (a blocking point turned convex): look again.
            lookedAgain = true;
            for (int i = 0; i < n; ++i) {
                if (!removed[i]) consider(i);
            }
        }
        if (heap.empty()) {
            lookedAgain = false;
            // No ear at all: rounding has left the ring touching itself. Take the flattest corner out,
            // without a triangle when it encloses nothing, so that the loop always ends.
            while (removed[first]) ++first;
            int best = first;
            double bestArea = INFINITY;
            int i = first;
            do {
                const double area = std::fabs(crossAt(pts[prev[i]], pts[i], pts[next[i]]));
                if (area < bestArea) {
                    bestArea = area;
                    best = i;
                }
                i = next[i];
            } while (i != first);
            clip(best, crossAt(pts[prev[best]], pts[best], pts[next[best]]) > 0.0);
            --remaining;
            continue;
        }
        const Candidate top = heap.top();
        heap.pop();
        if (removed[top.vertex] || top.version != version[top.vertex]) continue;
        // The blocking test is the dear part: run it only for the corner that would be cut next. A blocked
        // corner waits until a neighbour changes, or until the heap runs dry and every corner is looked at.
        if (blocked(top.vertex)) continue;
        clip(top.vertex, true);
        --remaining;
        lookedAgain = false;
    }
    while (removed[first]) ++first;
    const int a = prev[first], c = next[first];
    if (crossAt(pts[a], pts[first], pts[c]) > 0.0) {
        const int t = static_cast<int>(out.triangles.size());
        out.triangles.push_back({a, first, c});
        if (edgeTriangle[a] >= 0) out.diagonals.push_back({a, first, edgeTriangle[a], t});
        if (edgeTriangle[first] >= 0) out.diagonals.push_back({first, c, edgeTriangle[first], t});
        if (edgeTriangle[c] >= 0) out.diagonals.push_back({c, a, edgeTriangle[c], t});
    }
    return out;
}

// A convex piece under construction: its corners as indices into the polygon, counter-clockwise.
struct Ring {
    std::array<int, 16> index;
    int count = 0;
    int find(int v) const {
        return static_cast<int>(std::find(index.begin(), index.begin() + count, v) - index.begin());
    }
    int at(int k) const { return index[(k % count + count) % count]; }
};

// Float points of a ring, with corners too close to a straight angle for Box2D left out (the neighbour
// keeps them, so they stay shared points, not gaps).
struct PieceBuffer {
    std::array<Vec2, 16> points;
    int count = 0;
    std::span<const Vec2> span() const { return {points.data(), static_cast<size_t>(count)}; }
};

PieceBuffer pieceOf(const std::vector<DVec>& pts, const Ring& ring) {
    PieceBuffer p;
    for (int k = 0; k < ring.count; ++k) {
        const DVec& q = pts[ring.index[k]];
        p.points[p.count++] = {static_cast<float>(q.x), static_cast<float>(q.y)};
    }
    // Corners closer than Box2D keeps apart become one; dropping a corner of a convex piece only shrinks it.
    for (int i = 0; i < p.count && p.count > 3;) {
        if ((p.points[i] - p.points[(i + p.count - 1) % p.count]).lengthSquared() <
            box2d::minVertexSpacing * box2d::minVertexSpacing) {
            std::copy(p.points.begin() + i + 1, p.points.begin() + p.count, p.points.begin() + i);
            --p.count;
        } else {
            ++i;
        }
    }
    for (int i = 0; i < p.count && p.count > 3;) {
        const Vec2 a = p.points[(i + p.count - 1) % p.count];
        const Vec2 b = p.points[i];
        const Vec2 c = p.points[(i + 1) % p.count];
        if (std::fabs(cross(b - a, c - b)) <= 2.0e-4f * (b - a).length() * (c - b).length()) {
            std::copy(p.points.begin() + i + 1, p.points.begin() + p.count, p.points.begin() + i);
            --p.count;
            i = 0;
        } else {
            ++i;
        }
    }
    return p;
}

// Hertel–Mehlhorn: walk the diagonals in the order the ears were cut and remove each one whose two
// sides still form a convex piece Box2D accepts.
void mergeTriangles(const std::vector<DVec>& pts, const Triangulation& tri, ConvexDecomposition& out) {
    const int count = static_cast<int>(tri.triangles.size());
    std::vector<Ring> rings(count);
    std::vector<int> group(count);     // the piece a triangle now belongs to (union-find)
    std::vector<char> checked(count);  // Box2D is known to accept the piece as it stands
    for (int t = 0; t < count; ++t) {
        rings[t].index = {tri.triangles[t][0], tri.triangles[t][1], tri.triangles[t][2]};
        rings[t].count = 3;
        group[t] = t;
    }
    auto find = [&](int t) {
        while (group[t] != t) t = group[t] = group[group[t]];
        return t;
    };
    auto turn = [&](int a, int b, int c) {
        const DVec &pa = pts[a], &pb = pts[b], &pc = pts[c];
        return crossAt(pa, pb, pc) / (distance(pa, pb) * distance(pb, pc));
    };
    for (const auto& d : tri.diagonals) {
        const int p = find(d.t1), q = find(d.t2);
        if (p == q) continue;
        Ring& rp = rings[p];
        const Ring& rq = rings[q];
        if (rp.count + rq.count - 2 > 16) continue;
        // One side runs u -> v, the other v -> u; orient so that rp holds u -> v.
        int u = d.u, v = d.v;
        int iu = rp.find(u);
        if (rp.at(iu + 1) != v) std::swap(u, v), iu = rp.find(u);
        const int ju = rq.find(u);
        if (iu >= rp.count || rp.at(iu + 1) != v || ju >= rq.count || rq.at(ju - 1) != v) continue;
        // The union of two convex pieces is convex when it is at both ends of the shared edge: test that
        // first, cheaply, since on curved strokes most merges fail here.
        if (turn(rp.at(iu - 1), u, rq.at(ju + 1)) < -2.0e-4 ||
            turn(rq.at(ju - 2), v, rp.at(iu + 2)) < -2.0e-4) {
            continue;
        }
        Ring merged;
        for (int k = 0; k < rp.count; ++k) merged.index[merged.count++] = rp.at(iu + 1 + k);  // v ... u
        for (int k = 1; k + 1 < rq.count; ++k)
            merged.index[merged.count++] = rq.at(ju + k);  // after u ... before v
        const PieceBuffer candidate = pieceOf(pts, merged);
        if (candidate.count > b2_maxPolygonVertices || box2d::polygonProblem(candidate.span())) continue;
        rp = merged;
        group[q] = p;
        checked[p] = 1;
    }
    for (int t = 0; t < count; ++t) {
        if (find(t) != t) continue;
        const PieceBuffer piece = pieceOf(pts, rings[t]);
        if (!checked[t] && box2d::polygonProblem(piece.span())) continue;  // a sliver no neighbour took in
        out.area += areaOf(piece.span());
        out.pieces.emplace_back(piece.points.begin(), piece.points.begin() + piece.count);
    }
}

// Clipper's union with the non-zero rule: self-crossings resolved, overlaps merged, holes cut open.

}  // namespace

float areaOf(std::span<const Vec2> p) {
    float area = 0.0f;
    for (size_t k = 1; k + 1 < p.size(); ++k) area += 0.5f * cross(p[k] - p[0], p[k + 1] - p[0]);
    return area;
}

void cutSimplePolygon(const Path& path, ConvexDecomposition& out) {
    const std::vector<DVec> ring = cleanRing(path);
    if (ring.size() < 3) return;
    const size_t before = out.pieces.size();
    const float areaBefore = out.area;
    mergeTriangles(ring, earClip(ring), out);
    // The last guard against a ring that rounding left crossing itself: pieces covering more than the
    // ring itself are wrong, and an empty part is better than a wrong one.
    double ringArea = 0.0;
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        ringArea += 0.5 * ((ring[i].x - ring[0].x) * (ring[i + 1].y - ring[0].y) -
                           (ring[i].y - ring[0].y) * (ring[i + 1].x - ring[0].x));
    }
    if (out.area - areaBefore > 1.001 * ringArea + 1e-6) {
        out.pieces.resize(before);
        out.area = areaBefore;
    }
}

}  // namespace pawline::polygon_cutting
