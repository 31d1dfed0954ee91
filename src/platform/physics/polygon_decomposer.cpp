#include "platform/physics/polygon_decomposer.h"

#include <algorithm>
#include <clipper.hpp>
#include <cmath>
#include <cstdint>

#include "platform/physics/box2d_validation.h"
#include "platform/physics/simple_polygon_cutter.h"

namespace pawline {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using polygon_cutting::clipperScale;
using polygon_cutting::orientation;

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
        for (const Path& path : simple) polygon_cutting::cutSimplePolygon(path, out);
    } catch (const std::exception& e) {
        // Clipper reports coordinates it cannot handle by throwing; the input is bounded so that it should
        // not, but a player's stroke must never take the game down.
        out.pieces.clear();
        out.area = 0.0f;
        out.problems.push_back(std::string("the outline could not be cleaned up: ") + e.what());
    }
    return out;
}

}  // namespace pawline
