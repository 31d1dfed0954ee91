#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_test_support.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/band_decomposer.h"

namespace pawline {
namespace {

using test::strokeOutline;

/// A stroke the way a finger draws it: a point every `step` along a curve.
std::vector<Vec2> sampled(const std::function<Vec2(float)>& at, int count, float step) {
    std::vector<Vec2> out{at(0.0f)};
    float t = 0.0f;
    while (static_cast<int>(out.size()) < count) {
        float dt = 1e-3f;
        while (distance(at(t + dt), out.back()) < step && dt < 100.0f) dt *= 1.1f;
        t += dt;
        out.push_back(at(t));
    }
    return out;
}

struct BandCase {
    const char* name;
    std::vector<Vec2> stroke;
    float width;
    bool plain;  ///< no turn sharp enough to fold: the pieces must hold the band's area exactly, or a little
                 ///< more
};

std::vector<BandCase> bands() {
    std::vector<Vec2> zigzag, hairpin, repeated, corner(25, Vec2{3, 3});
    for (int i = 0; i < 40; ++i) zigzag.push_back({0.15f * static_cast<float>(i), (i % 2) ? 0.12f : 0.0f});
    for (int i = 0; i < 30; ++i) hairpin.push_back({0.15f * static_cast<float>(i), 0.0f});
    for (int i = 29; i >= 0; --i) hairpin.push_back({0.15f * static_cast<float>(i), 0.05f});
    for (int i = 0; i < 30; ++i) repeated.push_back({0.15f * static_cast<float>(i / 2), 0.0f});
    // Found by the fuzz target: held on one spot, then straight down and sharply left, so that one quad
    // turns the corner and the hull of the stretch would have filled the triangle inside it.
    corner.push_back({3, 0});
    for (int i = 0; i < 20; ++i) corner.push_back({0, 0});
    return {
        {"straight",
         sampled(
             [](float t) {
                 return Vec2{t, 0.5f * t};
             },
             50, 0.15f),
         0.2f, true},
        {"gentle arc",
         sampled(
             [](float t) {
                 return Vec2{3 * std::cos(t), 3 * std::sin(t)};
             },
             80, 0.15f),
         0.2f, true},
        {"tight spiral",
         sampled(
             [](float t) {
                 return Vec2{(0.6f + 0.1f * t) * std::cos(t), (0.6f + 0.1f * t) * std::sin(t)};
             },
             120, 0.15f),
         0.2f, true},
        {"thick wave",
         sampled(
             [](float t) {
                 return Vec2{t, std::sin(2 * t)};
             },
             90, 0.15f),
         0.9f, false},
        {"zigzag", zigzag, 0.2f, false},
        {"hairpin", hairpin, 0.2f, false},
        {"repeated points", repeated, 0.2f, false},
        {"a corner turned in one quad", corner, 0.088f, false},
        {"scribble crossing itself",
         sampled(
             [](float t) {
                 return Vec2{4 * std::sin(0.7f * t), 3.5f * std::sin(0.5f * t + 1)};
             },
             300, 0.15f),
         0.2f, false},
    };
}

// Non-zero winding: whether p lies inside the outline.
bool insideOutline(const std::vector<Vec2>& path, Vec2 p) {
    int winding = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 a = path[i], b = path[(i + 1) % path.size()];
        if (a.y <= p.y && b.y > p.y && cross(b - a, p - a) > 0) ++winding;
        if (a.y > p.y && b.y <= p.y && cross(b - a, p - a) < 0) --winding;
    }
    return winding != 0;
}

bool insideConvex(const std::vector<Vec2>& piece, Vec2 p) {
    for (size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
        if (cross(b - a, p - a) < -1e-4f * distance(a, b)) return false;
    }
    return true;
}

float distanceToStroke(const std::vector<Vec2>& stroke, Vec2 p) {
    float best = distance(stroke[0], p);
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        const Vec2 a = stroke[i], d = stroke[i + 1] - a;
        const float t = d.lengthSquared() > 0 ? clamp01(dot(p - a, d) / d.lengthSquared()) : 0.0f;
        best = std::min(best, distance(a + d * t, p));
    }
    return best;
}

