#include "platform/physics/polygon_decomposer.h"

#include <algorithm>
#include <array>
#include <clipper.hpp>
#include <cmath>
#include <cstdint>
#include <queue>
#include <span>

#include "platform/physics/box2d_validation.h"

namespace pawline {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works on integers: a 0.1 mm grid keeps every stroke detail and, at the physics range of
// 100 km, stays inside Clipper's fast 64-bit range.
constexpr double clipperScale = 1.0e4;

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

std::string countText(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---- input ----

Paths toClipper(const std::vector<std::vector<Vec2>>& paths, std::vector<std::string>& problems) {
    Paths out;
    size_t budget = maxDecompositionPoints;
    for (size_t pi = 0; pi < paths.size(); ++pi) {
        const auto& in = paths[pi];
        Path path;
        size_t nonFinite = 0, far = 0, firstNonFinite = 0, firstFar = 0;
        size_t used = std::min(in.size(), budget);
        if (used < in.size()) {
            problems.push_back("path " + std::to_string(pi) + ": only the first " + std::to_string(used) +
                               " points are used (at most " + std::to_string(maxDecompositionPoints) +
                               " in all)");
        }
        budget -= used;
        for (size_t j = 0; j < used; ++j) {
            const Vec2 p = in[j];
            if (!box2d::isFinite(p)) {
                if (nonFinite++ == 0) firstNonFinite = j;
                continue;
            }
            if (!box2d::inRange(p)) {
                if (far++ == 0) firstFar = j;
                continue;
            }
            const IntPoint q(static_cast<cInt>(std::llround(p.x * clipperScale)),
                             static_cast<cInt>(std::llround(p.y * clipperScale)));
            if (!path.empty() && path.back() == q) continue;
            path.push_back(q);
        }
        while (path.size() > 1 && path.front() == path.back()) path.pop_back();
        if (nonFinite > 0) {
            problems.push_back(
                "path " + std::to_string(pi) + ": " +
                countText(nonFinite, "point is not a finite number", "points are not finite numbers") +
                " (the first is point " + std::to_string(firstNonFinite) + ") and left out");
        }
        if (far > 0) {
            problems.push_back(
                "path " + std::to_string(pi) + ": " + countText(far, "point lies", "points lie") +
                " beyond ±100000 units (the first is point " + std::to_string(firstFar) + ") and left out");
        }
        if (path.size() >= 3) out.push_back(std::move(path));
    }
    return out;
}

// ---- simplicity ----

// Exact in 64 bits: coordinates stay within ±1e9 grid units, so each product is below 4e18.
int orientation(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    const cInt v = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool onSegment(const IntPoint& a, const IntPoint& b, const IntPoint& p) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// Whether segments ab and cd share any point, exactly.
bool segmentsMeet(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    const int o1 = orientation(a, b, c), o2 = orientation(a, b, d);
    const int o3 = orientation(c, d, a), o4 = orientation(c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) ||
           (o3 == 0 && onSegment(c, d, a)) || (o4 == 0 && onSegment(c, d, b));
}

// Whether a closed path neither crosses nor touches itself. Edges are binned in a grid about two edges
// wide, so a stroke outline costs linear time; a path that piles many edges into the same cells (a
// stroke scribbled back and forth) gives up after a bounded number of tests and is treated as not simple.
bool isSimple(const Path& path) {
    const size_t n = path.size();
    if (n < 3) return false;
    cInt x0, y0, x1, y1;
    x0 = x1 = path[0].X;
    y0 = y1 = path[0].Y;
    double perimeter = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[(i + 1) % n];
        x0 = std::min(x0, a.X);
        x1 = std::max(x1, a.X);
        y0 = std::min(y0, a.Y);
        y1 = std::max(y1, a.Y);
        const double dx = static_cast<double>(b.X - a.X), dy = static_cast<double>(b.Y - a.Y);
        perimeter += std::sqrt(dx * dx + dy * dy);
    }
    const double width = static_cast<double>(x1 - x0) + 1.0;
    const double height = static_cast<double>(y1 - y0) + 1.0;
    double cell = std::max(2.0 * perimeter / static_cast<double>(n), 1.0);
    while ((width / cell + 1.0) * (height / cell + 1.0) > 4.0 * static_cast<double>(n) + 16.0) cell *= 1.5;
    const int columns = static_cast<int>(width / cell) + 1;
    const int rows = static_cast<int>(height / cell) + 1;
    std::vector<std::vector<int>> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    size_t entries = 0;
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[(i + 1) % n];
        const int cx0 = static_cast<int>(static_cast<double>(std::min(a.X, b.X) - x0) / cell);
        const int cx1 = static_cast<int>(static_cast<double>(std::max(a.X, b.X) - x0) / cell);
        const int cy0 = static_cast<int>(static_cast<double>(std::min(a.Y, b.Y) - y0) / cell);
        const int cy1 = static_cast<int>(static_cast<double>(std::max(a.Y, b.Y) - y0) / cell);
        for (int gy = cy0; gy <= cy1; ++gy) {
            for (int gx = cx0; gx <= cx1; ++gx) {
                cells[static_cast<size_t>(gy) * static_cast<size_t>(columns) + static_cast<size_t>(gx)]
                    .push_back(static_cast<int>(i));
                if (++entries > 8 * n) return false;
            }
        }
    }
    size_t budget = 16 * n;
    for (const auto& list : cells) {
        for (size_t p = 0; p < list.size(); ++p) {
            for (size_t q = p + 1; q < list.size(); ++q) {
                if (budget-- == 0) return false;
                const size_t i = static_cast<size_t>(list[p]), j = static_cast<size_t>(list[q]);
                const IntPoint &a = path[i], &b = path[(i + 1) % n], &c = path[j], &d = path[(j + 1) % n];
                if ((i + 1) % n == j || (j + 1) % n == i) {
                    // Neighbours share one end; they must meet nowhere else (no fold back along each other).
                    const IntPoint& far = (i + 1) % n == j ? d : b;
                    const IntPoint& shared = (i + 1) % n == j ? c : a;
                    const IntPoint& other = (i + 1) % n == j ? a : c;
                    if (orientation(other, shared, far) == 0 && onSegment(other, shared, far)) return false;
                    if (orientation(shared, far, other) == 0 && onSegment(shared, far, other)) return false;
                    continue;
                }
                if (segmentsMeet(a, b, c, d)) return false;
            }
        }
    }
    return true;
}

// ---- regions and holes ----

bool hasRepeatedPoint(const Paths& paths) {
    std::vector<std::pair<cInt, cInt>> points;
    for (const Path& path : paths) {
        for (const IntPoint& p : path) points.emplace_back(p.X, p.Y);
    }
    std::sort(points.begin(), points.end());
    return std::adjacent_find(points.begin(), points.end()) != points.end();
}

void bounds(const Path& path, cInt& x0, cInt& y0, cInt& x1, cInt& y1) {
    x0 = x1 = path.front().X;
    y0 = y1 = path.front().Y;
    for (const IntPoint& p : path) {
        x0 = std::min(x0, p.X);
        x1 = std::max(x1, p.X);
        y0 = std::min(y0, p.Y);
        y1 = std::max(y1, p.Y);
    }
}

// Ear clipping needs polygons without holes: cut the shape along a vertical line through a hole, so that
// the hole becomes a notch in the two halves, and repeat on each half until no hole is left. Holes are
// told by their winding alone (Clipper's nesting of outlines is not trusted: in its strictly simple mode
// it can hang a hole under the wrong outline). Hair-thin holes, under two grid steps, are filled; the
// depth bound fills what is left after 64 cuts, which only a scribble of hundreds of loops reaches.
void cutHoles(const Paths& shape, int depth, std::vector<Path>& out) {
    const Path* chosen = nullptr;
    for (const Path& path : shape) {
        if (ClipperLib::Orientation(path)) continue;
        cInt x0, y0, x1, y1;
        bounds(path, x0, y0, x1, y1);
        if (x1 - x0 >= 2) {
            chosen = &path;
            break;
        }
    }
    if (!chosen || depth > 64) {
        for (const Path& path : shape) {
            if (ClipperLib::Orientation(path)) out.push_back(path);
        }
        return;
    }
    cInt hx0, hy0, hx1, hy1;
    bounds(*chosen, hx0, hy0, hx1, hy1);
    const cInt cutX = hx0 + (hx1 - hx0) / 2;
    cInt x0 = hx0, y0 = hy0, x1 = hx1, y1 = hy1;
    for (const Path& path : shape) {
        cInt a, b, c, d;
        bounds(path, a, b, c, d);
        x0 = std::min(x0, a);
        y0 = std::min(y0, b);
        x1 = std::max(x1, c);
        y1 = std::max(y1, d);
    }
    for (int side = 0; side < 2; ++side) {
        const cInt left = side == 0 ? x0 - 1 : cutX;
        const cInt right = side == 0 ? cutX : x1 + 1;
        const Path box{{left, y0 - 1}, {right, y0 - 1}, {right, y1 + 1}, {left, y1 + 1}};
        ClipperLib::Clipper clipper;
        clipper.AddPaths(shape, ClipperLib::ptSubject, true);
        clipper.AddPath(box, ClipperLib::ptClip, true);
        Paths half;
        clipper.Execute(ClipperLib::ctIntersection, half, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        cutHoles(half, depth + 1, out);
    }
}

// ---- one simple polygon ----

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

float areaOf(std::span<const Vec2> p) {
    float area = 0.0f;
    for (size_t k = 1; k + 1 < p.size(); ++k) area += 0.5f * cross(p[k] - p[0], p[k + 1] - p[0]);
    return area;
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
void cleanUp(const Paths& input, ConvexDecomposition& out, std::vector<Path>& simple) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(input, ClipperLib::ptSubject, true);
    Paths shape;
    clipper.Execute(ClipperLib::ctUnion, shape, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // Clipper's strictly simple mode, which also separates outlines that touch at a point, costs
    // quadratic time; most strokes touch nowhere, so it only runs when the union has a repeated point.
    if (hasRepeatedPoint(shape)) {
        clipper.StrictlySimple(true);
        shape.clear();
        clipper.Execute(ClipperLib::ctUnion, shape, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    // The area filled is that of the simple polygons the holes were cut into: they do not overlap, and
    // each came out of a fresh clip, so none comes wound like a hole. (Adding up the union's own paths
    // by their winding would not do: Clipper can hand back a filled region wound like a hole, outside
    // every outline.)
    cutHoles(shape, 0, simple);
    double area = 0.0;
    for (const Path& path : simple) area += std::fabs(ClipperLib::Area(path));
    out.outlineArea += static_cast<float>(area / (clipperScale * clipperScale));
}

}  // namespace

ConvexDecomposition decomposePolygon(const std::vector<std::vector<Vec2>>& paths) {
    ConvexDecomposition out;
    try {
        Paths input = toClipper(paths, out.problems);
        // Points closer than Box2D's weld distance, or within it of the line through their neighbours,
        // go before Clipper runs, so that Clipper settles any crossing their removal makes.
        ClipperLib::CleanPolygons(input, 0.5 * box2d::minVertexSpacing * clipperScale);
        std::erase_if(input, [](const Path& path) { return path.size() < 3; });
        if (input.empty()) return out;
        std::vector<Path> simple;
        if (input.size() == 1 && isSimple(input.front())) {
            // Already simple, as most strokes are: Clipper would hand it back unchanged.
            simple.push_back(input.front());
            out.outlineArea = static_cast<float>(std::fabs(ClipperLib::Area(input.front())) /
                                                 (clipperScale * clipperScale));
        } else {
            cleanUp(input, out, simple);
        }
        for (const Path& path : simple) {
            const std::vector<DVec> ring = cleanRing(path);
            if (ring.size() < 3) continue;
            const size_t before = out.pieces.size();
            const float areaBefore = out.area;
            mergeTriangles(ring, earClip(ring), out);
            // The last guard against a ring that rounding left crossing itself: pieces covering more than
            // the ring itself are wrong, and an empty part is better than a wrong one.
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
    } catch (const std::exception& e) {
        // Clipper reports coordinates it cannot handle by throwing; the input is bounded so that it should
        // not, but a player's stroke must never take the game down.
        out.pieces.clear();
        out.area = 0.0f;
        out.problems.push_back(std::string("the outline could not be cleaned up: ") + e.what());
    }
    return out;
}

// ---- bands ----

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
