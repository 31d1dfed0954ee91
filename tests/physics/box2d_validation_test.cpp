/*
 * Checks the box2d wrapper functions that stand between the program and Box2D, whose own checks
 * are asserts that end the test binary. Unusable input must come back as an empty optional, a null
 * pointer or false, and accepted input then goes to Box2D itself, so getting through the call is
 * part of the test. The tests go from single shapes to mass data, then to operations on bodies in
 * a world, and end with a listener that tries to change the world in the middle of a step. Apart
 * from two constants they share no state and can run in any order.
 */
#include "platform/physics/box2d_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace pawline {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// polygonProblem returns null for a usable polygon and otherwise a text, which the failure message
// prints. polygon() must agree with it in each case and hold a shape exactly where there is no
// problem.
TEST(Box2dValidation, PolygonsAreAcceptedOnlyWhenBox2dKeepsThemWhole) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        bool accepted;
    };
    // Several limits are tried from both sides: 8 corners pass and 9 do not, a strip 1 x 0.01
    // passes and 1 x 0.004 does not, 9e4 is in range and 2e5 is not. The clockwise entry is the
    // unit square with its corners in reverse order.
    const std::vector<Case> cases = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"octagon",
         {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}},
         true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points",
         {{1, 0},
          {0.77f, 0.64f},
          {0.17f, 0.98f},
          {-0.5f, 0.87f},
          {-0.94f, 0.34f},
          {-0.94f, -0.34f},
          {-0.5f, -0.87f},
          {0.17f, -0.98f},
          {0.77f, -0.64f}},
         false},
        {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"nearly collinear middle point", {{0, 0}, {1, 0.00001f}, {2, 0}, {1, 1}}, false},
        {"points closer than the weld", {{0, 0}, {1, 0}, {1.001f, 0.0005f}, {0, 1}}, false},
        {"concave", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, false},
        {"sliver 1 x 0.001", {{0, 0}, {1, 0}, {1, 0.001f}, {0, 0.001f}}, false},
        {"sliver 1 x 0.004", {{0, 0}, {1, 0}, {1, 0.004f}, {0, 0.004f}}, false},
        {"thin but usable 1 x 0.01", {{0, 0}, {1, 0}, {1, 0.01f}, {0, 0.01f}}, true},
        {"NaN", {{0, 0}, {1, 0}, {nan, 1}}, false},
        {"infinity", {{0, 0}, {inf, 0}, {0, 1}}, false},
        {"beyond the range", {{2e5f, 0}, {2e5f + 1, 0}, {2e5f, 1}}, false},
        {"far but in range", {{9e4f, 9e4f}, {9e4f + 1, 9e4f}, {9e4f + 1, 9e4f + 1}, {9e4f, 9e4f + 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box2d::polygonProblem(c.points) == nullptr, c.accepted)
            << (box2d::polygonProblem(c.points) ? box2d::polygonProblem(c.points) : "");
        auto shape = box2d::polygon(c.points);  // Box2D itself is called for the accepted ones
        ASSERT_EQ(shape.has_value(), c.accepted);
        if (shape) {
            // Box2D's Set welds close points and builds its own hull, so a smaller count would
            // mean it dropped a corner that the check let through.
            EXPECT_EQ(shape->m_count, static_cast<int32>(c.points.size()));
            b2MassData md;
            shape->ComputeMass(&md, 1.0f);
            EXPECT_GT(md.mass, 0.0f);
        }
    }
}

