// The pen: where a stroke may start, how points and bubbles are laid, the bubble cap, one or two strokes.

#include "platform/core/layers.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

TEST(SmashPen, SegmentPointsAndBubblesFollowTheTravel) {
    // The first run from the touch-down point adds n + 1 points, n = travel / lineDistance rounded up.
    struct Case {
        float travel;
        int points;
    };
    for (const Case c : {Case{0.31f, 3}, Case{0.61f, 4}, Case{0.85f, 4}, Case{1.45f, 6}}) {
        SCOPED_TRACE(c.travel);
        freshRun();
        SmashScene scene("one_stroke");
        ASSERT_TRUE(scene.ok());
        SmashLineManager* pen = scene.pen();
        scene.press({-1.0f, 3.0f});
        scene.move({-1.0f + c.travel, 3.0f});
        EXPECT_EQ(pen->previewLine->positionCount(), c.points);
        EXPECT_EQ(scene.bubbles(), c.points);
        EXPECT_EQ(pen->bubbleCreated, c.points);
    }
}

TEST(SmashPen, StrokeStartsOnlyOnTheDrawingArea) {
    freshRun();
    SmashScene scene("one_stroke");
    ASSERT_TRUE(scene.ok());
    // Begun below the area and dragged into it: nothing.
    scene.press({0.0f, -2.0f});
    scene.dragThrough({{0.0f, -2.0f}, {0.0f, 3.0f}, {2.0f, 3.0f}});
    scene.release({2.0f, 3.0f});
    EXPECT_EQ(scene.bubbles(), 0);
    EXPECT_FALSE(scene.ui()->isLevelEnd);
    // A tap on the area that moves 0.3 or less leaves the pen waiting; the release does nothing.
    scene.press({0.0f, 3.0f});
    scene.move({0.2f, 3.0f});
    scene.release({0.2f, 3.0f});
    EXPECT_EQ(scene.bubbles(), 0);
    EXPECT_TRUE(scene.pen()->startedInside);
    EXPECT_FALSE(scene.ui()->isLevelEnd);
    // Bubbles are tagged, on the first stroke's layer, and all belong to the stroke body.
    scene.stroke({{-2.0f, 3.0f}, {2.0f, 3.0f}});
    GameObject* stroke = scene.object("lineManager");
    ASSERT_GT(scene.bubbles(), 10);
    for (GameObject* bubble : stroke->children()) {
        EXPECT_TRUE(bubble->compareTag("Line"));
        EXPECT_EQ(layers::name(bubble->layer()), "ball");
        auto* circle = bubble->getComponent<CircleCollider2D>();
        ASSERT_NE(circle, nullptr);
        EXPECT_FLOAT_EQ(circle->radius(), 0.2f);
        EXPECT_EQ(circle->attachedRigidbody(), stroke->getComponent<Rigidbody2D>());
    }
    EXPECT_EQ(stroke->getComponent<Rigidbody2D>()->bodyType(), BodyType::dynamicBody);
}

TEST(SmashPen, NoBubbleBeyondTheTwoHundredAndFiftieth) {
    freshRun();
    SmashScene scene("bubble_cap");
    ASSERT_TRUE(scene.ok());
    SmashLineManager* pen = scene.pen();
    // A zigzag across the wide area, far longer than 250 bubbles.
    std::vector<Vec2> zigzag;
    for (int i = 0; i < 12; ++i)
        zigzag.push_back({i % 2 == 0 ? -5.0f : 5.0f, 5.5f - static_cast<float>(i) * 0.6f});
    scene.press(zigzag.front());
    scene.dragThrough(zigzag);
    EXPECT_EQ(pen->bubbleCreated, SmashLineManager::maxBubbles);
    EXPECT_EQ(scene.bubbles(), SmashLineManager::maxBubbles);
    // The preview line stops with the bubbles, however long the scribble goes on.
    EXPECT_EQ(pen->previewLine->positionCount(), SmashLineManager::maxBubbles);
    for (int round = 0; round < 20; ++round) scene.dragThrough(zigzag);
    EXPECT_EQ(pen->previewLine->positionCount(), SmashLineManager::maxBubbles);
    scene.release(zigzag.back());
    EXPECT_EQ(scene.bubbles(), SmashLineManager::maxBubbles);
}

TEST(SmashPen, SecondStrokeOnlyWhereTheLevelAllowsTwo) {
    for (const bool two : {false, true}) {
        SCOPED_TRACE(two ? "two strokes" : "one stroke");
        freshRun();
        SmashScene scene(two ? "two_strokes" : "one_stroke");
        ASSERT_TRUE(scene.ok());
        scene.stroke({{-3.0f, 3.5f}, {-1.0f, 3.5f}});
        EXPECT_EQ(scene.ui()->isLevelEnd, !two) << "the last release starts the countdown";
        EXPECT_EQ(scene.pen()->enabled(), !two) << "the first pen hands over in a two-stroke level";
        scene.frames(2);
        scene.stroke({{1.0f, 3.5f}, {3.0f, 3.5f}});
        GameObject* second = scene.object("lineManager2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->activeSelf(), two);
        EXPECT_EQ(scene.bubbles("lineManager2") > 0, two);
        EXPECT_TRUE(scene.ui()->isLevelEnd);
        if (two) {
            for (GameObject* bubble : second->children()) EXPECT_EQ(layers::name(bubble->layer()), "Ball2");
            EXPECT_EQ(scene.ui()->currentLine, 2);
        }
        EXPECT_EQ(scene.bubbles("lineManager") > 0, true);
        // The drawing area is closed after the last stroke.
        GameObject* area = scene.object("DrawArea");
        EXPECT_FALSE(area->getComponent<Collider>()->enabled());
        const int before = scene.bubbles("lineManager") + scene.bubbles("lineManager2");
        scene.stroke({{-2.0f, 3.0f}, {2.0f, 3.0f}});
        EXPECT_EQ(scene.bubbles("lineManager") + scene.bubbles("lineManager2"), before);
    }
}

TEST(SmashPen, SegmentThroughAWallIsRefused) {
    freshRun();
    SmashScene scene("bubble_cap");
    ASSERT_TRUE(scene.ok());
    // A wall stands in the area from (3, 0.5) to (3, 3.5).
    scene.press({1.6f, 2.0f});
    scene.dragThrough({{1.6f, 2.0f}, {2.6f, 2.0f}});
    LineRenderer* line = scene.pen()->previewLine.get();
    const int before = line->positionCount();
    ASSERT_GT(before, 2);
    scene.move({4.0f, 2.0f});
    scene.move({4.0f, 3.0f});
    EXPECT_EQ(line->positionCount(), before) << "a run through the wall was added";
    EXPECT_FALSE(scene.pen()->startDrawing);
    // Round the wall's top the line goes on, joining its last point straight to the finger.
    scene.move({2.6f, 4.2f});
    EXPECT_GT(line->positionCount(), before);
    scene.move({4.0f, 4.2f});
    EXPECT_NEAR(line->getPosition(line->positionCount() - 1).x, 4.0f, 1e-4f);
    scene.release({4.0f, 4.2f});
}

}  // namespace
}  // namespace pawline::test
