// How a touch draws, in this process: taps and dots, the two distance thresholds, the end of a stroke by
// release or by EndLevel, presses on the UI, and switching the component off and on again.

#include <cmath>

#include "drawing/freeze_moving.h"
#include "support/drawing_scene.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/target_joint_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_system.h"
#include "rescue/game_controller.h"

namespace pawline::test {
namespace {

// A press and release without movement makes no drawn body: a dot is dropped instead, and the
// counter that names the bodies is not used up.
TEST(Taps, EachTapDropsADotAtTheFingerAndDrawingStaysOn) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    const Vec2 taps[] = {{-1, 4.5f}, {1.5f, 5}};
    for (size_t i = 0; i < 2; ++i) {
        scene.press(taps[i]);
        scene.release(taps[i]);
        const auto dots = scene.named("Dot");
        // The dots add up from tap to tap, and the newest is last in the list.
        ASSERT_EQ(dots.size(), i + 1);
        GameObject& dot = *dots.back();
        EXPECT_EQ(dot.position(), Vec3(taps[i], 0.0f)) << "at the finger on the frame of the release";
        EXPECT_EQ(dot.getComponent<SpriteRenderer>()->color, (Color{0, 0, 0, 1}));
        EXPECT_EQ(dot.getComponent<Rigidbody2D>()->bodyType(), BodyType::dynamicBody);
        EXPECT_TRUE(scene.drawing().gameObject().activeSelf()) << "a tap leaves drawing on";
    }
    EXPECT_TRUE(scene.drawnBodies().empty());
    EXPECT_EQ(DrawingManager::cloneNumber, 0);
    // The dot's mass (auto mass of its circle times the line mass 1) is logged as a bare number.
    const float mass = scene.named("Dot").front()->getComponent<Rigidbody2D>()->mass();
    // 2 * pi * 0.11 * 0.11 is about 0.07603. The log line below holds the same mass with all its
    // float digits, so a change to how numbers are printed shows there even when the mass is
    // right.
    EXPECT_NEAR(mass, 2.0f * pi * 0.11f * 0.11f, 1e-4f);
    EXPECT_EQ(scene.logMessages().front(), "0.076026544");
    scene.frames(60);
    EXPECT_LT(scene.named("Dot").front()->position().y, 4.0f) << "dots fall";
}

// The comparison is strict: a stroke starts only when the distance is greater than 0.05.
TEST(Thresholds, ExactlyFiveHundredthsFromTheTouchDoesNotStartAStroke) {
    struct Case {
        float offset;
        bool starts;
    };
    // nextafter gives the very next float above 0.05, so the first two cases lie on either side of
    // the limit with no value between them.
    const Case cases[] = {{0.05f, false}, {std::nextafter(0.05f, 1.0f), true}, {0.0f, false}, {0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        DrawingScene scene("Sandbox");
        ASSERT_TRUE(scene.ok());
        DrawingManager& dm = scene.drawing();
        // With x = 0 the distance is 0 - (-offset), which is exactly the offset; another x could
        // round it across the limit.
        const Vec2 finger{0, 4};  // on the pixel grid: the conversion to world units is exact
        scene.press(finger);
        ASSERT_EQ(scene.finger(), finger);
        // Where the finger came down, exactly `offset` to the left of where it is now.
        dm.touchDownPosition = {-c.offset, 4};
        // The finger itself does not move here: this frame only makes the component compare it
        // with the position set above.
        scene.move(finger);
        EXPECT_EQ(dm.isBeginDrawOnTouch, c.starts);
        EXPECT_EQ(dm.prepareDrawFinish, c.starts);
        // The body is created at the moment the stroke starts, not at the release.
        EXPECT_EQ(!scene.drawnBodies().empty(), c.starts);
    }
}

// The limit for a further point is strict too, and holds in both directions along x.
TEST(Thresholds, ExactlyATenthFromTheLastPointIsNotAccepted) {
    struct Case {
        Vec2 pointer;
        bool accepted;
    };
    const float justOver = std::nextafter(0.1f, 1.0f);
    const Case cases[] = {{{0.1f, 4}, false},     {{-0.1f, 4}, false}, {{justOver, 4}, true},
                          {{-justOver, 4}, true}, {{0.05f, 4}, false}, {{0.3f, 4}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x);
        DrawingScene scene("Sandbox");
        ASSERT_TRUE(scene.ok());
        DrawingManager& dm = scene.drawing();
        // From here the pointer object is placed directly, so its spring cannot blur the distance
        // being tested.
        scene.startStrokeAt({0, 4});
        ASSERT_EQ(dm.newVerticies_, (std::vector<Vec2>{{0, 4}}));
        scene.samplePointer(c.pointer);
        // posCount is the index of the last point, not the number of points: 0 with one point and
        // 1 with two. Hence the + 1 wherever it is compared with a size.
        EXPECT_EQ(dm.posCount, c.accepted ? 1 : 0);
        EXPECT_EQ(scene.preview()->positionCount(), dm.posCount + 1);
        EXPECT_EQ(dm.newVerticies_.size(), c.accepted ? 2u : 1u);
        // Starting a stroke is not enough to release the dogs: a rejected second point leaves
        // activeDog false.
        EXPECT_EQ(GameController::instance->activeDog, c.accepted) << "an accepted point lets the dogs go";
    }
}

// The stroke samples the pointer object, which is pulled along by a joint, so its points trail the
// finger and need not match the positions of the drag.
TEST(Strokes, PointsComeFromThePointerObjectThatFollowsTheFinger) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    scene.press({-2, 4});
    const Vec3 atPress = scene.pointer().position();
    EXPECT_EQ(atPress.xy(), (Vec2{-2, 4})) << "the pointer jumps to the finger at the press";
    scene.drag({-2, 4}, {2, 5});
    // The finger stops; the spring brings the pointer onto it within a few fixed steps.
    scene.frames(6);
    EXPECT_LT(distance(scene.pointer().position().xy(), {2, 5}), 0.01f);
    EXPECT_TRUE(scene.pointer().getComponent<CircleCollider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(scene.pointer().localScale().x, dm.widthEnd) << "the pointer is as thick as the line";
    EXPECT_EQ(scene.pointer().getComponent<TargetJoint2D>()->target(), (Vec2{2, 5}));
    // Every accepted point is where the pointer was, more than verticesDistance from the one before.
    ASSERT_GT(dm.posCount, 20);
    EXPECT_EQ(static_cast<int>(dm.newVerticies_.size()), dm.posCount + 1);
    // The two lists are equal only while drawing; the release adds one more entry to newVerticies.
    EXPECT_EQ(dm.newVerticies, dm.newVerticies_);
    // The outline has two vertices for each stroke point, one for either side of the line.
    EXPECT_EQ(dm.newVerticies2.size(), 2 * dm.newVerticies_.size());
    for (size_t i = 1; i < dm.newVerticies_.size(); ++i) {
        EXPECT_GT(distance(dm.newVerticies_[i], dm.newVerticies_[i - 1]), dm.verticesDistance) << i;
    }
    LineRenderer& line = *scene.preview();
    ASSERT_EQ(line.positionCount(), dm.posCount + 1);
    for (int i = 0; i <= dm.posCount; ++i) {
        EXPECT_EQ(line.getPosition(i), Vec3(dm.newVerticies_[static_cast<size_t>(i)], 0.0f)) << i;
    }
    // While it is drawn the body is kinematic and on its own layer, so gravity does not pull at
    // it; the release changes both.
    EXPECT_EQ(scene.body()->bodyType(), BodyType::kinematicBody);
    EXPECT_EQ(dm.clone->layer(), layers::fromName("OnDraw").value());
}

// A single point has no length to make a body from, so the release takes back the body and its
// number and falls back to a dot.
TEST(Strokes, ADragThatNeverGetsASecondPointEndsAsADotAndTheNameIsReused) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    scene.press({0, 4});
    scene.move({0.07f, 4},
               10);  // starts a stroke (more than 0.05) but never reaches 0.1 from its first point
    ASSERT_TRUE(dm.isBeginDrawOnTouch);
    ASSERT_EQ(scene.named("Drawing0").size(), 1u);
    EXPECT_EQ(DrawingManager::cloneNumber, 1);
    // Read before the release, because the spring may still move the pointer in that frame; the
    // tolerance of 0.02 below covers it.
    const Vec3 pointer = scene.pointer().position();
    scene.release({0.07f, 4});
    EXPECT_TRUE(scene.drawnBodies().empty()) << "the one-point body is removed";
    EXPECT_EQ(DrawingManager::cloneNumber, 0);
    const auto dots = scene.named("Dot");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0]->position().x, pointer.x, 0.02f) << "the dot stands where the pointer was";
    EXPECT_EQ(dots[0]->position().z, 0.0f);
    EXPECT_TRUE(dm.gameObject().activeSelf()) << "no line came of it, so drawing stays on";

    // The counter went back to 0, so this body is called Drawing0 although a stroke was started
    // before it.
    scene.press({-2, 4});
    scene.drag({-2, 4}, {2, 4});
    scene.release({2, 4});
    ASSERT_EQ(scene.drawnBodies().size(), 1u);
    EXPECT_EQ(scene.drawnBodies().front()->name(), "Drawing0");
    EXPECT_EQ(DrawingManager::cloneNumber, 1);
}