// Random convex polygons pushed towards every degenerate case: tiny, thin, nearly straight corners,
// far from the origin. Whatever the check accepts goes straight into b2PolygonShape::Set and its mass
// computation, which abort the test binary if the check was wrong.
TEST(Box2dValidation, AcceptedPolygonsNeverTripBox2d) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int accepted = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // Draws from [0, 1) give 3 to 8 corners: 0.99 * 6 = 5.94 is cut to 5, which makes 8.
        const int n = 3 + static_cast<int>(unit(rng) * 6.0f);
        // The exponent is drawn evenly, so tiny sizes come up as often as large ones. Scale runs
        // from 0.001 to 10 and squash from 1 down to 0.0001; a draw of 0.5 gives 0.1 and 0.01.
        const float scale = std::pow(10.0f, -3.0f + 4.0f * unit(rng));
        const float squash = std::pow(10.0f, -4.0f * unit(rng));
        // The comparison counts as 0 or 1, so only every third trial moves x, by up to 1e5 either
        // way. Out there neighbouring floats lie about 0.008 apart, and small polygons collapse
        // onto a few distinct points.
        const Vec2 center{(unit(rng) - 0.5f) * 2e5f * (trial % 3 == 0), (unit(rng) - 0.5f) * 100.0f};
        std::vector<float> angles;
        for (int i = 0; i < n; ++i) angles.push_back(unit(rng) * 2.0f * pi);
        // Rising angles put the corners in counter-clockwise order; unsorted, the outline would
        // cross itself and hardly any polygon would be accepted.
        std::sort(angles.begin(), angles.end());
        if (trial % 5 == 0) angles[1] = angles[0] + 1e-5f;  // a corner close to straight
        std::vector<Vec2> points;
        for (float a : angles)
            points.push_back(center + Vec2{std::cos(a) * scale, std::sin(a) * scale * squash});
        if (auto shape = box2d::polygon(points)) {
            ++accepted;
            b2MassData md;
            shape->ComputeMass(&md, 1.0f);
            ASSERT_TRUE(std::isfinite(md.I));
        }
    }
    EXPECT_GT(accepted, 1000);  // the generator does produce usable polygons, so the loop tested something
}

TEST(Box2dValidation, CirclesEdgesAndPolylines) {
    EXPECT_TRUE(box2d::circle({0, 0}, 0.5f));
    EXPECT_FALSE(box2d::circle({0, 0}, 0.0f));
    EXPECT_FALSE(box2d::circle({0, 0}, -1.0f));
    EXPECT_FALSE(box2d::circle({0, 0}, nan));
    EXPECT_FALSE(box2d::circle({nan, 0}, 1.0f));

    EXPECT_TRUE(box2d::edge({0, 0}, {1, 0}));
    EXPECT_FALSE(box2d::edge({0, 0}, {0.004f, 0}));
    EXPECT_FALSE(box2d::edge({0, 0}, {inf, 0}));

    // Seven points must come down to three: the start counts once despite its repeat and the
    // neighbour 0.001 away, the NaN point goes, and (1, 0.002) gives way to (1, 0).
    const std::vector<Vec2> line = {{0, 0}, {0, 0}, {0.001f, 0}, {1, 0}, {nan, 0}, {1, 0.002f}, {2, 0}};
    const std::vector<Vec2> welded = box2d::weldPolyline(line);
    ASSERT_EQ(welded.size(), 3u);
    EXPECT_EQ(welded[1], (Vec2{1, 0}));
    for (size_t i = 0; i + 1 < welded.size(); ++i) EXPECT_TRUE(box2d::edge(welded[i], welded[i + 1]));
}

// Box2D takes the inertia about the body's origin, subtracts mass * |center|^2 and asserts that
// the rest is positive. For mass 5 at (5e4, -5e4) that is 5 * 5e9 = 2.5e10 against a given inertia
// of 1e-6, so massData cannot pass such numbers on unchanged.
TEST(Box2dValidation, MassDataAlwaysLeavesBox2dAPositiveInertia) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = box2d::createBody(world, def);
    ASSERT_NE(body, nullptr);
    struct Case {
        float mass;
        Vec2 center;
        float inertia;
        bool usable;
    };
    // Only values that are not finite are refused. Zero mass and zero inertia count as usable and
    // are brought into the allowed range.
    for (const Case& c :
         {Case{1, {0, 0}, 0.1f, true}, Case{1, {0, 0}, 0, true}, Case{0, {0, 0}, 0, true},
          Case{5, {5e4f, -5e4f}, 1e-6f, true}, Case{1e9f, {100, 0}, 1e-9f, true},
          Case{0, {0, 8.8e-44f}, 8.9e-44f, true},  // denormals: one over that inertia would be infinite
          Case{nan, {0, 0}, 1, false}, Case{1, {nan, 0}, 1, false}, Case{1, {0, 0}, inf, false}}) {
        SCOPED_TRACE(c.mass);
        auto data = box2d::massData(c.mass, c.center, c.inertia);
        ASSERT_EQ(data.has_value(), c.usable);
        if (!data) continue;
        EXPECT_GE(data->mass, box2d::minMass);
        EXPECT_LE(data->mass, box2d::maxMass);
        EXPECT_TRUE(box2d::setMassData(*body, *data));  // aborts the binary if the inertia were not positive
        EXPECT_GT(body->GetInertia(), 0.0f);
        // The largest torque meets whatever inertia was just set, so an inertia left too small
        // would show as an angle that is no longer finite.
        box2d::applyTorque(*body, box2d::maxForce);
        box2d::step(world, 0.02f, 8, 3);
        EXPECT_TRUE(std::isfinite(body->GetAngle()));
    }
}

