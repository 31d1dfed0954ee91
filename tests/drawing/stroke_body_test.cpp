// The drawn body: its outline, its mass and its centre of mass, built from exact stroke points.

#include <cmath>

#include "drawing/stroke_outline.h"
#include "support/drawing_scene.h"
#include "platform/physics/physics_material_2d.h"

namespace pawline::test {
namespace {

// An absolute tolerance. The coordinates compared here stay around 5 or below, where neighbouring
// floats are less than 5e-7 apart, so it forgives rounding but not a real offset.
constexpr float tolerance = 1e-5f;

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// One outline check: the stroke points, the full widths at both ends, and the exact outline
// expected, in order.
struct OutlineCase {
    const char* name;
    std::vector<Vec2> points;
    float widthStart, widthEnd;
    std::vector<Vec2> outline;
};

// For n stroke points the outline has 2n entries: the left side from the last point back to the
// first, then the right side from first to last, so the list walks round the body as one closed
// ring. With width 0.2 each side lies 0.1 from the stroke: (0,0) to (1,0) gives (1,0.1), (0,0.1),
// (0,-0.1), (1,-0.1). At the corner, (1,0) is offset across the segment that leaves it, which goes
// up, so its left point is (0.9,0).
TEST(StrokeOutline, LeftSideBackwardsThenRightSideForwards) {
    const OutlineCase cases[] = {
        // The last point keeps the direction of the segment before it.
        {"straight to the right", {{0, 0}, {1, 0}}, 0.2f, 0.2f, {{1, 0.1f}, {0, 0.1f}, {0, -0.1f}, {1, -0.1f}}},
        {"straight down", {{0, 0}, {0, -1}}, 0.2f, 0.2f, {{0.1f, -1}, {0.1f, 0}, {-0.1f, 0}, {-0.1f, -1}}},
        {"a corner: right then up",
         {{0, 0}, {1, 0}, {1, 1}},
         0.2f,
         0.2f,
         {{0.9f, 1}, {0.9f, 0}, {0, 0.1f}, {0, -0.1f}, {1.1f, 0}, {1.1f, 1}}},
        {"widening from 0.1 to 0.3",
         {{0, 0}, {1, 0}, {2, 0}},
         0.1f,
         0.3f,
         {{2, 0.15f}, {1, 0.1f}, {0, 0.05f}, {0, -0.05f}, {1, -0.1f}, {2, -0.15f}}},
        {"no width: every outline point on the stroke", {{0, 0}, {1, 0}}, 0.0f, 0.0f, {{1, 0}, {0, 0}, {0, 0}, {1, 0}}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder reads this angle and also writes it, so every case starts again from zero
        // and no direction leaks in from the case before.
        float angle = 0.0f;
        std::vector<Vec2> outline;
        buildStrokeOutline(c.points, c.points.size(), c.widthStart, c.widthEnd, angle, outline);
        ASSERT_EQ(outline.size(), c.outline.size());
        for (size_t i = 0; i < outline.size(); ++i) expectNear(outline[i], c.outline[i], "point " + std::to_string(i));
    }
}

TEST(StrokeOutline, HalfThicknessGrowsLinearlyAlongTheStroke) {
    std::vector<Vec2> points;
    for (int i = 0; i < 11; ++i) points.push_back({0.3f * static_cast<float>(i), 0.05f * static_cast<float>(i * i)});
    float angle = 0.0f;
    std::vector<Vec2> outline;
    buildStrokeOutline(points, points.size(), 0.1f, 0.3f, angle, outline);
    ASSERT_EQ(outline.size(), 22u);
    const size_t m = points.size();
    for (size_t i = 0; i < m; ++i) {
        // The two sides of one point mirror each other around the middle of the list: for i = 0
        // they are entries 11 and 10, for i = 10 entries 21 and 0.
        const Vec2 right = outline[m + i];
        const Vec2 left = outline[m - 1 - i];
        const float half = 0.05f + 0.1f * static_cast<float>(i) / 10.0f;
        EXPECT_NEAR(distance(right, points[i]), half, tolerance) << i;
        EXPECT_NEAR(distance(left, points[i]), half, tolerance) << i;
        // Left and right lie on opposite sides of the point, across the stroke.
        expectNear((left + right) * 0.5f, points[i], "middle of " + std::to_string(i));
    }
}

// A single point has no segment to take a direction from, so the angle passed in decides where its
// two sides go. Its thickness comes from the start width: 0.2 puts the sides 0.1 away, and the end
// width of 0.4 plays no part.
TEST(StrokeOutline, SinglePointUsesTheLastDirectionAndCountLimitsThePoints) {
    float angle = 0.0f;  // pointing along +x
    std::vector<Vec2> outline;
    buildStrokeOutline({{2, 3}}, 1, 0.2f, 0.4f, angle, outline);
    ASSERT_EQ(outline.size(), 2u);
    expectNear(outline[0], {1.9f, 3}, "left");
    expectNear(outline[1], {2.1f, 3}, "right");
    // Only the first count points are stroke points; a trailing entry after them is left out.
    buildStrokeOutline({{0, 0}, {1, 0}, {5, 5}}, 2, 0.2f, 0.2f, angle, outline);
    EXPECT_EQ(outline.size(), 4u);
    // The stored angle points from the stroke to its right side, a quarter turn clockwise from the
    // drawing direction. A stroke along +x therefore leaves three quarters of a turn, 3π/2 or
    // 4.712389, and an angle of 0 puts the right side at +x, as in the single-point check above.
    EXPECT_NEAR(angle, 4.712389f, tolerance) << "the direction of (0, 0) -> (1, 0) is kept";
}

// Every segment adds its midpoint, weighted by its sample count. At 100 samples per unit a length
// of 0.25 counts 26 and 0.5 counts 51, so the two-segment case has its centre at x = (3.25 +
// 12.75) / 77, about 0.208. The added one keeps a zero-length segment from vanishing.
TEST(StrokeCentreOfMass, EachSegmentCountsFloorOfHundredTimesItsLengthPlusOne) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        int samples;
        Vec2 centre;
    };
    const Case cases[] = {
        {"one segment of 0.25", {{0, 0}, {0.25f, 0}}, 26, {0.125f, 0}},
        {"0.25 then 0.5", {{0, 0}, {0.25f, 0}, {0.25f, 0.5f}}, 26 + 51,
         {(0.125f * 26 + 0.25f * 51) / 77, (0.25f * 51) / 77}},
        {"a zero-length segment still counts once", {{1, 1}, {1, 1}}, 1, {1, 1}},
        {"a single point has no segment", {{1, 1}}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CentreOfMassSamples samples;
        addCentreOfMassSamples(c.points, c.points.size(), 100.0f, samples);
        EXPECT_EQ(samples.count, c.samples);
        // A single point yields no samples, so there is no centre to compare and the division
        // would be by zero.
        if (samples.count > 0) expectNear(samples.sum / static_cast<float>(samples.count), c.centre, "centre");
    }
}

// ---- the same through the drawing component, on the sandbox ----

struct StrokeCase {
    const char* name;
    bool dynamicMass;
    float massScale;
    std::vector<Vec2> points;  ///< the stroke points, in order; the first is where the stroke starts
    float mass;
};

std::vector<Vec2> rowOf(int count, Vec2 from, Vec2 step) {
    std::vector<Vec2> out;
    for (int i = 0; i < count; ++i) out.push_back(from + step * static_cast<float>(i));
    return out;
}

// With dynamicMass on, the released body weighs (template mass + number of points) * massScale,
// the starting point included: ten points at scale 2 give (1 + 10) * 2 = 22. With it off,
// massScale alone is the mass, however long the stroke is.
TEST(DrawnBody, MassGrowsWithThePointsUnlessItIsFixed) {
    const StrokeCase cases[] = {
        {"ten points, template mass 1, scale 2", true, 2.0f, rowOf(10, {-1, 4}, {0.25f, 0}), (1 + 10) * 2.0f},
        {"twenty-five points, scale 1", true, 1.0f, rowOf(25, {-2.5f, 4}, {0.1875f, 0.0625f}), 26.0f},
        {"dynamicMass off: the scale is the mass", false, 2.0f, rowOf(10, {-1, 4}, {0.25f, 0}), 2.0f},
        {"dynamicMass off, long stroke", false, 3.5f, rowOf(25, {-2.5f, 4}, {0.1875f, 0.0625f}), 3.5f},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingScene scene("Sandbox");
        ASSERT_TRUE(scene.ok());
        DrawingManager& dm = scene.drawing();
        dm.dynamicMass = c.dynamicMass;
        dm.massScale = c.massScale;
        scene.startStrokeAt(c.points.front());
        for (size_t i = 1; i < c.points.size(); ++i) scene.samplePointer(c.points[i]);
        // posCount is one less than the number of points, 9 for a stroke of ten. A rejected sample
        // would change the expected mass, so this is settled before the mass is looked at.
        ASSERT_EQ(dm.posCount + 1, static_cast<int>(c.points.size())) << "every point was accepted";
        Rigidbody2D* body = scene.body();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass(), 1.0f) << "the template's mass while drawing";
        // The computed mass and the dynamic body type are checked only after the release; until
        // then the body keeps the template's mass.
        dm.onTouchUp();
        EXPECT_FLOAT_EQ(body->mass(), c.mass);
        EXPECT_EQ(body->bodyType(), BodyType::dynamicBody);
    }
}

// The three midpoints are weighted 26, 51 and 101, which puts the centre near (-0.485, 4.355),
// pulled towards the long last segment. A plain average of the four points would land elsewhere.
TEST(DrawnBody, CentreOfMassIsTheSampleWeightedMiddleOfTheSegments) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    // Segments of 0.25, 0.5 and 1.0: 26, 51 and 101 samples of their midpoints.
    const std::vector<Vec2> points = {{-1, 4}, {-0.75f, 4}, {-0.75f, 4.5f}, {0.25f, 4.5f}};
    scene.startStrokeAt(points[0]);
    for (size_t i = 1; i < points.size(); ++i) scene.samplePointer(points[i]);
    dm.onTouchUp();
    EXPECT_EQ(dm.centerOfMassCount, 26 + 51 + 101);
    const Vec2 expected = (Vec2{-0.875f, 4} * 26.0f + Vec2{-0.75f, 4.25f} * 51.0f + Vec2{-0.25f, 4.5f} * 101.0f) / 178.0f;
    expectNear(dm.centerOfMass, expected, "the component's centre");
    expectNear(scene.body()->centerOfMass(), expected, "the body's centre (relative to the body at the origin)");
    EXPECT_EQ(dm.newVerticies.size(), points.size() + 1) << "the stroke points and the trailing entry";
}