// The release does several things at once: it makes the body dynamic and solid, moves it to its
// final layer, sets its mass, resets the point count and deactivates the drawing object.
TEST(Strokes, ReleaseConvertsTheStrokeIntoAFallingBodyAndSwitchesDrawingOff) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    scene.press({-2, 4});
    scene.drag({-2, 4}, {2, 5});
    // Taken before the release, which sets posCount back to 0.
    const int points = dm.posCount + 1;
    scene.release({2, 5});
    GameObject& body = *scene.named("Drawing0").at(0);
    EXPECT_EQ(body.layer(), layers::fromName("Drawing").value());
    EXPECT_EQ(body.compareTag("Line"), true);
    EXPECT_EQ(scene.body()->bodyType(), BodyType::dynamicBody);
    // The mass grows with the number of points, starting from 1: a stroke of 30 points weighs 31.
    EXPECT_FLOAT_EQ(scene.body()->mass(), static_cast<float>(1 + points));
    EXPECT_FALSE(scene.collider()->isTrigger());
    EXPECT_EQ(dm.posCount, 0);
    // One more than the points, as the conversion appends the pointer's position. Code that reads
    // newVerticies after a release must not take its last entry for a stroke point.
    EXPECT_EQ(static_cast<int>(dm.newVerticies.size()), points + 1);
    EXPECT_EQ(dm.newVerticies.back(), scene.pointer().position().xy()) << "the trailing entry is the pointer";
    EXPECT_EQ(body.getComponents<FreezeMoving>().size(), 1u);
    EXPECT_FALSE(FreezeMoving::freeze);
    EXPECT_FALSE(dm.gameObject().activeSelf());
    const float y = body.position().y;
    scene.frames(30);
    EXPECT_LT(body.position().y, y - 0.5f);
}

