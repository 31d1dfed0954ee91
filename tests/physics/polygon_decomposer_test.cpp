/*
 * Feeds closed outlines to the polygon decomposer and checks the convex pieces it returns, from
 * plain squares to self-crossing strokes, holes and non-finite points. The main test runs a table
 * of cases through one set of checks: piece validity, summed piece area against the reported area,
 * and that area against the outline. The other tests pin down problem messages, merging of pieces,
 * and strokes read from binary files. Outlines of strokes come from the shared support header, and
 * areas are measured with its shoelace helper.
 */
#include "platform/physics/polygon_decomposer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "physics_test_support.h"
#include "platform/physics/box2d_validation.h"

namespace pawline {
namespace {

using test::signedArea;
using test::strokeOutline;

// Non-zero winding: whether p lies inside the paths.
bool inside(const std::vector<std::vector<Vec2>>& paths, Vec2 p) {
    int winding = 0;
    for (const auto& path : paths) {
        for (size_t i = 0; i < path.size(); ++i) {
            const Vec2 a = path[i], b = path[(i + 1) % path.size()];
            // Edges touching a non-finite point are skipped, not bridged. That suits the table's
            // NaN case because the missing edges, (0, 0) to (1, 0) and (1, 1) to (0, 1), are
            // horizontal and would not count anyway.
            if (!box2d::isFinite(a) || !box2d::isFinite(b)) continue;
            // Each edge includes its lower end and excludes its upper one, so a vertex level with
            // p is not counted twice. For p = (1, 1) in the square (0, 0) to (2, 2), the right
            // edge rises with cross product 2 and adds 1; the left edge falls but also gives 2, so
            // it subtracts nothing. A hole wound the other way brings the sum back to 0.
            if (a.y <= p.y && b.y > p.y && cross(b - a, p - a) > 0) ++winding;
            if (a.y > p.y && b.y <= p.y && cross(b - a, p - a) < 0) --winding;
        }
    }
    return winding != 0;
}

std::vector<Vec2> spiral(int points, float spacing) {
    std::vector<Vec2> s;
    for (int i = 0; i < points; ++i) {
        const float t = static_cast<float>(i) * spacing;
        // The radius grows by 0.15 * 2 pi, about 0.94, per turn. With a stroke 0.2 wide the turns
        // stay clear of each other, which is what lets the table take the outline's shoelace area
        // as the exact answer.
        const float r = 0.5f + 0.15f * t;
        s.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return s;
}

struct Case {
    const char* name;
    std::vector<std::vector<Vec2>> paths;
    float expectedArea;  ///< negative: no exact expectation, only "never abort, valid pieces"
    bool simple;         ///< the area must be kept within 1 %
};

std::vector<Case> cases() {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<Vec2> backAndForth, onePoint(40, Vec2{3, 3}), loops, longStroke, far;
    // Runs over the same segment again and again, so the stroke reverses direction at each inner
    // point and its outline folds over itself.
    for (int i = 0; i < 200; ++i) backAndForth.push_back({(i % 2) ? 2.0f : 0.0f, 0.0f});
    for (int i = 0; i < 300; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        // A unit circle whose centre drifts about 0.63 per turn, less than its diameter, so
        // successive loops cross.
        loops.push_back({t * 0.1f + std::cos(t), std::sin(t)});
    }
    for (int i = 0; i < 2000; ++i)
        longStroke.push_back({static_cast<float>(i) * 0.05f, std::sin(i * 0.01f) * 5.0f});
    // Stays just inside the limit of 100000 units, so the points are kept. Floats of this size are
    // about 0.008 apart, against a point spacing of 0.1.
    for (int i = 0; i < 20; ++i) far.push_back({9.9e4f + static_cast<float>(i) * 0.1f, -9.9e4f});
    const std::vector<Vec2> spiralOutline = strokeOutline(spiral(500, 0.05f), 0.2f);
    // Areas follow non-zero winding. The two overlapping squares give 4 + 4 - 1 = 7, and the
    // figure eight gives 1 + 1 = 2 although its halves wind in opposite directions and their
    // signed areas cancel.
    return {
        {"convex square", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, 4.0f, true},
        {"clockwise square", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}, 4.0f, true},
        {"concave U", {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}, 7.0f, true},
        {"figure eight", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 2.0f, false},
        {"duplicate points",
         {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}},
         1.0f,
         true},
        {"sliver 1 x 0.001", {{{0, 0}, {1, 0}, {1, 0.001f}, {0, 0.001f}}}, 0.0f, false},
        {"square with a hole",
         {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}},
         12.0f,
         true},
        {"two overlapping squares",
         {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
         7.0f,
         false},
        {"spiral stroke of 500 points", {spiralOutline}, std::fabs(signedArea(spiralOutline)), true},
        {"stroke back and forth on a line", {strokeOutline(backAndForth, 0.2f)}, -1.0f, false},
        {"stroke of one repeated point", {strokeOutline(onePoint, 0.2f)}, 0.0f, false},
        {"self-crossing loops", {strokeOutline(loops, 0.2f)}, -1.0f, false},
        {"stroke of 2000 points", {strokeOutline(longStroke, 0.15f)}, -1.0f, false},
        {"stroke far away",
         {strokeOutline(far, 0.2f)},
         -1.0f,
         false},  // floats there are too coarse for an exact area
        {"NaN and infinity", {{{0, 0}, {nan, nan}, {1, 0}, {1, 1}, {inf, 0}, {0, 1}}}, 1.0f, true},
        {"beyond the physics range", {{{0, 0}, {1e30f, 0}, {-1e30f, 1e30f}}}, 0.0f, false},
        {"empty", {}, 0.0f, false},
        {"two points", {{{0, 0}, {1, 1}}}, 0.0f, false},
    };
}

TEST(PolygonDecomposer, PathTableGivesPiecesBox2dAccepts) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ConvexDecomposition d = decomposePolygon(c.paths);
        float area = 0.0f;
        for (const auto& piece : d.pieces) {
            // Box2D polygons hold at most 8 vertices.
            ASSERT_LE(piece.size(), 8u);
            ASSERT_EQ(box2d::polygonProblem(piece), nullptr);
            area += signedArea(piece);
            Vec2 centroid;
            for (const Vec2& p : piece) centroid += p;
            // The mean of a convex piece's corners lies inside that piece, so one that fills a
            // hole or a notch is caught here.
            EXPECT_TRUE(inside(c.paths, centroid / static_cast<float>(piece.size())));
        }
        EXPECT_NEAR(area, d.area, 1e-3f * std::max(1.0f, area));
        // Pieces never cover more than the outline, so they cannot overlap much either.
        EXPECT_LE(d.area, d.outlineArea * 1.001f + 1e-6f);
        if (c.simple) {
            EXPECT_NEAR(d.area, c.expectedArea, 0.01f * c.expectedArea);
        } else if (c.expectedArea >= 0.0f) {
            // The fixed 1e-3 gives rows expecting 0 some room; the sliver's true area is itself
            // 0.001, so dropping or keeping it is accepted.
            EXPECT_NEAR(d.area, c.expectedArea, 0.02f * c.expectedArea + 1e-3f);
        } else {
            // With no known area, the filled area of the outline is the yardstick: the pieces may
            // lose at most about 1 % of it.
            EXPECT_NEAR(d.area, d.outlineArea, 0.01f * d.outlineArea);
        }
    }
}

