// The things a falling stroke meets: enemies crushed by the stroke, by spikes and by a bomb's blast; the
// good character whose death fails the level; the lift; the lifter and its spin in line-reverse levels.

#include "platform/physics/collider.h"
#include "platform/tween/tween_manager.h"
#include "smash/bomb.h"
#include "smash/smash_enemy.h"
#include "smash/wheel.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

// The loop steps frame by frame and stops in the frame the enemy goes inactive, so the times
// measured afterwards count from the crush and not from the release. The 240-frame cap keeps a
// stroke that misses from hanging the test.
TEST(SmashActors, StrokeCrushesEnemyAndWinsASecondLater) {
    freshRun();
    SmashScene scene("crush_by_stroke");
    ASSERT_TRUE(scene.ok());
    GameObject* enemy = scene.object("Enemy");
    ASSERT_NE(enemy, nullptr);
    scene.stroke({{-1.5f, 3.0f}, {1.5f, 3.0f}});
    EXPECT_TRUE(scene.ui()->isLevelEnd) << "the last release starts the countdown";
    // The chain falls about nine units.
    for (int i = 0; i < 240 && enemy->activeSelf(); ++i) scene.frames(1);
    // Fatal, because the checks on the win's timing mean nothing if no crush has happened.
    ASSERT_FALSE(enemy->activeSelf()) << "the stroke never reached the enemy";
    // The crushed enemy is switched off, not destroyed, so the pointer and its component can still
    // be read here.
    EXPECT_TRUE(enemy->getComponent<SmashEnemy>()->hasCollider);
    EXPECT_EQ(scene.level()->enemyCounter, 1);
    EXPECT_TRUE(scene.logged("SmashEnenmuy"));
    EXPECT_TRUE(scene.logged("lineManager")) << "the enemy names what crushed it";
    EXPECT_NE(scene.object("Crush(Clone)"), nullptr) << "a crush effect where it stood";
    // The two waits bracket the one-second delay: at 0.9 s after the crush the panel must still be
    // hidden, and at 0.9 + 0.2 = 1.1 s it must be open.
    scene.seconds(0.9f);
    EXPECT_FALSE(scene.shown("Canvas/WinPanel")) << "the win waits a second after the crush";
    scene.seconds(0.2f);
    EXPECT_TRUE(scene.shown("Canvas/WinPanel"));
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(scene.errors().empty()) << scene.errors().front();
}

TEST(SmashActors, SpikesCrushAnEnemyThatRollsIntoThem) {
    freshRun();
    SmashScene scene("crush_by_spikes");
    ASSERT_TRUE(scene.ok());
    GameObject* enemy = scene.object("Enemy");
    ASSERT_NE(enemy, nullptr);
    // No stroke is drawn in this test. The enemy has to reach the spikes by its own motion within
    // 400 frames.
    for (int i = 0; i < 400 && enemy->activeSelf(); ++i) scene.frames(1);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_TRUE(scene.logged("Spikes")) << "the enemy names the spikes that crushed it";
    EXPECT_EQ(scene.level()->enemyCounter, 1);
}

TEST(SmashActors, BombBlastCrushesTheEnemyUnderTheRoof) {
    freshRun();
    SmashScene scene("crush_by_bomb");
    ASSERT_TRUE(scene.ok());
    GameObject* enemy = scene.object("Enemy");
    GameObject* bomb = scene.object("Bomb");
    ASSERT_TRUE(enemy && bomb);
    scene.stroke({{-1.0f, 3.0f}, {1.0f, 3.0f}});
    // Waiting for the enemy instead of the bomb covers the whole chain: the stroke sets off the
    // bomb, the bomb leaves its blast, and the blast reaches the enemy.
    for (int i = 0; i < 300 && enemy->activeSelf(); ++i) scene.frames(1);
    EXPECT_TRUE(bomb->getComponent<Bomb>()->hasCollided);
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_FALSE(enemy->activeSelf()) << "the blast did not reach under the roof";
    // The logged name tells the blast apart from the stroke, which falls in the same level and
    // could crush an enemy too.
    EXPECT_TRUE(scene.logged("Blast(Clone)")) << "the enemy names the blast that crushed it";
}