// EndLevel (the ink ran out) converts the stroke as a release does, while the finger stays down.
TEST(Strokes, EndLevelConvertsAsAReleaseWouldWithTheFingerStillDown) {
    // The same input for both scenes, so any difference comes from how the stroke ended.
    auto draw = [](DrawingScene& scene) {
        scene.press({-2, 4});
        scene.drag({-2, 4}, {1, 5.5f});
    };
    DrawingScene released("Sandbox");
    DrawingScene ended("Sandbox");
    ASSERT_TRUE(released.ok() && ended.ok());
    // The first scene is finished before the second one draws, as cloneNumber and
    // FreezeMoving::freeze are static and shared by both. The body's number can therefore differ,
    // and no names are compared.
    draw(released);
    released.release({1, 5.5f});
    draw(ended);
    ended.drawing().EndLevel();

    DrawingManager& a = released.drawing();
    DrawingManager& b = ended.drawing();
    EXPECT_EQ(a.newVerticies2, b.newVerticies2);
    // The stroke points are the same; the trailing entry is wherever the pointer was at the conversion.
    ASSERT_EQ(a.newVerticies.size(), b.newVerticies.size());
    // Leaves out the last entry. The sizes were asserted equal first, so the comparison cannot run
    // past the end of the second list.
    EXPECT_TRUE(std::equal(a.newVerticies.begin(), a.newVerticies.end() - 1, b.newVerticies.begin()));
    EXPECT_EQ(a.centerOfMassCount, b.centerOfMassCount);
    EXPECT_EQ(a.centerOfMass, b.centerOfMass);
    EXPECT_EQ(released.body()->mass(), ended.body()->mass());
    EXPECT_EQ(ended.body()->bodyType(), BodyType::dynamicBody);
    EXPECT_EQ(b.clone->layer(), layers::fromName("Drawing").value());
    EXPECT_EQ(b.clone->getComponents<FreezeMoving>().size(), 1u);
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_FALSE(FreezeMoving::freeze);

    // The finger is still down and goes on moving: nothing more is drawn.
    ASSERT_TRUE(ended.input().getMouseButton(0));
    const auto outline = b.newVerticies2;
    ended.drag({1, 5.5f}, {-2, 3});
    EXPECT_EQ(b.newVerticies2, outline);
    EXPECT_EQ(ended.drawnBodies().size(), 1u);
    // The touch has already been used up by EndLevel, so its release must not count as a tap.
    ended.release({-2, 3});
    EXPECT_TRUE(ended.named("Dot").empty()) << "the later release drops nothing";
}

