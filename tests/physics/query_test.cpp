/*
 * Checks point and ray queries against a fixed row of box colliders: which objects are found, in
 * what order, and how masks, lengths and triggers narrow the result. The fixture's constructor
 * builds the row once the base class has installed physics, and the tests compare hits by object
 * name. No test here runs a simulation step, so the queries themselves have to take in newly made
 * colliders.
 */
#include "physics_test_support.h"

namespace pawline::test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // Boxes are centred on the given x, so the one at 2 covers 1.5 to 2.5, and gaps of 1 separate
    // neighbours. The distances expected in the tests follow from this layout.
    QueryTest() {
        // A row of walls on different layers along the x axis, each 1 wide, and a trigger.
        wall("Default", {2, 0}, layers::defaultLayer);
        wall("Wall", {4, 0}, *layers::fromName("Wall"));
        wall("Ignored", {6, 0}, layers::ignoreRaycast);
        wall("Enemy", {8, 0}, *layers::fromName("enemy"));
        GameObject& zone = object("Zone", {10, 0});
        box(zone, {1, 1}).setTrigger(true);
    }
    Collider& wall(const std::string& name, Vec2 at, int layer) {
        GameObject& o = object(name, at);
        o.setLayer(layer);
        return box(o, {1, 1});
    }
    // Keeps the order of the hits, so comparing the result also checks their sorting along the
    // ray.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
        return out;
    }
};

TEST_F(QueryTest, PointQueryWithMasks) {
    struct Case {
        Vec2 point;
        uint32_t mask;
        const char* found;
    };
    // The points 2.4 and 2.6 lie on either side of the first wall's edge at 2.5. The object at 6
    // is found with the full mask but not with the default one.
    for (const Case& c :
         {Case{{2, 0}, layers::defaultQueryMask, "Default"}, Case{{2.4f, 0.4f}, layers::all, "Default"},
          Case{{2.6f, 0}, layers::all, ""}, Case{{6, 0}, layers::defaultQueryMask, ""},
          Case{{6, 0}, layers::all, "Ignored"}, Case{{4, 0}, layers::bit(*layers::fromName("enemy")), ""},
          Case{{8, 0}, layers::bit(*layers::fromName("enemy")), "Enemy"},
          Case{{10, 0}, layers::defaultQueryMask, "Zone"}}) {
        SCOPED_TRACE(std::to_string(c.point.x) + " " + std::to_string(c.mask));
        Collider* hit = physics->overlapPoint(c.point, c.mask);
        EXPECT_EQ(hit ? hit->gameObject().name() : std::string(), c.found);
    }
    // Comes after the table because its last row relies on triggers being found; the same point
    // must now give nothing.
    physics->setQueriesHitTriggers(false);
    EXPECT_EQ(physics->overlapPoint({10, 0}), nullptr);
}

TEST_F(QueryTest, RaycastsWithLengthsAndMasks) {
    struct Case {
        Vec2 origin;
        Vec2 direction;
        float distance;
        uint32_t mask;
        std::vector<std::string> hits;
    };
    const uint32_t wallOrEnemy =
        layers::bit(*layers::fromName("Wall")) | layers::bit(*layers::fromName("enemy"));
    // Lengths are chosen around the near faces at 1.5 and 3.5: 3.6 just reaches the second wall,
    // while 1.4 stops short of the first. The ray at y = 1 passes above the boxes, which end at
    // 0.5. The ray from x = 12 runs backwards, so its names come in reverse.
    const std::vector<Case> cases = {
        {{0, 0},
         {1, 0},
         PhysicsWorld::infinity,
         layers::defaultQueryMask,
         {"Default", "Wall", "Enemy", "Zone"}},
        {{0, 0},
         {5, 0},
         PhysicsWorld::infinity,
         layers::all,
         {"Default", "Wall", "Ignored", "Enemy", "Zone"}},
        {{0, 0}, {1, 0}, 3.6f, layers::defaultQueryMask, {"Default", "Wall"}},
        {{0, 0}, {1, 0}, 1.4f, layers::defaultQueryMask, {}},
        {{0, 0}, {1, 0}, PhysicsWorld::infinity, wallOrEnemy, {"Wall", "Enemy"}},
        {{12, 0},
         {-1, 0},
         PhysicsWorld::infinity,
         layers::defaultQueryMask,
         {"Zone", "Enemy", "Wall", "Default"}},
        {{0, 1}, {1, 0}, PhysicsWorld::infinity, layers::all, {}},
        {{4, 0}, {1, 0}, 1.0f, layers::defaultQueryMask, {"Wall"}},  // starts inside: hit at once
        {{4, 0},
         {0, 0},
         PhysicsWorld::infinity,
         layers::defaultQueryMask,
         {"Wall"}},  // zero direction: point query
        {{1, 0}, {0, 0}, PhysicsWorld::infinity, layers::defaultQueryMask, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin.x) + " dir " + std::to_string(c.direction.x) + " len " +
                     std::to_string(c.distance));
        const auto hits = physics->raycastAll(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(names(hits), c.hits);
        const auto first = physics->raycast(c.origin, c.direction, c.distance, c.mask);
        // Stops the test on a mismatch, so the call to front() below never sees an empty list.
        ASSERT_EQ(first.has_value(), !c.hits.empty());
        if (first) {
            EXPECT_EQ(first->collider->gameObject().name(), c.hits.front());
        }
    }
}

TEST_F(QueryTest, HitsGiveDistancesPointsAndNormals) {
    const auto hits = physics->raycastAll({0, 0}, {1, 0}, 10.0f);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 1.5f, 0.011f);  // Box2D's polygons carry a 1 cm skin
    EXPECT_NEAR(hits[0].point.x, 1.5f, 0.011f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    // Fraction of the ray's full length: 1.5 / 10 = 0.15.
    EXPECT_NEAR(hits[0].fraction, 0.15f, 0.002f);
    EXPECT_NEAR(hits[1].distance, 3.5f, 0.011f);
    const auto inside = physics->raycast({4, 0}, {0, 2}, 5.0f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->distance, 0.0f);
    // A ray that starts inside a collider has no surface to report, so the normal is the reversed
    // unit direction: (0, 2) gives (0, -1).
    EXPECT_EQ(inside->normal, (Vec2{0, -1}));
}

TEST_F(QueryTest, QueriesSeeObjectsMadeThisFrameAndNeverAbort) {
    GameObject& late = object("Late", {0, 5});
    box(late, {1, 1});
    // The box was added just above with no step in between, and must already be found.
    EXPECT_EQ(physics->overlapPoint({0, 5})->gameObject().name(), "Late");
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(physics->overlapPoint({nan, 0}), nullptr);
    EXPECT_TRUE(physics->raycastAll({nan, 0}, {1, 0}).empty());
    EXPECT_TRUE(physics->raycastAll({0, 0}, {nan, 0}).empty());
    EXPECT_TRUE(physics->raycastAll({0, 0}, {1, 0}, -1.0f).empty());
    // Squaring 1e-30 underflows to zero in a float, so this direction cannot be normalised the
    // plain way. The origin lies in no collider, so an empty result is right even for a point
    // query.
    EXPECT_TRUE(physics->raycastAll({0, 0}, {1e-30f, 0}, 1e-30f).empty());
    // A very long ray from far away still finds four of the five objects in the row; the one on
    // the ignored layer is left out, and "Late" at y = 5 is off the line.
    EXPECT_EQ(names(physics->raycastAll({-9e4f, 0}, {1, 0}, 1e9f)).size(), 4u);
}

}  // namespace
}  // namespace pawline::test
