#include "physics_test_support.h"

namespace pawline::test {
namespace {

using SyncTest = PhysicsTest;

TEST_F(SyncTest, CodeThatMovesAnObjectMovesItsBody) {
    GameObject& ball = object("Ball", {0, 0});
    auto& rb = body(ball);
    rb.setGravityScale(0.0f);
    rb.setVelocity({1.0f, 0.0f});
    circle(ball, 0.25f);
    steps(1);
    ball.setPosition({5, 5, 2});
    ball.setRotation(1.0f);
    EXPECT_EQ(physics->overlapPoint({5, 5}), ball.getComponent<Collider>());  // at once, for queries too
    steps(1);
    EXPECT_NEAR(ball.position().x, 5.02f, 1e-5f);  // kept its velocity from the new place
    EXPECT_FLOAT_EQ(ball.position().z, 2.0f);      // depth is the object's own
    EXPECT_NEAR(ball.rotation(), 1.0f, 1e-6f);
}

TEST_F(SyncTest, ColliderOnChildMovedByCodeMovesOnTheBody) {
    GameObject& stroke = object("Stroke", {0, 0});
    body(stroke, BodyType::kinematicBody);
    GameObject& bubble = object("Bubble", {1, 0}, &stroke);
    auto& c = circle(bubble, 0.2f);
    EXPECT_EQ(physics->overlapPoint({1, 0}), &c);
    bubble.setLocalPosition({0, 3, 0});
    EXPECT_EQ(physics->overlapPoint({1, 0}), nullptr);
    EXPECT_EQ(physics->overlapPoint({0, 3}), &c);
}

// The drawn line hanging from the rising spider: the line keeps its own body but is carried by its parent.
TEST_F(SyncTest, LineHangingFromTheRisingSpiderIsCarried) {
    GameObject& spider = object("Spider", {0, 0});
    auto& spiderBody = body(spider);
    circle(spider, 0.3f).setTrigger(true);
    spiderBody.setGravityScale(-0.1f);
    GameObject& line = object("Drawing0", {0, -1});
    auto& lineBody = body(line);
    lineBody.setGravityScale(0.0f);
    line.addComponent<PolygonCollider2D>().setPoints(strokeOutline({{-1, -1}, {0, -1.2f}, {1, -1}}, 0.1f));
    line.setPosition({0, 0, 0});
    steps(1);
    line.setParent(&spider);
    const float startOffset = line.position().y - spider.position().y;
    steps(100);
    EXPECT_GT(spider.position().y, 0.3f);  // the spider rose
    EXPECT_NEAR(line.position().y - spider.position().y, startOffset, 1e-3f);
    // The line's own body is where its object is.
    EXPECT_EQ(physics->overlapPoint(line.transformPoint({0, -1.2f, 0}).xy()),
              static_cast<Collider*>(line.getComponent<PolygonCollider2D>()));
    // Its own motion still counts: pushed sideways, it drifts while it is carried.
    lineBody.setVelocity({1.0f, 0.0f});
    steps(50);
    EXPECT_NEAR(line.position().x - spider.position().x, 1.0f, 0.02f);
}

// A kinematic stroke fixed to a moving lift rides with it and carries what lies on it.
TEST_F(SyncTest, KinematicStrokeOnAMovingLiftRidesAndCarries) {
    GameObject& lift = object("Lift", {0, 0});
    body(lift, BodyType::kinematicBody);
    box(lift, {4, 0.2f});
    GameObject& stroke = object("Stroke", {0, 0.3f});
    body(stroke, BodyType::kinematicBody);
    box(stroke, {3, 0.2f});
    stroke.setParent(&lift);
    GameObject& crate = object("Crate", {0, 0.9f});
    body(crate);
    box(crate, {0.5f, 0.5f});
    steps(30);  // the crate settles on the stroke
    const float restingGap = crate.position().y - stroke.position().y;
    // The lift moves up 2 units in 2 seconds, the way a tween moves it: its local position, every frame.
    for (int frame = 0; frame < 120; ++frame) {
        lift.setLocalPosition({0, 2.0f * static_cast<float>(frame + 1) / 120.0f, 0});
        world.frame(1.0f / 60.0f);
        if (frame > 10) {
            ASSERT_NEAR(crate.position().y - stroke.position().y, restingGap, 0.02f) << frame;
        }
    }
    EXPECT_NEAR(stroke.position().y, 2.3f, 1e-5f);
    EXPECT_EQ(physics->overlapPoint({1.4f, 2.3f}), stroke.getComponent<Collider>());
    steps(30);  // the crate flies on a little when the lift stops, and lands again
    // Sideways too: the crate rides along by friction.
    const float crateStart = crate.position().x;
    for (int frame = 0; frame < 60; ++frame) {
        lift.setLocalPosition({static_cast<float>(frame + 1) / 60.0f, 2.0f, 0});
        world.frame(1.0f / 60.0f);
    }
    steps(30);
    EXPECT_NEAR(crate.position().x - crateStart, 1.0f, 0.25f);
    EXPECT_NEAR(crate.position().y - stroke.position().y, restingGap, 0.02f);
}

// A kinematic stroke spinning with the lifter wheel: carried round, and it pushes what it sweeps into.
TEST_F(SyncTest, KinematicStrokeSpinsWithTheLifterWheel) {
    GameObject& wheel = object("lifter", {0, 0});
    auto& wheelBody = body(wheel);
    wheelBody.setGravityScale(0.0f);
    wheelBody.setAngularDrag(0.0f);
    wheelBody.setAngularVelocity(2.0f);
    GameObject& stroke = object("Stroke", {1.5f, 0});
    auto& strokeBody = body(stroke, BodyType::kinematicBody);
    box(stroke, {1.0f, 0.2f});
    stroke.setParent(&wheel);
    const Vec3 fixedAt = stroke.localPosition();
    GameObject& enemy = object("Enemy", {0, 1.6f});
    auto& enemyBody = body(enemy);
    enemyBody.setGravityScale(0.0f);
    circle(enemy, 0.2f);
    steps(50);  // one second: the wheel turns 2 radians
    EXPECT_NEAR(wheel.rotation(), 2.0f, 0.02f);
    EXPECT_NEAR(stroke.position().x, 1.5f * std::cos(wheel.rotation()), 1e-3f);
    EXPECT_NEAR(stroke.position().y, 1.5f * std::sin(wheel.rotation()), 1e-3f);
    EXPECT_NEAR(stroke.rotation(), wheel.rotation(), 1e-5f);
    EXPECT_EQ(physics->overlapPoint(stroke.position().xy()), stroke.getComponent<Collider>());
    // Fixed to the wheel: its own place on it and its own velocity do not creep.
    EXPECT_EQ(stroke.localPosition(), fixedAt);
    EXPECT_EQ(strokeBody.velocity(), (Vec2{0.0f, 0.0f}));
    // The enemy stood in the stroke's path a quarter turn in: it was swept away with the stroke's speed.
    EXPECT_GT(enemyBody.velocity().length(), 1.0f);
}

TEST_F(SyncTest, StaticColliderUnderAMovingParentFollowsIt) {
    GameObject& platform = object("Platform", {0, 0});
    GameObject& part = object("Part", {1, 0}, &platform);
    auto& c = box(part, {0.5f, 0.5f});
    steps(1);
    platform.setPosition({0, 5, 0});
    platform.setRotation(pi / 2);
    steps(1);
    EXPECT_EQ(physics->overlapPoint({0, 6}), &c);
}

}  // namespace
}  // namespace pawline::test