TEST(DrawnBody, OutlineOfEveryAcceptedPointReachesTheCollider) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    // Equal widths keep the outline at a constant 0.1 from the stroke, so the expected corners can
    // be written down directly.
    dm.widthStart = 0.2f;
    dm.widthEnd = 0.2f;
    scene.startStrokeAt({0, 4});
    PolygonCollider2D* collider = scene.collider();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_TRUE(collider->points().empty()) << "no outline before the second point";
    scene.samplePointer({1, 4});
    const std::vector<Vec2> expected = {{1, 4.1f}, {0, 4.1f}, {0, 3.9f}, {1, 3.9f}};
    ASSERT_EQ(dm.newVerticies2.size(), 4u);
    for (size_t i = 0; i < 4; ++i) expectNear(dm.newVerticies2[i], expected[i], "outline " + std::to_string(i));
    EXPECT_EQ(collider->points(), dm.newVerticies2);
    EXPECT_TRUE(collider->isTrigger()) << "a trigger while drawing";
    EXPECT_EQ(collider->material().get(), dm.material.asset.get());
    // Matching points do not prove that the physics has a shape, so the shape count is read
    // separately, after a flush.
    scene.physics().flush();
    EXPECT_GT(collider->shapeCount(), 0);

    // A third point makes six outline entries, two for each stroke point.
    scene.samplePointer({1, 5});
    EXPECT_EQ(collider->points().size(), 6u);
    dm.onTouchUp();
    EXPECT_FALSE(collider->isTrigger()) << "solid once converted";
    EXPECT_EQ(collider->points().size(), 6u) << "the trailing entry is not part of the outline";
    EXPECT_EQ(scene.preview()->positionCount(), 3);
}

