// The tutorial hand's trail and its hint chain, on hands made in a running level scene.

#include "platform/render/line_renderer.h"
#include "drawing/hand_script.h"
#include "rescue_test_support.h"

namespace pawline::test {
namespace {

struct Hint {
    GameObject* hand = nullptr;
    LineRenderer* trail = nullptr;
};

Hint makeHint(World& world, const std::string& name, Vec3 at, bool withTrail, bool active = true) {
    GameObject& hand = world.createObject(name);
    hand.setActive(false);
    hand.setPosition(at);
    hand.addComponent<AssistanceHand>();
    Hint h{&hand, nullptr};
    if (withTrail) {
        GameObject& child = world.createObject("Trail", &hand);
        h.trail = &child.addComponent<LineRenderer>();
    }
    if (active) hand.setActive(true);
    return h;
}

TEST(TutorialHand, TheTrailFollowsTheHandAndIsWipedEveryRepeatTime) {
    LevelScene scene({{"CurrentLevel", 9}});
    ASSERT_TRUE(scene.ok());
    Hint h = makeHint(scene.world(), "Hint", {1, 2, 0}, true);
    ASSERT_NE(h.trail, nullptr);
    scene.frames(1);
    EXPECT_EQ(h.trail->positionCount(), 1) << "the trail starts where the hand was switched on";
    scene.frames(10);
    EXPECT_EQ(h.trail->positionCount(), 1) << "a hand standing still adds nothing";
    // 0.04 a frame: a point about every third frame (each more than 0.1 from the last).
    for (int i = 0; i < 30; ++i) {
        h.hand->setPosition(h.hand->position() + Vec3{0.04f, 0, 0});
        scene.frames(1);
    }
    EXPECT_GE(h.trail->positionCount(), 9);
    EXPECT_LE(h.trail->positionCount(), 12);
    // The wipe comes repeatTime (1 s) after the hand was switched on: the trail starts again from the
    // start point, and runs straight to the hand, which stands still now.
    scene.seconds(0.5);
    ASSERT_EQ(h.trail->positionCount(), 2);
    EXPECT_FLOAT_EQ(h.trail->getPosition(0).x, 1.0f);
    EXPECT_NEAR(h.trail->getPosition(1).x, h.hand->position().x, 1e-5f);
}

TEST(TutorialHand, SwitchedOffItSwitchesOnTheNextHint) {
    LevelScene scene({{"CurrentLevel", 9}});
    ASSERT_TRUE(scene.ok());
    Hint next = makeHint(scene.world(), "Second", {3, 1, 0}, true, false);
    // The first hint has no trail child: it draws nothing, yet still hands over.
    Hint first = makeHint(scene.world(), "First", {0, 0, 0}, false);
    first.hand->getComponent<AssistanceHand>()->nextActive = Ref<GameObject>(next.hand->shared_from_this());
    scene.frames(3);
    EXPECT_FALSE(first.hand->getComponent<AssistanceHand>()->line);
    next.hand->setPosition({4, 1, 0});  // where it stands when its turn comes
    first.hand->setActive(false);
    EXPECT_TRUE(next.hand->activeSelf());
    EXPECT_FLOAT_EQ(next.hand->getComponent<AssistanceHand>()->startPosition.x, 4.0f);
    scene.frames(1);
    EXPECT_FLOAT_EQ(next.trail->getPosition(0).x, 4.0f);
}

TEST(TutorialHand, TheFirstFinishedStrokeHidesTheLevelsHand) {
    // Shipped level 1 has the hand; its solution's stroke hides it for good.
    const fs::path dir = scratchDir("hand");
    LevelRun run;
    run.presets = {{"CurrentLevel", 0}};
    run.events = solutionOf("classic", 1)["events"];
    run.seconds = liftOf(run.events) + 0.5;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.object("Level1(Clone)/Tutorial/Hand")["active"], false);
    EXPECT_TRUE(r.dump["statics"]["HandScript.Hand"].is_null());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