TEST(SmashActors, GoodCharacterKilledFailsTheLevelAndRefusesALaterWin) {
    freshRun();
    SmashScene scene("good_character");
    ASSERT_TRUE(scene.ok());
    GameObject* hero = scene.object("GoodCharacter");
    ASSERT_NE(hero, nullptr);
    scene.stroke({{-3.0f, 3.0f}, {-1.0f, 3.0f}});
    for (int i = 0; i < 300 && hero->activeSelf(); ++i) scene.frames(1);
    ASSERT_FALSE(hero->activeSelf()) << "the stroke missed the good character";
    // The loop above ends in the frame of the death, so the 0.2 s delay is measured from here:
    // 0.15 s is still too early, and 0.15 + 0.1 = 0.25 s is past it.
    EXPECT_FALSE(scene.ui()->isFailed) << "the level fails 0.2 s after the death, not at once";
    scene.seconds(0.15f);
    EXPECT_FALSE(scene.ui()->isFailed);
    scene.seconds(0.1f);
    EXPECT_TRUE(scene.ui()->isFailed);
    EXPECT_TRUE(scene.shown("Canvas/FailPanel"));
    // Calls the win directly, as a late crush would, after the failure has been recorded. The
    // failure came first and must stand, so neither the panel nor the win counter may change.
    scene.ui()->GameWin();
    scene.frames(2);
    EXPECT_FALSE(scene.shown("Canvas/WinPanel"));
    EXPECT_EQ(GlobalValues::spinWheelADCounter, 0) << "a refused win is not counted";
}

TEST(SmashActors, LastEnemyCrushedWithTheGoodCharacterStillFails) {
    freshRun();
    SmashScene scene("hero_and_enemy");
    ASSERT_TRUE(scene.ok());
    // One stroke four units wide falls on both characters. The failure follows a death by 0.2 s
    // and the win follows a crush by a second, so with near-simultaneous hits the failure comes
    // first and has to block the win. The 3 s wait covers the fall and both delays.
    scene.stroke({{-2.0f, 3.0f}, {2.0f, 3.0f}});
    scene.seconds(3.0f);
    EXPECT_FALSE(scene.object("GoodCharacter")->activeSelf());
    EXPECT_FALSE(scene.object("Enemy")->activeSelf());
    EXPECT_TRUE(scene.ui()->isFailed);
    EXPECT_TRUE(scene.shown("Canvas/FailPanel"));
    EXPECT_FALSE(scene.shown("Canvas/WinPanel"));
}

TEST(SmashActors, TappedLiftMovesAndCarriesTheStroke) {
    freshRun();
    SmashScene scene("lift");
    ASSERT_TRUE(scene.ok());
    GameObject* lift = scene.object("Lift");
    ASSERT_NE(lift, nullptr);
    // A copy, so it keeps the resting position after the lift has moved. The offset check at the
    // end relies on the lift standing still until it is tapped.
    const Vec3 before = lift->position();
    // The stroke lands on the lift's zone and stops falling.
    scene.stroke({{-2.0f, 4.0f}, {0.0f, 4.0f}});
    GameObject* stroke = scene.object("lineManager");
    GameObject* zone = scene.object("Zone");
    for (int i = 0; i < 200 && stroke->parent() != zone; ++i) scene.frames(1);
    // The stroke hangs under the zone, and the zone under the lift, so moving the lift moves the
    // stroke through the parent chain. The kinematic body keeps gravity from pulling it off.
    ASSERT_EQ(stroke->parent(), zone) << "the stroke is not riding the lift";
    EXPECT_TRUE(zone->isDescendantOf(lift));
    EXPECT_EQ(stroke->getComponent<Rigidbody2D>()->bodyType(), BodyType::kinematicBody);
    EXPECT_TRUE(scene.logged("Triiger"));
    // Taken after the landing and before the tap, so the fall does not count as movement of the
    // lift.
    const Vec3 strokeBefore = stroke->position();
    scene.tap(lift->position().xy());
    EXPECT_TRUE(scene.logged("Clicked On Lift"));
    scene.seconds(0.5f);
    EXPECT_LT(lift->position().x, before.x - 1.0f) << "the lift glides to its start point first";
    EXPECT_LT(stroke->position().x, strokeBefore.x - 1.0f) << "the stroke rides along";
    scene.seconds(1.5f);
    EXPECT_GT(lift->position().x, before.x) << "then it travels towards its end point";
    // Compares the horizontal gap between stroke and lift with the gap before the tap. A stroke
    // that slid or lagged behind would change it by more than 0.05.
    EXPECT_NEAR(stroke->position().x - lift->position().x, strokeBefore.x - before.x, 0.05f);
    // A second tap on the moving lift only logs.
    scene.tap(lift->position().xy());
    EXPECT_TRUE(scene.object("Lift")->getComponent<Collider>()->enabled());
}