// The refusal belongs to the touch and not to the place: it lasts until the finger lifts, even
// once the finger has left the panel.
TEST(Strokes, APressOnTheUiDrawsNothingAndTheNextStrokeDraws) {
    DrawingScene scene("DrawingWall");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    // The panel covers the top-left corner of the screen.
    const Vec2 onPanel{-5, 9.5f};
    scene.press(onPanel);
    // Checks the setup first, as without the panel under the finger the refusal below would have
    // another cause.
    ASSERT_TRUE(uiOf(scene.world())->isPointerOverUi(scene.world()));
    EXPECT_FALSE(dm.canDraw);
    EXPECT_TRUE(dm.newVerticies.empty());
    // Ends on free ground, far beyond the starting distance, so only the remembered refusal can
    // stop a stroke here.
    scene.drag(onPanel, {-1, 4});
    EXPECT_TRUE(scene.drawnBodies().empty()) << "a refused press draws nothing while held";
    scene.release({-1, 4});
    EXPECT_TRUE(dm.gameObject().activeSelf()) << "a refused touch leaves drawing on";
    EXPECT_TRUE(scene.named("Dot").empty());
    scene.press({-2, 4});
    scene.drag({-2, 4}, {-1, 5});
    scene.release({-1, 5});
    EXPECT_EQ(scene.drawnBodies().size(), 1u) << "the next stroke draws";
    EXPECT_FALSE(dm.gameObject().activeSelf()) << "and a line ends the drawing phase";
}