// Strokes the physics fuzz target found (its input format: a mode byte, a width byte, then float pairs):
// Clipper's union of their outlines has filled regions wound like holes and inside no outline, which
// once made the filled area come out smaller than the pieces, even below zero.
TEST(PolygonDecomposer, FilledRegionsWoundLikeHolesCountAsFilled) {
    for (const char* name : {"stroke_region_wound_like_hole_1.bin", "stroke_region_wound_like_hole_2.bin"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(PAWLINE_TEST_DATA_DIR) + "/data/strokes/" + name, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        // A file that cannot be opened reads as empty and stops here, before the width byte is
        // accessed.
        ASSERT_GE(bytes.size(), 2u);
        std::vector<Vec2> stroke;
        // Points start after the two header bytes, 8 bytes each; an incomplete pair at the end is
        // ignored.
        for (size_t at = 2; at + 8 <= bytes.size(); at += 8) {
            float xy[2];
            std::memcpy(xy, &bytes[at], 8);
            stroke.push_back({xy[0], xy[1]});
        }
        // Maps the byte to a width from 0.01 (0) to 0.51 (255).
        const float width = 0.01f + 0.5f * static_cast<float>(bytes[1]) / 255.0f;
        const ConvexDecomposition d = decomposePolygon({strokeOutline(stroke, width)});
        ASSERT_FALSE(d.pieces.empty());
        EXPECT_GT(d.outlineArea, 0.0f);
        EXPECT_LE(d.area, d.outlineArea * 1.001f + 1e-6f);
    }
}

TEST(PolygonDecomposer, BadPointsAreNamedAndLeftOut) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Indices in the messages count points as passed in, before any are dropped. What remains is
    // the unit square, hence the area of 1.
    const ConvexDecomposition d = decomposePolygon({{{0, 0}, {1, 0}, {nan, 0}, {1, 1}, {2e5f, 0}, {0, 1}}});
    ASSERT_EQ(d.problems.size(), 2u);
    EXPECT_EQ(d.problems[0], "path 0: 1 point is not a finite number (the first is point 2) and left out");
    EXPECT_EQ(d.problems[1], "path 0: 1 point lies beyond ±100000 units (the first is point 4) and left out");
    EXPECT_NEAR(d.area, 1.0f, 1e-4f);
}

TEST(PolygonDecomposer, StraightStrokeMergesIntoFewPieces) {
    std::vector<Vec2> line;
    for (int i = 0; i < 50; ++i) line.push_back({static_cast<float>(i) * 0.1f, 0.0f});
    const ConvexDecomposition d = decomposePolygon({strokeOutline(line, 0.2f)});
    EXPECT_EQ(d.pieces.size(), 1u);  // a straight thick line is one rectangle
    // 50 points spaced 0.1 apart span 4.9, and the outline adds no caps beyond the end points, so
    // the area is 4.9 * 0.2 = 0.98.
    EXPECT_NEAR(d.area, 4.9f * 0.2f, 1e-3f);
}

}  // namespace
}  // namespace pawline
