/*
 * Checks tap detection with the real physics and input installed together, from a pixel on the
 * screen to the component on the object hit. It taps once on a box collider and once beside it,
 * with press and release in separate frames, and expects only the first to count.
 */
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/input/install.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/install.h"

namespace pawline {
namespace {

struct Tapped : ComponentOf<Tapped> {
    const char* typeName() const override { return "Tapped"; }
    void onTapped() override { ++taps; }
    int taps = 0;
};

// The installed input finds taps through the physics point query, on the object carrying the collider.
TEST(TapDetection, ReachesTheObjectOfARealCollider) {
    World world;
    Content content;
    installPhysics(world, content);
    installInput(world, content);
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 0, -10});
    cam.addComponent<Camera>();
    GameObject& lift = world.createObject("lifter");
    lift.setPosition({2, 0, 0});
    lift.addComponent<BoxCollider2D>().setSize({2, 1});
    auto& tapped = lift.addComponent<Tapped>();
    world.frame(1 / 60.f);
    Input& input = *inputOf(world);
    // At 48 pixels to a world unit, x = 2 lies at pixel 270 + 96 = 366. The mirrored point, pixel
    // 174, is x = -2, outside the box that spans x from 1 to 3.
    const Vec2 onLift = Vec2{270 + 2 * 48, 480}, beside = Vec2{270 - 2 * 48, 480};
    input.injectPointer(true, onLift);
    world.frame(1 / 60.f);
    input.injectPointer(false, onLift);
    world.frame(1 / 60.f);
    EXPECT_EQ(tapped.taps, 1);
    input.injectPointer(true, beside);
    world.frame(1 / 60.f);
    input.injectPointer(false, beside);
    world.frame(1 / 60.f);
    EXPECT_EQ(tapped.taps, 1);
}

}  // namespace
}  // namespace pawline