// The UI is looked at until the stroke starts and no longer after that, so the same panel refuses
// the first touch and lets the second pass.
TEST(Strokes, MovingOntoTheUiBeforeTheStrokeStartsRefusesItOnceStartedItGoesOn) {
    const Vec2 onPanel{-4, 9};
    {
        DrawingScene scene("DrawingWall");
        ASSERT_TRUE(scene.ok());
        scene.press({-2, 7.5f});
        // The press was on free ground. The frame that would start the stroke finds the finger
        // over the panel, so the whole touch is refused, and its release drops no dot as a tap
        // would.
        scene.move(onPanel);  // one jump, far more than 0.05, onto the panel
        EXPECT_FALSE(scene.drawing().isBeginDrawOnTouch);
        EXPECT_FALSE(scene.drawing().canDraw);
        scene.release(onPanel);
        EXPECT_TRUE(scene.drawnBodies().empty());
        EXPECT_TRUE(scene.named("Dot").empty());
        EXPECT_TRUE(scene.drawing().gameObject().activeSelf()) << "nothing was drawn: drawing stays on";
    }
    {
        DrawingScene scene("DrawingWall");
        ASSERT_TRUE(scene.ok());
        scene.press({-2, 7.5f});
        // 0.2 units is well over the 0.05 needed to start, so the stroke is running before the
        // finger reaches the panel.
        scene.drag({-2, 7.5f}, {-2, 7.7f});
        ASSERT_TRUE(scene.drawing().isBeginDrawOnTouch);
        const int before = scene.drawing().posCount;
        scene.drag({-2, 7.7f}, onPanel);
        EXPECT_GT(scene.drawing().posCount, before + 5) << "a started stroke may cross the UI";
    }
}

// A collider in the mask acts like the UI: the touch is dead until it is released, leaves neither
// body nor dot, and does not end the drawing phase.
TEST(Strokes, ATouchOnALayerMaskColliderIsRefusedAndTheNextStrokeDraws) {
    DrawingScene scene("DrawingWall");
    ASSERT_TRUE(scene.ok());
    scene.press({0, 4});  // on the wall (layer Default, in the mask)
    EXPECT_FALSE(scene.drawing().canDraw);
    scene.drag({0, 4}, {-2, 4});
    scene.release({-2, 4});
    EXPECT_TRUE(scene.drawnBodies().empty());
    EXPECT_TRUE(scene.named("Dot").empty());
    EXPECT_TRUE(scene.drawing().gameObject().activeSelf()) << "a refused touch leaves drawing on";
    scene.press({-2, 7.5f});
    scene.drag({-2, 7.5f}, {-1, 7.5f});
    scene.release({-1, 7.5f});
    EXPECT_EQ(scene.drawnBodies().size(), 1u) << "the next stroke draws";
}

TEST(Strokes, AStrokeWhoseEveryNextPointIsBlockedEndsAsADot) {
    DrawingScene scene("DrawingWall");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    // Right next to the wall (its left face is at x = -0.15): the stroke starts, and every point after
    // the first lies beyond the wall.
    scene.press({-0.3f, 4});
    // A move of 0.08 lies between the two limits: more than 0.05, so the stroke starts, but less
    // than 0.1, so no second point is taken on this side of the wall.
    scene.move({-0.22f, 4});
    ASSERT_TRUE(dm.isBeginDrawOnTouch);
    scene.drag({-0.22f, 4}, {1, 4});
    // Gives the pointer time to follow the finger to the far side, where the line back to the
    // first point crosses the wall.
    scene.frames(5);
    // Still the first point only. A blocked point is dropped rather than ending the stroke, and
    // the block line stands in for the segment that was refused.
    EXPECT_EQ(dm.posCount, 0);
    EXPECT_TRUE(dm.blockLine->gameObject().activeSelf()) << "the blocked segment is shown";
    // With one point left this ends like a drag that was too short: body removed, number given
    // back, dot dropped, block line hidden.
    scene.release({1, 4});
    EXPECT_TRUE(scene.drawnBodies().empty());
    EXPECT_EQ(scene.named("Dot").size(), 1u);
    EXPECT_EQ(DrawingManager::cloneNumber, 0) << "the next body is Drawing0 again";
    EXPECT_FALSE(dm.blockLine->gameObject().activeSelf());
    EXPECT_TRUE(dm.gameObject().activeSelf()) << "no line came of it, so drawing stays on";
}