TEST(Box2dValidation, BodyOperationsRefuseWhatWouldBreakTheWorld) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(nan, 0);
    EXPECT_EQ(box2d::createBody(world, def), nullptr);
    // The position is made good again, so that the infinite velocity alone causes the next
    // refusal.
    def.position.Set(0, 0);
    def.linearVelocity.Set(inf, 0);
    EXPECT_EQ(box2d::createBody(world, def), nullptr);
    def.linearVelocity.Set(1e30f, 0);  // merely large: clamped
    b2Body* body = box2d::createBody(world, def);
    ASSERT_NE(body, nullptr);
    EXPECT_LE(body->GetLinearVelocity().Length(), box2d::maxSpeed * 1.001f);

    EXPECT_FALSE(box2d::setTransform(*body, {nan, 0}, 0));
    EXPECT_FALSE(box2d::setTransform(*body, {0, 0}, inf));
    EXPECT_FALSE(box2d::setLinearVelocity(*body, {nan, 0}));
    EXPECT_FALSE(box2d::applyForce(*body, {inf, 0}, {0, 0}));
    EXPECT_FALSE(box2d::applyTorque(*body, nan));
    EXPECT_TRUE(box2d::applyForce(*body, {1e38f, 0}, {0, 0}));  // clamped, so the step stays finite
    EXPECT_FALSE(box2d::step(world, 0.0f, 8, 3));
    EXPECT_FALSE(box2d::step(world, nan, 8, 3));
    EXPECT_TRUE(box2d::step(world, 0.02f, 8, 3));
    // Neither the refused NaN and infinity nor the clamped force may have left a trace that spoils
    // the position.
    EXPECT_TRUE(std::isfinite(body->GetPosition().x));

    // The body has no fixture, so this callback is not reached; the tests below ask only whether
    // the ray itself is accepted.
    struct Nothing : b2RayCastCallback {
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override { return 1.0f; }
    } nothing;
    EXPECT_FALSE(box2d::rayCast(world, nothing, {1, 1}, {1, 1}));  // Box2D asserts on a zero-length ray
    EXPECT_FALSE(box2d::rayCast(world, nothing, {1, 1}, {nan, 1}));
    EXPECT_TRUE(box2d::rayCast(world, nothing, {1, 1}, {2, 1}));
}

// Box2D asserts when bodies or fixtures change while it steps; a listener that tries it is refused.
TEST(Box2dValidation, NothingChangesWhileTheWorldSteps) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef ground;
    b2Body* floor = box2d::createBody(world, ground);
    auto box = box2d::polygon(std::vector<Vec2>{{-5, -1}, {5, -1}, {5, 0}, {-5, 0}});
    ASSERT_TRUE(box);
    box2d::createFixture(*floor, *box, 0.4f, 0, false, 0);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The floor's top is at y = 0 and the ball's radius is 0.5, so at 0.45 they overlap by 0.05
    // and the contact begins in the very first step.
    def.position.Set(0, 0.45f);
    b2Body* ball = box2d::createBody(world, def);
    auto circle = box2d::circle({0, 0}, 0.5f);
    box2d::createFixture(*ball, *circle, 0.4f, 0, false, 0);

    struct Meddler : b2ContactListener {
        b2World* world = nullptr;
        b2Body* ball = nullptr;
        int refused = 0;
        void BeginContact(b2Contact*) override {
            // Each refusal adds one, whether it is told by false or by null, so the single contact
            // must bring the count to five.
            refused += !box2d::setType(*ball, b2_staticBody);
            refused += !box2d::setTransform(*ball, {0, 5}, 0);
            refused += box2d::createBody(*world, b2BodyDef()) == nullptr;
            refused += !box2d::destroyBody(*world, ball);
            refused += !box2d::setMassData(*ball, *box2d::massData(1, {0, 0}, 1));
        }
    } meddler;
    meddler.world = &world;
    meddler.ball = ball;
    world.SetContactListener(&meddler);
    box2d::step(world, 0.02f, 8, 3);
    EXPECT_EQ(meddler.refused, 5);
    // The world holds only a pointer to the listener, and meddler is destroyed before world.
    world.SetContactListener(nullptr);
}

}  // namespace
}  // namespace pawline
