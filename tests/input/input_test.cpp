/*
 * Feeds pointer events into the input system and checks the press, hold and release flags of each
 * frame and which component gets the tap. A test injects events, runs a world frame and only then
 * reads the flags or the tap counters. The fixture swaps in its own hit test, which picks an
 * object from the world x alone, so no physics is involved here. Its two objects count their taps,
 * which shows both the taps delivered and those withheld.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/screen.h"

namespace pawline {
namespace {

struct TapCounter : ComponentOf<TapCounter> {
    const char* typeName() const override { return "TapCounter"; }
    void onTapped() override { ++taps; }
    int taps = 0;
};

struct InputFixture : ::testing::Test {
    World world;
    Input* input = nullptr;
    GameObject* left = nullptr;   // a collider covering x < 0
    GameObject* right = nullptr;  // a collider covering x > 0
    // Only the addresses matter: they stand for two distinct colliders in the hits returned below.
    int colliderLeft = 0, colliderRight = 0;

    void SetUp() override {
        screenOf(world).setSize(540, 960);
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        left = &world.createObject("Left");
        right = &world.createObject("Right");
        left->addComponent<TapCounter>();
        right->addComponent<TapCounter>();
        input = &world.addSystem(std::make_unique<Input>());
        // A hit needs x below -0.5 or above 0.5. The strip between, bounds included, returns an
        // empty hit and gives the tests a spot that no collider covers.
        input->setTapHitTest([this](World&, Vec2 p) {
            if (p.x < -0.5f) return TapHit{&colliderLeft, left};
            if (p.x > 0.5f) return TapHit{&colliderRight, right};
            return TapHit{};
        });
    }
    int taps(GameObject* o) { return o->getComponent<TapCounter>()->taps; }
    void frame() { world.frame(1.0f / 60.0f); }
};

TEST_F(InputFixture, PressHoldReleaseAreReportedInTheirFrames) {
    input->injectPointer(true, {100, 200});
    frame();
    EXPECT_TRUE(input->getMouseButtonDown(0));
    EXPECT_TRUE(input->getMouseButton(0));
    EXPECT_FALSE(input->getMouseButtonUp(0));
    EXPECT_FALSE(input->getMouseButtonDown(1));
    input->injectPointer(true, {110, 210});
    input->injectPointer(true, {120, 220});
    frame();
    EXPECT_FALSE(input->pressed());
    EXPECT_TRUE(input->held());
    EXPECT_EQ(input->mousePosition(), (Vec2{120, 220}));
    EXPECT_EQ(input->events().size(), 1u);  // moves within a frame leave the last position
    input->injectPointer(false, {130, 230});
    frame();
    EXPECT_TRUE(input->released());
    EXPECT_FALSE(input->held());
    // A frame without new events drops the release flag, while the pointer position stays where it
    // was last reported.
    frame();
    EXPECT_FALSE(input->released());
    EXPECT_EQ(input->mousePosition(), (Vec2{130, 230}));
}

TEST_F(InputFixture, PressAndReleaseInOneFrameAreBothSeen) {
    input->injectPointer(true, {10, 10});
    input->injectPointer(false, {10, 10});
    // Both edges fall into this one frame, so the two flags are set together while the held state
    // already shows the outcome.
    frame();
    EXPECT_TRUE(input->pressed());
    EXPECT_TRUE(input->released());
    EXPECT_FALSE(input->held());
}

TEST_F(InputFixture, TapReachesTheColliderPressedAndReleasedOver) {
    struct Case {
        float downX, upX;  // screen pixels; the screen centre is x = 270
        int leftTaps, rightTaps;
    };
    // 50 to 60 stays over the left object although the pointer moves; 50 to 500 starts left and
    // ends right, so neither counts; 270 is world x = 0, inside the strip without a collider.
    for (const Case& c :
         {Case{50, 60, 1, 0}, Case{500, 480, 0, 1}, Case{50, 500, 0, 0}, Case{270, 270, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.downX << " -> " << c.upX);
        // The cases share the fixture's objects, so counts from the previous case must go first.
        left->getComponent<TapCounter>()->taps = 0;
        right->getComponent<TapCounter>()->taps = 0;
        input->injectPointer(true, {c.downX, 400});
        frame();
        input->injectPointer(false, {c.upX, 400});
        frame();
        EXPECT_EQ(taps(left), c.leftTaps);
        EXPECT_EQ(taps(right), c.rightTaps);
    }
}

// The fixture's hit test ignores enabled and active state and still returns the object, so the tap
// has to be held back after the hit.
TEST_F(InputFixture, TapSkipsDisabledComponentsAndHiddenObjects) {
    left->getComponent<TapCounter>()->setEnabled(false);
    input->injectPointer(true, {50, 400});
    input->injectPointer(false, {50, 400});
    frame();
    EXPECT_EQ(taps(left), 0);
    right->setActive(false);
    input->injectPointer(true, {500, 400});
    frame();
    input->injectPointer(false, {500, 400});
    frame();
    EXPECT_EQ(taps(right), 0);
}

}  // namespace
}  // namespace pawline