// Earlier strokes do not block new ones, unlike the wall, so lines may cross.
TEST(Strokes, AStrokeMayBeDrawnThroughAnEarlierStrokesBody) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    dm.fixedPosition = true;  // the first stroke stays where it is drawn
    scene.press({0, 6});
    scene.drag({0, 6}, {0, 3});
    scene.release({0, 3});
    Rigidbody2D* first = scene.body();
    ASSERT_EQ(first->bodyType(), BodyType::staticBody) << "fixedPosition makes the body static";
    // A fixed body never falls, and it gets no FreezeMoving component either.
    EXPECT_TRUE(dm.clone->getComponents<FreezeMoving>().empty());
    scene.frames(30);
    // The body's origin is the world origin and its shape holds the stroke's world positions, so
    // an unmoved body reads (0, 0, 0) wherever it was drawn.
    EXPECT_EQ(dm.clone->position(), Vec3(0, 0, 0));

    // The first release switched drawing off, so it has to be switched on before each further
    // stroke.
    dm.gameObject().setActive(true);
    scene.press({-2, 4.5f});
    scene.drag({-2, 4.5f}, {2, 4.5f});
    // The first body spans y = 3 to 6 at x = 0, so a line at y = 4.5 has to cross it. If it
    // blocked, the points would stop short of x = 0.
    ASSERT_GT(dm.newVerticies_.size(), 20u);
    EXPECT_GT(dm.newVerticies_.back().x, 1.5f) << "straight across Drawing0";
    scene.release({2, 4.5f});
    EXPECT_EQ(scene.drawnBodies().size(), 2u);
}

TEST(Strokes, TheCentreOfMassMarkerRidesOnTheBody) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    dm.showMassCenter = true;
    // Three points in a right angle put the centre of mass off the stroke, so a marker left on one
    // of the points would be noticed.
    scene.startStrokeAt({-1, 4});
    scene.samplePointer({0, 4});
    scene.samplePointer({0, 5});
    // Called directly, as the pointer was placed by hand and no finger was lifted.
    dm.onTouchUp();
    GameObject* marker = dm.massCenterClone.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->parent(), dm.clone.get());
    // Before the body moves, its local and world coordinates agree, so centerOfMass can be
    // compared as it is. Once it falls and turns, the value has to go through transformPoint as
    // below.
    EXPECT_NEAR(marker->position().x, dm.centerOfMass.x, 1e-5f);
    EXPECT_NEAR(marker->position().y, dm.centerOfMass.y, 1e-5f);
    scene.frames(30);
    const Vec3 centre = dm.clone->transformPoint(Vec3(dm.centerOfMass, 0.0f));
    EXPECT_NEAR(marker->position().x, centre.x, 1e-4f) << "it falls with the body";
    EXPECT_NEAR(marker->position().y, centre.y, 1e-4f);
}

// Any script may draw in the sandbox's sky between (-3, 3) and (3, 6): nothing there catches a touch.
TEST(Sandbox, TheDrawingAreaIsFreeOfCollidersAndUi) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    auto* ui = uiOf(scene.world());
    // Steps of 0.125 are exact in binary, so both loops reach their upper ends: 49 by 25 points.
    // Something thinner than a step could still lie between them.
    for (float x = -3.0f; x <= 3.0f; x += 0.125f) {
        for (float y = 3.0f; y <= 6.0f; y += 0.125f) {
            EXPECT_TRUE(scene.physics().overlapPointAll({x, y}, layers::all).empty()) << x << ", " << y;
            EXPECT_TRUE(ui->raycastAll(scene.world(), scene.toScreen({x, y})).empty()) << x << ", " << y;
        }
    }
}

