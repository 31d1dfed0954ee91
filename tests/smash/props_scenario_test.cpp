// Props a level is built around: a bomb whose blast throws the stroke that set it off, a floating block
// that stops a spinning lifter, a lift that travels by itself, and a lift that takes a stroke along as its
// child. Each is a one-idea level of the props fixture.

#include <cmath>

#include "platform/physics/rigidbody_2d.h"
#include "smash/bomb.h"
#include "smash/left_animation.h"
#include "smash/wheel.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

// The stroke dropped onto the bomb on its shelf, a moment after the blast: a pusher's blast throws it up
// and to the right, a plain one does not.
TEST(SmashProps, ABombThrowsTheStrokeThatSetItOffOnlyInAPusherLevel) {
    auto afterBlast = [](int level) {
        freshRun();
        SmashScene scene("props", level);
        EXPECT_TRUE(scene.ok());
        GameObject* bomb = scene.object("Bomb");
        if (!bomb) return Vec2{};
        scene.stroke({{-3.6f, 3.5f}, {-2.4f, 3.5f}});
        for (int i = 0; i < 120 && !bomb->getComponent<Bomb>()->hasCollided; ++i) scene.frames(1);
        EXPECT_TRUE(bomb->getComponent<Bomb>()->hasCollided) << "the stroke never reached the bomb";
        scene.frames(2);
        return scene.object("lineManager")->getComponent<Rigidbody2D>()->velocity();
    };
    const Vec2 thrown = afterBlast(1), plain = afterBlast(2);
    EXPECT_GT(thrown.x, 3.0f) << "thrown to the right";
    EXPECT_GT(thrown.y, 3.0f) << "and up";
    EXPECT_LT(plain.x, 1.0f);
    EXPECT_LT(plain.y, 1.0f) << "a plain blast throws nothing up";
}

TEST(SmashProps, AFloatingBlockStopsTheLifterForGood) {
    freshRun();
    SmashScene scene("props", 3);
    ASSERT_TRUE(scene.ok());
    GameObject* lifter = scene.object("lifter");
    ASSERT_NE(lifter, nullptr);
    auto* body = lifter->getComponent<Rigidbody2D>();
    scene.press({-3.4f, 1.2f});
    scene.dragThrough({{-3.4f, 1.2f}, {0.0f, 1.2f}});
    scene.release({0.0f, 1.2f});
    scene.frames(3);
    ASSERT_GT(body->angularVelocity(), 0.5f) << "begun to the left, the lifter turns counter-clockwise";
    // The arm swings down from the left into the block below the lifter.
    for (int i = 0; i < 120 && !scene.logged("InLine"); ++i) scene.frames(1);
    EXPECT_TRUE(scene.logged("InLine")) << "the carried stroke never met the block";
    scene.seconds(1.0f);
    EXPECT_LT(std::fabs(body->angularVelocity()), 0.05f) << "the block stopped the spin and it stays stopped";
    GameObject* stroke = scene.object("lineManager");
    EXPECT_EQ(stroke->parent(), lifter);
    EXPECT_LT(stroke->position().y, lifter->position().y) << "the arm rests hanging down on the block";
}

TEST(SmashProps, AnAutoMovingLiftTravelsBackAndForthUntapped) {
    freshRun();
    SmashScene scene("props", 4);
    ASSERT_TRUE(scene.ok());
    GameObject* lift = scene.object("Lift");
    ASSERT_NE(lift, nullptr);
    const float start = lift->position().x;
    EXPECT_TRUE(lift->getComponent<LeftAnimation>()->isMoving);
    scene.seconds(1.0f);
    EXPECT_NEAR(lift->position().x, 3.0f, 0.15f) << "one leg in its time, without a tap";
    scene.seconds(1.0f);
    EXPECT_NEAR(lift->position().x, start, 0.15f) << "and back";
}

// Where the stroke is: the middle of its bubbles (its own origin is where the pen first went down).
Vec2 middleOf(const GameObject& stroke) {
    Vec2 sum;
    int n = 0;
    for (const GameObject* child : stroke.children()) {
        if (child->name() != "Bubble") continue;
        sum = sum + child->position().xy();
        ++n;
    }
    return n ? sum * (1.0f / static_cast<float>(n)) : stroke.position().xy();
}

TEST(SmashProps, AMakeChildLiftTakesTheStrokeAlongAndLeavesItLoose) {
    freshRun();
    SmashScene scene("props", 5);
    ASSERT_TRUE(scene.ok());
    GameObject* lift = scene.object("Lift");
    ASSERT_NE(lift, nullptr);
    scene.stroke({{-3.8f, 3.5f}, {-2.2f, 3.5f}});
    GameObject* stroke = scene.object("lineManager");
    GameObject* formerParent = stroke->parent();
    for (int i = 0; i < 120 && stroke->parent() != lift; ++i) scene.frames(1);
    ASSERT_EQ(stroke->parent(), lift) << "the stroke that landed on the lift is its child";
    EXPECT_EQ(stroke->getComponent<Rigidbody2D>()->bodyType(), BodyType::dynamicBody)
        << "no sticky zone: the stroke keeps its own weight";
    EXPECT_FALSE(scene.logged("Triiger"));
    const float before = middleOf(*stroke).x;
    scene.tap(lift->position().xy());
    scene.seconds(0.5f);
    EXPECT_GT(middleOf(*stroke).x, before + 1.0f) << "the stroke rides along with the lift";
    // A post hanging low over the lift's way knocks the stroke off: from then on it is loose, and falls
    // where it was knocked off instead of following the lift across and back.
    scene.seconds(1.5f);
    EXPECT_NE(stroke->parent(), lift);
    EXPECT_EQ(stroke->parent(), formerParent);
    const float knockedOff = middleOf(*stroke).x;
    EXPECT_LT(knockedOff, 0.5f) << "held back by the post at x = 0";
    EXPECT_GT(lift->position().x, 2.0f);
    scene.seconds(2.0f);
    EXPECT_NE(stroke->parent(), lift);
    EXPECT_NEAR(middleOf(*stroke).x, knockedOff, 1.2f) << "it stays about where it fell";
    EXPECT_GT(std::fabs(middleOf(*stroke).x - lift->position().x), 2.0f) << "not dragged back by the lift";
    EXPECT_LT(middleOf(*stroke).y, -1.6f) << "off the lift, down on the ground";
}

}  // namespace
}  // namespace pawline::test
