// The simpler pen: any touch draws, only every tenth bubble has a circle, the release hands the points to
// the edge shape and drops the body.

#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "smash/smash_line_new.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

TEST(SmashLineNewPen, EveryTenthBubbleHasACircleAndTheReleaseDropsTheEdge) {
    freshRun();
    SmashScene scene("one_stroke");
    ASSERT_TRUE(scene.ok());
    // This scene's own pen steps aside for the simpler one.
    scene.pen()->setEnabled(false);
    GameObject& stroke = scene.world().createObject("SimpleStroke");
    stroke.addComponent<LineRenderer>();
    stroke.addComponent<Rigidbody2D>().setBodyType(BodyType::kinematicBody);
    auto& edge = stroke.addComponent<EdgeCollider2D>();
    auto& pen = stroke.addComponent<SmashLineNew>();
    scene.frames(1);
    // Begun outside any drawing area, it draws all the same.
    scene.press({-4.0f, -3.0f});
    scene.dragThrough({{-4.0f, -3.0f}, {4.0f, -3.0f}});
    const int made = pen.bubbleCreated;
    ASSERT_GT(made, 20);
    int circles = 0, tagged = 0;
    for (GameObject* bubble : stroke.children()) {
        circles += bubble->getComponent<CircleCollider2D>() ? 1 : 0;
        tagged += bubble->compareTag("Line") ? 1 : 0;
    }
    EXPECT_EQ(circles, (made + 9) / 10) << "the 1st, 11th, 21st, ... bubble";
    EXPECT_EQ(tagged, 0);
    EXPECT_FALSE(scene.ui()->isLevelEnd);
    scene.release({4.0f, -3.0f});
    EXPECT_TRUE(scene.ui()->isLevelEnd);
    EXPECT_EQ(stroke.getComponent<Rigidbody2D>()->bodyType(), BodyType::dynamicBody);
    EXPECT_EQ(edge.pointCount(), pen.previewLine->positionCount());
    EXPECT_NEAR(edge.points().back().x, pen.previewLine->getPosition(pen.previewLine->positionCount() - 1).x,
                1e-5f);
    EXPECT_GT(edge.points().back().x, 3.6f);
}

}  // namespace
}  // namespace pawline::test