// The sandbox's "Draw again" button switches the drawing back on at its release. The touch that pressed
// it was not the drawing's: its release must not convert the old stroke again nor switch drawing off.
TEST(SwitchedOnAgain, TheReleaseOfATouchPressedWhileOffIsNotHandled) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    scene.press({-2, 4});
    scene.drag({-2, 4}, {2, 4.5f});
    scene.release({2, 4.5f});
    GameObject& first = *dm.clone.get();
    // A conversion sets the mass and adds an entry to newVerticies, so these two values reveal a
    // second one.
    const float mass = scene.body()->mass();
    const size_t entries = dm.newVerticies.size();
    ASSERT_FALSE(dm.gameObject().activeSelf());

    auto* ui = uiOf(scene.world());
    // The button's place comes from the UI in screen coordinates, so it is injected as such
    // instead of going through press(), which takes world positions.
    const Vec2 button = *ui->screenPointOf(scene.world(), *scene.world().findByPath("Canvas/DrawAgain"));
    scene.input().injectPointer(true, button);
    // Down and up need a frame each, or the UI would never see the button held. Drawing is still
    // off in the first frame and comes on during the second.
    scene.frames(1);
    scene.input().injectPointer(false, button);
    scene.frames(1);
    // Being on already rules out a handled release: one with a line would have switched drawing
    // off again.
    EXPECT_TRUE(dm.gameObject().activeSelf()) << "drawing is on again";
    EXPECT_EQ(scene.body()->mass(), mass) << "the old stroke is not converted twice";
    EXPECT_EQ(dm.newVerticies.size(), entries);
    EXPECT_EQ(first.getComponents<FreezeMoving>().size(), 1u);
    EXPECT_TRUE(scene.named("Dot").empty());

    scene.press({-2, 5.5f});
    scene.drag({-2, 5.5f}, {2, 5.5f});
    scene.release({2, 5.5f});
    // The old body still holds number 0, so the new one takes 1.
    EXPECT_EQ(scene.named("Drawing1").size(), 1u);
}

// Switching on again does not give the drawing a touch that EndLevel has finished; it waits for a
// new press.
TEST(SwitchedOnAgain, AFingerStillDownAfterEndLevelDrawsNothingOnTheOldBody) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    scene.press({-2, 4});
    scene.drag({-2, 4}, {0, 4});
    dm.EndLevel();
    const auto outline = dm.newVerticies2;
    dm.gameObject().setActive(true);  // a panel closing while the finger is still down
    scene.drag({0, 4}, {2, 5});
    // The outline still belongs to the old body, which is dynamic by now, so a point added here
    // would change a shape that is already falling.
    EXPECT_EQ(dm.newVerticies2, outline);
    EXPECT_EQ(dm.posCount, 0);
    scene.release({2, 5});
    EXPECT_TRUE(dm.gameObject().activeSelf()) << "that release was not the drawing's";
    EXPECT_TRUE(scene.named("Dot").empty());
}

// A stroke cut off by deactivation never gets its release, so its point count is left over and the
// next press has to clear it.
TEST(SwitchedOnAgain, ANewStrokeAfterASwitchOffInTheMiddleCountsFromZero) {
    DrawingScene scene("Sandbox");
    ASSERT_TRUE(scene.ok());
    DrawingManager& dm = scene.drawing();
    scene.press({-2, 4});
    scene.drag({-2, 4}, {2, 4});
    // Makes sure that there is a count to leave over, well above what the short drag below can
    // reach.
    ASSERT_GT(dm.posCount, 10);
    dm.gameObject().setActive(false);  // switched off mid-stroke; the finger lifts while it is off
    scene.release({2, 4});
    dm.gameObject().setActive(true);
    scene.press({-2, 5.5f});
    // Half a unit has room for about five points, so a count carried over from the first stroke
    // would break the two checks that follow.
    scene.drag({-2, 5.5f}, {-1.5f, 5.5f});
    EXPECT_EQ(scene.preview()->positionCount(), dm.posCount + 1);
    EXPECT_EQ(static_cast<int>(dm.newVerticies_.size()), dm.posCount + 1);
    scene.drag({-1.5f, 5.5f}, {2, 5.5f});
    scene.release({2, 5.5f});
    EXPECT_EQ(scene.named("Drawing1").size(), 1u);
    // The stroke that was cut off keeps number 0, unlike one that ends as a dot, and clone points
    // at the new body.
    EXPECT_EQ(dm.clone->name(), "Drawing1");
}

}  // namespace
}  // namespace pawline::test
