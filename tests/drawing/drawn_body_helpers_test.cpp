// The helpers around the drawing: DestroyPath's countdown, FreezeMoving, the tutorial hand and the
// tuning panel.

#include <memory>

#include "drawing/adjustment.h"
#include "drawing/destroy_path.h"
#include "drawing/freeze_moving.h"
#include "support/drawing_scene.h"
#include "platform/physics/physics_material_2d.h"
#include "drawing/hand_script.h"

namespace pawline::test {
namespace {

// Frames of 1/64 s add up to 2 s exactly after 128 of them, so "the frame at which the sum reaches 2 s"
// is a precise frame.
constexpr float exactFrame = 1.0f / 64.0f;

/// Draws a stroke in the sandbox and keeps the finger down at its end.
void drawAndHold(DrawingScene& scene) {
    // The press must come first, as the drag continues that touch. Leaving out the release lets
    // each test choose the frame on which the countdown may begin.
    scene.press({-2, 4});
    scene.drag({-2, 4}, {1, 4.5f});
}

TEST(DestroyPath, RemovesTheBodyOnTheFrameTheFrameTimesReachLifeTime) {
    DrawingScene scene("Sandbox", exactFrame);
    ASSERT_TRUE(scene.ok());
    // Set before the stroke begins, because the new body's DestroyPath takes its settings from the
    // manager; the two checks after drawing confirm it.
    scene.drawing().isPermanent = false;
    scene.drawing().lifeTime = 2.0f;
    drawAndHold(scene);
    // A weak pointer does not keep the body alive, so expired() tells when it is really gone. The
    // raw countdown pointer may be used only until then.
    std::weak_ptr<GameObject> body = scene.drawing().clone->weak_from_this();
    auto* countdown = body.lock()->getComponent<DestroyPath>();
    EXPECT_FALSE(countdown->isPermanent);
    EXPECT_EQ(countdown->destroyCounter, 2.0f);
    scene.frames(20);
    EXPECT_FALSE(countdown->canDestroy) << "waiting while the finger is down";
    scene.release({1, 4.5f});  // the countdown's first frame
    EXPECT_TRUE(countdown->canDestroy);
    EXPECT_EQ(countdown->destroyCounter, 2.0f - exactFrame);
    // The release frame already counted once, so this makes 127 frames and leaves 2 - 127/64 =
    // 1/64 s.
    scene.frames(126);
    ASSERT_FALSE(body.expired()) << "127 frames: 1/64 s short of 2 s";
    EXPECT_FALSE(body.lock()->destroyed());
    scene.frames(1);
    EXPECT_TRUE(body.expired()) << "removed on the 128th frame";
}

// EndLevel ends the stroke while the finger is still down, but that alone must not start the
// countdown; only the release does.
TEST(DestroyPath, AStrokeEndedByEndLevelCountsFromTheLaterRelease) {
    DrawingScene scene("Sandbox", exactFrame);
    ASSERT_TRUE(scene.ok());
    scene.drawing().isPermanent = false;
    drawAndHold(scene);
    std::weak_ptr<GameObject> body = scene.drawing().clone->weak_from_this();
    auto* countdown = body.lock()->getComponent<DestroyPath>();
    scene.drawing().EndLevel();
    // 200 frames are 3.125 s, well over the 2 s that the counter still shows afterwards.
    scene.frames(200);  // the finger stays down for longer than lifeTime
    EXPECT_FALSE(countdown->canDestroy);
    EXPECT_EQ(countdown->destroyCounter, 2.0f);
    scene.release({1, 4.5f});
    // Together with the release frame this is 127 frames, so the body must go on the next one, as
    // after an ordinary stroke.
    scene.frames(126);
    EXPECT_FALSE(body.expired());
    scene.frames(1);
    EXPECT_TRUE(body.expired());
}

// A lifeTime of zero means no expiry, not immediate removal. In all three cases the counter must
// keep its starting value, which shows that it never ran.
TEST(DestroyPath, PermanentBodiesAndLifeTimesOfZeroOrLessNeverExpire) {
    struct Case {
        const char* name;
        bool permanent;
        float lifeTime;
    };
    const Case cases[] = {{"permanent (as set-up leaves it)", true, 2.0f},
                          {"lifeTime 0", false, 0.0f},
                          {"negative lifeTime", false, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingScene scene("Sandbox", exactFrame);
        ASSERT_TRUE(scene.ok());
        scene.drawing().isPermanent = c.permanent;
        scene.drawing().lifeTime = c.lifeTime;
        drawAndHold(scene);
        std::weak_ptr<GameObject> body = scene.drawing().clone->weak_from_this();
        scene.release({1, 4.5f});
        // 320 frames are 5 s, more than twice the longest lifeTime in the table.
        scene.frames(64 * 5);
        ASSERT_FALSE(body.expired());
        EXPECT_EQ(body.lock()->getComponent<DestroyPath>()->destroyCounter, c.lifeTime);
    }
}

// One frame is 0.015625 s, so the first subtraction already takes 0.001 below zero. Unlike a
// lifeTime of 0, this small positive value does expire.
TEST(DestroyPath, ALifeTimeShorterThanAFrameRemovesTheBodyOnTheReleaseFrame) {
    DrawingScene scene("Sandbox", exactFrame);
    ASSERT_TRUE(scene.ok());
    scene.drawing().isPermanent = false;
    scene.drawing().lifeTime = 0.001f;
    drawAndHold(scene);
    std::weak_ptr<GameObject> body = scene.drawing().clone->weak_from_this();
    // The release converts the body, gives it a FreezeMoving and removes it, all in one frame.
    scene.release({1, 4.5f});
    EXPECT_TRUE(body.expired());
    scene.frames(3);
    EXPECT_TRUE(scene.drawnBodies().empty());
}

// The release starts the countdown only for the body with the newest number. Moving the counter on
// makes Drawing0 an older body, which then stays.
TEST(DestroyPath, ABodyThatIsNoLongerTheNewestAtTheReleaseKeepsWaiting) {
    DrawingScene scene("Sandbox", exactFrame);
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    dm.isPermanent = false;
    dm.lifeTime = 0.5f;
    drawAndHold(scene);
    std::weak_ptr<GameObject> body = dm.clone->weak_from_this();
    ASSERT_EQ(body.lock()->name(), "Drawing0");
    DrawingManager::cloneNumber = 2;  // as if another body had been made since
    scene.release({1, 4.5f});
    // 64 frames are 1 s, twice this test's lifeTime, so a running countdown would have removed the
    // body by now.
    scene.frames(64);
    ASSERT_FALSE(body.expired());
    EXPECT_FALSE(body.lock()->getComponent<DestroyPath>()->canDestroy);
}

TEST(FreezeMoving, WithFreezeWhileDrawingABodyIsStaticWhileEveryTouchIsDown) {
    DrawingScene scene("DrawingFreeze");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    dm.freezeWhileDrawing = true;
    Rigidbody2D& crate = *scene.world().find("Crate")->getComponent<Rigidbody2D>();
    ASSERT_EQ(crate.bodyType(), BodyType::dynamicBody);
    // The second tap checks that the crate can be frozen again after it has been let go once.
    for (Vec2 tap : {Vec2{-1, 4}, Vec2{1, 5}}) {
        scene.press(tap);
        EXPECT_TRUE(FreezeMoving::freeze);
        EXPECT_EQ(crate.bodyType(), BodyType::staticBody);
        scene.frames(5);
        EXPECT_EQ(crate.bodyType(), BodyType::staticBody) << "for as long as the finger is down";
        scene.release(tap);
        EXPECT_FALSE(FreezeMoving::freeze);
        EXPECT_EQ(crate.bodyType(), BodyType::dynamicBody);
    }
    // A stroke freezes it too; the drawn body's own FreezeMoving starts after drawing is off and finds
    // no drawing component, so it never freezes its body.
    scene.press({-2, 4});
    scene.drag({-2, 4}, {1, 4});
    EXPECT_EQ(crate.bodyType(), BodyType::staticBody);
    scene.release({1, 4});
    EXPECT_EQ(crate.bodyType(), BodyType::dynamicBody);
    // Gives the FreezeMoving attached at the release time to start before its fields are read.
    scene.frames(2);
    auto* drawn = dm.clone->getComponent<FreezeMoving>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->drawingManager.get(), nullptr);
    // The stroke left drawing off, so it is switched on directly here; otherwise the next press
    // would not count as a drawing touch.
    dm.gameObject().setActive(true);
    scene.press({-1, 5});
    EXPECT_EQ(crate.bodyType(), BodyType::staticBody);
    EXPECT_EQ(scene.body()->bodyType(), BodyType::dynamicBody) << "the drawn body keeps falling";
    scene.release({-1, 5});
}

// The freeze flag follows the touch whether or not the option is set; freezeWhileDrawing decides
// if bodies react to it. Hence the flag is true here while the crate stays dynamic.
TEST(FreezeMoving, WithoutFreezeWhileDrawingNothingFreezes) {
    DrawingScene scene("DrawingFreeze");
    ASSERT_TRUE(scene.ok());
    ASSERT_FALSE(scene.drawing().freezeWhileDrawing) << "set-up switches it off";
    Rigidbody2D& crate = *scene.world().find("Crate")->getComponent<Rigidbody2D>();
    scene.press({-1, 4});
    scene.frames(3);
    EXPECT_TRUE(FreezeMoving::freeze);
    EXPECT_EQ(crate.bodyType(), BodyType::dynamicBody);
    scene.release({-1, 4});
}

// Steps through drawing, release and one more frame to pin down when the hand goes: it must still
// be active after the release frame.
TEST(FreezeMoving, TheFirstConvertedStrokeHidesTheTutorialHandOnALaterFrame) {
    DrawingScene scene("DrawingWall");
    ASSERT_TRUE(scene.ok());
    GameObject& hand = *scene.world().find("TutorialHand");
    ASSERT_EQ(HandScript::Hand.get(), &hand);
    scene.press({-3, 4});
    scene.drag({-3, 4}, {-1, 5});
    EXPECT_TRUE(hand.activeSelf()) << "drawing does not hide it";
    scene.release({-1, 5});
    EXPECT_TRUE(hand.activeSelf()) << "the attached FreezeMoving starts on the next frame";
    scene.frames(1);
    EXPECT_FALSE(hand.activeSelf());
    // The hand is switched off, not removed, so the reference taken above stays usable while the
    // static handle is already empty.
    EXPECT_EQ(HandScript::Hand.get(), nullptr);
}

// Checks that the panel's values have reached the materials and the drawing manager once the scene
// is loaded, before anything is drawn.
TEST(Adjustment, WritesTheMaterialsAndTheLineSettings) {
    DrawingScene scene("DrawingHeavy");
    ASSERT_TRUE(scene.ok());
    Adjustment& tuning = *Adjustment::instance.get();
    EXPECT_EQ(&tuning, scene.world().find("Adjustment")->getComponent<Adjustment>());
    EXPECT_FLOAT_EQ(tuning.linePhysicsMaterial->friction(), 0.6f);
    EXPECT_FLOAT_EQ(tuning.yellowObstaclePhysicsMaterial->friction(), 0.2f);
    EXPECT_FLOAT_EQ(scene.drawing().widthStart, 0.3f);
    EXPECT_FLOAT_EQ(scene.drawing().widthEnd, 0.3f);
    EXPECT_FLOAT_EQ(scene.drawing().massScale, 2.0f);
    // A dot's mass is its own auto mass times lineMass.
    scene.press({0, 4});
    scene.release({0, 4});
    const auto dots = scene.named("Dot");
    ASSERT_EQ(dots.size(), 1u);
    // The dot's own mass is 2 * pi * 0.11 * 0.11, about 0.076; the factor 2 from the panel makes
    // it about 0.152.
    EXPECT_NEAR(dots[0]->getComponent<Rigidbody2D>()->mass(), 2 * (2.0f * pi * 0.11f * 0.11f), 1e-4f);
}

}  // namespace
}  // namespace pawline::test