TEST(DrawnBody, PreviewLineIsRelativeToTheBodyAndFallsWithIt) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    scene.startStrokeAt({-1, 4});
    // The samples follow a parabola from (-1,4) to (1,8), and the release comes at that last
    // point.
    for (int i = 1; i <= 8; ++i) scene.samplePointer({-1 + 0.25f * static_cast<float>(i), 4 + 0.0625f * static_cast<float>(i * i)});
    scene.release({1, 8});
    GameObject& body = *scene.drawing().clone.get();
    LineRenderer& line = *scene.preview();
    EXPECT_FALSE(line.useWorldSpace);
    // A copy taken before the fall. If the line's own points were moved instead of the body, the
    // comparison after the fall would show it.
    const std::vector<Vec3> local = line.positions;
    const Vec3 firstBefore = body.transformPoint(local.front());
    scene.frames(180);
    EXPECT_EQ(line.positions, local) << "the points stay relative to the body";
    EXPECT_LT(body.position().y, -0.5f) << "the body fell";
    // Only the amount of turning matters, so the sign is dropped.
    EXPECT_GT(std::fabs(body.rotation()), 0.05f) << "it landed on the slopes and turned";
    // The same local point under the body's new pose: since the local points did not change, any
    // drop seen here comes from the body alone.
    const Vec3 firstAfter = body.transformPoint(local.front());
    EXPECT_LT(firstAfter.y, firstBefore.y) << "the visible line went down with the body";
}

}  // namespace
}  // namespace pawline::test