TEST(BandDecomposer, PiecesCoverTheBandAndStayOnIt) {
    for (const BandCase& c : bands()) {
        SCOPED_TRACE(c.name);
        BandDecomposer cutter;
        const std::vector<Vec2> outline = strokeOutline(c.stroke, c.width);
        const ConvexDecomposition& d = cutter.cut(outline);
        ASSERT_FALSE(d.pieces.empty());
        float area = 0.0f;
        for (const auto& piece : d.pieces) {
            ASSERT_GE(piece.size(), 3u);
            ASSERT_LE(piece.size(), 8u);
            EXPECT_EQ(box2d::polygonProblem(piece), nullptr);
            area += test::signedArea(piece);
            // Every corner is a corner of the outline or lies between two of them, and the piece does
            // not reach across what the band leaves empty (its middle lies on the band).
            Vec2 centroid;
            for (const Vec2& p : piece) {
                EXPECT_LE(distanceToStroke(c.stroke, p), c.width * 0.5f + 1e-3f);
                centroid += p / static_cast<float>(piece.size());
            }
            EXPECT_LE(distanceToStroke(c.stroke, centroid), c.width * 0.5f + bandHollowDepth);
        }
        // The middle of every segment, and the band on either side of it, is inside some piece wherever
        // the outline fills it (a sharp turn can leave a segment's side outside its own outline).
        for (size_t i = 0; i + 1 < c.stroke.size(); ++i) {
            const Vec2 a = c.stroke[i], b = c.stroke[i + 1];
            if (distance(a, b) < 1e-3f) continue;
            const Vec2 mid = (a + b) * 0.5f;
            const Vec2 across = Vec2{a.y - b.y, b.x - a.x} * (0.2f * c.width / distance(a, b));
            for (const Vec2 p : {mid, mid + across, mid - across}) {
                if (!insideOutline(outline, p)) continue;
                bool covered = false;
                for (const auto& piece : d.pieces) covered = covered || insideConvex(piece, p);
                EXPECT_TRUE(covered) << "segment " << i << " at (" << p.x << ", " << p.y << ")";
            }
        }
        if (c.plain) {
            // No area lost; at most a hollow's depth along the band gained.
            float band = 0.0f, length = 0.0f;
            for (size_t i = 0; i + 1 < c.stroke.size(); ++i) length += distance(c.stroke[i], c.stroke[i + 1]);
            band = std::fabs(test::signedArea(outline));
            EXPECT_GE(area, band * 0.999f);
            EXPECT_LE(area, band + length * bandHollowDepth);
            EXPECT_NEAR(d.area, area, 1e-3f * area);
        }
    }
}

TEST(BandDecomposer, CuttingAsTheStrokeGrowsGivesWhatCuttingItOnceGives) {
    for (const BandCase& c : bands()) {
        SCOPED_TRACE(c.name);
        BandDecomposer growing;
        for (size_t n = 1; n <= c.stroke.size(); ++n) {
            const std::vector<Vec2> part(c.stroke.begin(), c.stroke.begin() + static_cast<long>(n));
            const std::vector<Vec2> outline = strokeOutline(part, c.width);
            const ConvexDecomposition& grown = growing.cut(outline);
            if (n % 7 != 0 && n != c.stroke.size()) continue;
            BandDecomposer fresh;
            const ConvexDecomposition& once = fresh.cut(outline);
            ASSERT_EQ(grown.pieces, once.pieces) << "after " << n << " points";
            EXPECT_FLOAT_EQ(grown.area, once.area);
        }
        // Taken back a point (a drag undone), thinned all along, and back to the whole stroke.
        const std::vector<Vec2> shorter(c.stroke.begin(), c.stroke.end() - 1);
        for (const auto& outline : {strokeOutline(shorter, c.width), strokeOutline(c.stroke, c.width * 0.5f),
                                    strokeOutline(c.stroke, c.width)}) {
            BandDecomposer fresh;
            ASSERT_EQ(growing.cut(outline).pieces, fresh.cut(outline).pieces);
        }
    }
}

TEST(BandDecomposer, AnOutlineThatIsNoBandIsCutWhole) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<Vec2>> outlines = {
        {{0, 0}, {2, 0}, {2, 2}},                             // odd count
        {{0, 0}, {2, 0}, {nan, 1}, {2, 2}, {0, 2}, {-1, 1}},  // not finite
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}},                     // a square is a band of two cross-sections
    };
    BandDecomposer reused;
    for (const auto& outline : outlines) {
        // One cutter for them all, emptied between them: nothing of one outline may stay for the next.
        EXPECT_FALSE(reused.cut(outline).pieces.empty());
        EXPECT_TRUE(reused.cut({}).pieces.empty());
        BandDecomposer cutter;
        const ConvexDecomposition& d = cutter.cut(outline);
        const ConvexDecomposition whole = decomposePolygon({outline});
        float area = 0.0f;
        for (const auto& piece : d.pieces) area += test::signedArea(piece);
        EXPECT_NEAR(area, whole.area, 1e-4f);
        for (const auto& piece : d.pieces) EXPECT_EQ(box2d::polygonProblem(piece), nullptr);
    }
}

}  // namespace
}  // namespace pawline
