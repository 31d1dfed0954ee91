/*
 * Checks how colliders become physics shapes, which body those shapes hang on, and how they follow
 * later changes to parent, scale, layout, material or activity. Each test builds its scene through
 * the shared fixture's helpers, advances it with steps(), then reads the result back from
 * attachedRigidbody(), shapeCount(), point queries or the body's motion. Some checks query
 * straight after a change with no step between, so there the change must already show in the query
 * itself.
 */
#include "platform/physics/collider.h"

#include "physics_test_support.h"

namespace pawline::test {
namespace {

using ColliderTest = PhysicsTest;

// The search for a body goes up through the parents and stops at the first one found: Deeper
// passes Bubble and reaches Stroke, while Inner carries its own body and goes no further.
TEST_F(ColliderTest, ChildCollidersJoinTheNearestBodyAboveAndLooseOnesTheStaticBody) {
    GameObject& stroke = object("Stroke", {0, 5});
    auto& rb = body(stroke);
    GameObject& bubble = object("Bubble", {1, 5}, &stroke);
    GameObject& deeper = object("Deeper", {2, 5}, &bubble);
    auto& c1 = circle(bubble, 0.2f);
    auto& c2 = circle(deeper, 0.2f);
    GameObject& inner = object("Inner", {3, 5}, &bubble);
    auto& innerBody = body(inner);
    auto& c3 = circle(inner, 0.2f);
    GameObject& wall = object("Wall", {0, 0});
    auto& c4 = box(wall, {1, 1});
    steps(1);
    EXPECT_EQ(c1.attachedRigidbody(), &rb);
    EXPECT_EQ(c2.attachedRigidbody(), &rb);
    EXPECT_EQ(c3.attachedRigidbody(), &innerBody);
    EXPECT_EQ(c4.attachedRigidbody(), nullptr);
    // Only the circles of Bubble and Deeper count here; Inner's belongs to innerBody although
    // Inner sits below Stroke in the hierarchy.
    EXPECT_EQ(rb.attachedColliders().size(), 2u);
    EXPECT_EQ(c4.shapeCount(), 1);
    // The wall joined the static body: it is found where it stands and does not fall.
    EXPECT_EQ(physics->overlapPoint({0, 0}), &c4);
    steps(10);
    EXPECT_FLOAT_EQ(wall.position().y, 0.0f);
    // The stroke falls as one body, bubbles and all.
    EXPECT_LT(stroke.position().y, 5.0f);
    // Both began at height 5, so an unchanged difference of 0 means the bubble moved rigidly with
    // the body and the body did not tilt.
    EXPECT_FLOAT_EQ(bubble.position().y - stroke.position().y, 0.0f);
}

TEST_F(ColliderTest, ACollisionShapeAddedLaterAndReparentedMovesToItsNewBody) {
    // A bubble is made as a loose collider, then parented to the stroke, as the ball drawer does.
    GameObject& stroke = object("Stroke", {0, 0});
    auto& rb = body(stroke, BodyType::kinematicBody);
    GameObject& bubble = object("Bubble", {0, 0});
    auto& c = circle(bubble, 0.2f);
    steps(1);
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    bubble.setParent(&stroke);
    bubble.setPosition({2, 0, 0});
    steps(1);
    EXPECT_EQ(c.attachedRigidbody(), &rb);
    ASSERT_EQ(rb.attachedColliders().size(), 1u);
    // A kinematic body ignores gravity, so only after this switch can the bubble's fall show that
    // the stroke's body carries it.
    rb.setBodyType(BodyType::dynamicBody);
    steps(10);
    EXPECT_LT(bubble.position().y, 0.0f);
    EXPECT_EQ(physics->overlapPoint(bubble.position().xy()), &c);
}

TEST_F(ColliderTest, EdgeColliderIsSolidFromBothSides) {
    GameObject& line = object("Line", {0, 0});
    auto& edge = line.addComponent<EdgeCollider2D>();
    // Five points span four segments, one of them of zero length, which leaves three shapes.
    edge.setPoints({{-3, 0}, {-1, 0.01f}, {-1, 0.01f}, {1, 0}, {3, 0}});
    GameObject& above = object("Above", {0, 1});
    body(above);
    circle(above, 0.25f);
    GameObject& below = object("Below", {0, -1});
    auto& rising = body(below);
    // Reversed gravity drives the lower ball up against the underside, so one run tests both faces
    // of the line.
    rising.setGravityScale(-1.0f);
    circle(below, 0.25f);
    steps(100);
    // Under the ball at x = 0 the line is about 0.005 high, which the tolerance of 0.02 absorbs on
    // top of the 0.25 radius.
    EXPECT_NEAR(above.position().y, 0.25f, 0.02f);
    EXPECT_NEAR(below.position().y, -0.25f, 0.02f);
    EXPECT_EQ(edge.shapeCount(), 3);  // the repeated point is skipped
}

TEST_F(ColliderTest, AnEdgeColliderUsesAtMostItsFirst500Points) {
    // A scribble of thousands of edges on one spot would cost Box2D a pair for each two of them.
    GameObject& line = object("Scribble", {0, 0});
    auto& edge = line.addComponent<EdgeCollider2D>();
    std::vector<Vec2> points;
    // The x coordinate alternates between 0 and 0.01, so no two neighbouring points coincide and
    // none is dropped as a repeat.
    for (int i = 0; i < 3000; ++i)
        points.push_back({0.01f * static_cast<float>(i % 2), 0.01f * static_cast<float>(i % 3)});
    edge.setPoints(points);
    steps(1);
    // 500 points joined in a row give at most 499 edges.
    EXPECT_LE(edge.shapeCount(), 499);
    EXPECT_GT(edge.shapeCount(), 100);
    bool said = false;
    for (auto& e : world.log().entries())
        said = said || e.message.find("only the first 500 of its 3000 points are used") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(ColliderTest, ScaleChangesTheShapes) {
    GameObject& pointer = object("MousePointer", {0, 0});
    body(pointer, BodyType::kinematicBody);
    auto& c = circle(pointer, 0.5f);
    steps(1);
    EXPECT_EQ(physics->overlapPoint({0.9f, 0}), nullptr);
    pointer.setLocalScale({2, 2, 2});
    // Scale 2 turns the radius of 0.5 into 1, which reaches x = 0.9. No step runs in between, so
    // the query must see the new scale by itself.
    EXPECT_EQ(physics->overlapPoint({0.9f, 0}), &c);
    GameObject& flat = object("Flat", {5, 0});
    auto& b = box(flat, {1, 1});
    flat.setLocalScale({1, 0.001f, 1});
    steps(1);
    EXPECT_EQ(b.shapeCount(), 0);    // squeezed into a sliver: no shape, no abort
    flat.setLocalScale({-2, 1, 1});  // mirrored
    steps(1);
    EXPECT_EQ(b.shapeCount(), 1);
    // The mirrored box is 2 wide around x = 5 and so covers 4 to 6; at its unscaled width it would
    // end at 5.5.
    EXPECT_EQ(physics->overlapPoint({5.9f, 0}), &b);
}

TEST_F(ColliderTest, EnableDisableAndHiding) {
    ground(0.0f);
    GameObject& ball = object("Ball", {0, 0.25f});
    body(ball);
    auto& c = circle(ball, 0.25f);
    steps(5);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);
    Collider* floor = physics->overlapPoint({0, -0.5f});
    ASSERT_NE(floor, nullptr);
    floor->setEnabled(false);
    steps(20);
    EXPECT_LT(ball.position().y, -0.5f);  // the floor no longer holds it
    c.setEnabled(false);
    // The shapes go as soon as the collider is disabled, without waiting for a step.
    EXPECT_EQ(c.shapeCount(), 0);
    floor->setEnabled(true);
    c.setEnabled(true);
    // Lifted clear of the floor first, so that the point queries below can meet only the ball.
    ball.setPosition({0, 3, 0});
    ball.setActive(false);
    EXPECT_EQ(physics->overlapPoint(ball.position().xy()), nullptr);
    ball.setActive(true);
    EXPECT_EQ(physics->overlapPoint(ball.position().xy()), &c);
}

TEST_F(ColliderTest, PolygonColliderWithSeveralPaths) {
    GameObject& o = object("Shape", {0, 0});
    auto& poly = o.addComponent<PolygonCollider2D>();
    EXPECT_EQ(poly.pathCount(), 0);
    steps(1);
    EXPECT_EQ(poly.shapeCount(), 0);  // no path: an empty collider
    // Path 1 is set before path 0 exists, so the list of paths has to grow to fit the index.
    poly.setPath(1, {{3, 0}, {4, 0}, {4, 1}, {3, 1}});
    poly.setPath(0, {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    EXPECT_EQ(poly.pathCount(), 2);
    // The U is 3 x 3 less a gap of 1 x 2, so 7, and the unit square beside it adds 1.
    EXPECT_NEAR(poly.decomposition().area, 8.0f, 1e-4f);
    EXPECT_EQ(physics->overlapPoint({1.5f, 2.0f}), nullptr);  // inside the U's gap
    EXPECT_EQ(physics->overlapPoint({0.5f, 2.0f}), &poly);
    EXPECT_EQ(physics->overlapPoint({3.5f, 0.5f}), &poly);
    // setPoints replaces both paths with one. This triangle's area is only 0.0005, so the path is
    // kept but yields no piece and no shape.
    poly.setPoints({{0, 0}, {1, 0}, {1, 0.001f}});
    steps(1);
    EXPECT_EQ(poly.pathCount(), 1);
    EXPECT_EQ(poly.shapeCount(), 0);
    EXPECT_EQ(poly.pieces().size(), 0u);
}

TEST_F(ColliderTest, SharedMaterialChangesReachEveryColliderUsingIt) {
    ground(0.0f);
    auto ice = std::make_shared<PhysicsMaterial2D>(0.0f, 0.0f);
    std::vector<Rigidbody2D*> crates;
    for (int i = 0; i < 2; ++i) {
        GameObject& crate = object("Crate" + std::to_string(i), {static_cast<float>(i) * 3.0f - 5.0f, 0.5f});
        auto& rb = body(crate);
        box(crate, {1, 1}).setMaterial(ice, "Materials/Ice");
        rb.setVelocity({2.0f, 0.0f});
        crates.push_back(&rb);
    }
    // The floor shares the same material object, so the later setFriction and setBounciness calls
    // change both sides of the contact.
    for (Collider* floor : physics->overlapPointAll({0, -0.5f})) floor->setMaterial(ice);
    steps(25);
    for (Rigidbody2D* rb : crates) EXPECT_NEAR(rb->velocity().x, 2.0f, 0.01f);  // nothing holds them back
    ice->setFriction(1.0f);
    steps(25);
    for (Rigidbody2D* rb : crates) EXPECT_NEAR(rb->velocity().x, 0.0f, 0.01f);  // both stopped
    ice->setBounciness(0.8f);
    // Hitting the floor at 5 with bounciness 0.8 sends the crate up at about 4; the limit of 2
    // leaves room for what gravity takes off within the three steps.
    crates[0]->setVelocity({0.0f, -5.0f});
    steps(3);
    EXPECT_GT(crates[0]->velocity().y, 2.0f);  // bounced
}

TEST_F(ColliderTest, TriggersDoNotPushAndCanTurnSolid) {
    ground(0.0f);
    GameObject& ball = object("Ball", {0, 0.25f});
    body(ball);
    auto& c = circle(ball, 0.25f);
    c.setTrigger(true);
    steps(10);
    EXPECT_LT(ball.position().y, 0.2f);  // falls into the floor
    // Moved above the floor before it turns solid, so it lands from above instead of starting out
    // sunk in the floor.
    ball.setPosition({0, 2, 0});
    c.setTrigger(false);
    steps(100);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);
}

TEST_F(ColliderTest, BadDataIsLoggedOnceAndNamesTheCollider) {
    GameObject& o = object("Broken", {0, 0});
    auto& c = circle(o, std::numeric_limits<float>::quiet_NaN());
    auto& poly = o.addComponent<PolygonCollider2D>();
    // Without the infinite point, (0, 0), (1, 0) and (1, 1) remain: a valid triangle, hence the
    // one shape expected below.
    poly.setPoints({{0, 0}, {1, 0}, {std::numeric_limits<float>::infinity(), 0}, {1, 1}});
    // Several steps run so that a message repeated on every step would push the counts above 1.
    steps(3);
    EXPECT_EQ(c.shapeCount(), 0);
    EXPECT_EQ(poly.shapeCount(), 1);
    int circleLines = 0, polygonLines = 0;
    for (const auto& e : world.log().entries()) {
        // rfind with position 0 matches only at the start of the message, and the comparison adds
        // 1 or 0 to the count.
        circleLines += e.message.rfind("CircleCollider2D on 'Broken': radius", 0) == 0;
        polygonLines += e.message ==
                        "PolygonCollider2D on 'Broken': path 0: 1 point is not a finite number (the "
                        "first is point 2) and left out";
    }
    EXPECT_EQ(circleLines, 1);
    EXPECT_EQ(polygonLines, 1);
}

}  // namespace
}  // namespace pawline::test