TEST(SmashActors, LifterGrabsTheStrokeWhileTheFingerIsDownAndSpinsIt) {
    freshRun();
    SmashScene scene("lifter");
    ASSERT_TRUE(scene.ok());
    GameObject* lifter = scene.object("lifter");
    ASSERT_NE(lifter, nullptr);
    // Press and drag are sent separately, without a release, because the grab must happen while
    // the finger is still down.
    scene.press({-3.5f, 3.0f});
    scene.dragThrough({{-3.5f, 3.0f}, {2.4f, 3.0f}});
    GameObject* stroke = scene.object("lineManager");
    EXPECT_EQ(stroke->parent(), lifter) << "the stroke ends inside the lifter, the finger still down";
    EXPECT_TRUE(scene.ui()->isLevelEnd);
    // The count is taken after the grab, so further dragging that added to the stroke would show
    // up as a difference.
    const int made = scene.bubbles();
    scene.dragThrough({{2.4f, 3.0f}, {0.0f, 2.0f}});
    EXPECT_EQ(scene.bubbles(), made) << "a grabbed stroke takes no more bubbles";
    scene.release({0.0f, 2.0f});
    auto* wheel = lifter->getComponent<Wheel>();
    EXPECT_TRUE(wheel->isCollided);
    EXPECT_TRUE(wheel->left) << "begun to the lifter's left, it turns counter-clockwise";
    scene.frames(5);
    // A positive angular velocity is counter-clockwise, which matches the left flag checked above.
    EXPECT_GT(lifter->getComponent<Rigidbody2D>()->angularVelocity(), 0.5f);
    EXPECT_EQ(stroke->getComponent<Rigidbody2D>()->bodyType(), BodyType::kinematicBody);
}

TEST(SmashActors, LifterEndsTheSecondStrokeItGrabsAndTheReleaseLeavesItCarried) {
    freshRun();
    SmashScene scene("two_strokes_lifter");
    ASSERT_TRUE(scene.ok());
    GameObject* lifter = scene.object("lifter");
    // The first stroke is drawn clear of the lifter and drops; the second is drawn into it.
    scene.stroke({{-3.5f, 2.0f}, {-1.5f, 2.0f}});
    ASSERT_TRUE(scene.object("lineManager2")->activeSelf());
    SmashLineManager* second = scene.pen("lineManager2");
    scene.press({-3.5f, 3.0f});
    scene.dragThrough({{-3.5f, 3.0f}, {2.4f, 3.0f}});
    GameObject* stroke = scene.object("lineManager2");
    ASSERT_EQ(stroke->parent(), lifter);
    // The finger is still down at this point, so the drawer must have been ended by the grab and
    // not by a release.
    EXPECT_FALSE(second->startedInside) << "the grab ends the drawer of the stroke it grabbed";
    EXPECT_TRUE(scene.ui()->isLevelEnd) << "the last stroke ended: the countdown runs";
    EXPECT_EQ(scene.ui()->currentLine, 2);
    scene.release({2.4f, 3.0f});
    scene.frames(30);
    EXPECT_EQ(stroke->getComponent<Rigidbody2D>()->bodyType(), BodyType::kinematicBody)
        << "the finger's release does not drop the carried stroke";
    EXPECT_EQ(stroke->parent(), lifter);
    EXPECT_LT(std::fabs(stroke->position().x - lifter->position().x), 4.0f);
}

TEST(SmashActors, LineReverseHitTurnsTheLifterBack) {
    freshRun();
    SmashScene scene("line_reverse");
    ASSERT_TRUE(scene.ok());
    GameObject* lifter = scene.object("lifter");
    ASSERT_NE(lifter, nullptr);
    auto* wheel = lifter->getComponent<Wheel>();
    auto* body = lifter->getComponent<Rigidbody2D>();
    scene.press({-3.5f, 3.0f});
    scene.dragThrough({{-3.5f, 3.0f}, {2.4f, 3.0f}});
    scene.release({2.4f, 3.0f});
    // The signs expected at the end depend on this starting direction.
    ASSERT_TRUE(wheel->left);
    // Counter-clockwise, the stroke swings down into the enemy under the lifter and turns back; clockwise
    // it swings up into the enemy above.
    GameObject* upper = scene.object("Enemy2");
    GameObject* lower = scene.object("Enemy");
    // Holds the first clear reading after each change of direction, not one value per frame.
    std::vector<float> turns;
    float last = 0.0f;
    for (int i = 0; i < 600 && (upper->activeSelf() || lower->activeSelf()); ++i) {
        scene.frames(1);
        const float w = body->angularVelocity();
        // Readings within 0.05 of zero are ignored, so a standstill or jitter during the turn is
        // not taken for a reversal. For example, 0.0, 2.0, 2.1, 0.02, -2.0 records 2.0 and -2.0.
        if (std::fabs(w) > 0.05f && (last == 0.0f || (w > 0.0f) != (last > 0.0f))) turns.push_back(w);
        // Keeps the last clear direction through near-zero readings, so the next clear one is
        // compared with it.
        if (std::fabs(w) > 0.05f) last = w;
    }
    EXPECT_FALSE(upper->activeSelf());
    EXPECT_FALSE(lower->activeSelf());
    // Fatal, because the two checks below index the first two entries.
    ASSERT_GE(turns.size(), 2u) << "the spin never reversed";
    EXPECT_GT(turns[0], 0.0f);
    EXPECT_LT(turns[1], 0.0f) << "the first hit turns it clockwise";
}

}  // namespace
}  // namespace pawline::test
