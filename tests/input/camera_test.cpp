/*
 * Checks how an orthographic camera turns screen pixels into world points and back. The fixture
 * gives each test a new world with a 540 x 960 screen and a tagged camera at z = -10. The tests
 * then change position, size, screen or active state and read the results straight away, with no
 * frame played in between.
 */
#include "platform/input/camera.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/screen.h"

namespace pawline {
namespace {

struct CameraFixture : ::testing::Test {
    World world;
    Camera* camera = nullptr;

    void SetUp() override {
        screenOf(world).setSize(540, 960);
        GameObject& object = world.createObject("Main Camera");
        object.setTag("MainCamera");
        object.setPosition({0.0f, 0.0f, -10.0f});
        camera = &object.addComponent<Camera>();
    }
};

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CameraFixture, ScreenToWorldMapsCornersCentreAndDepth) {
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    // Portrait 540 x 960 with a half-height of 10: 48 pixels per unit, half-width 5.625. Screen y grows down.
    for (const Case& c : {Case{{270, 480, 0}, {0, 0, -10}}, Case{{0, 0, 0}, {-5.625f, 10, -10}},
                          Case{{540, 960, 0}, {5.625f, -10, -10}}, Case{{318, 432, 10}, {1, 1, 0}},
                          Case{{270, 960, 0}, {0, -10, -10}}}) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "," << c.screen.y);
        // For (318, 432, 10): x is (318 - 270) / 48 = 1, y is (480 - 432) / 48 = 1, and the depth
        // is added to the camera's z, -10 + 10 = 0.
        expectNear(camera->screenToWorld(c.screen), c.world);
        expectNear(camera->worldToScreen(c.world), c.screen);
    }
}

TEST_F(CameraFixture, FollowsCameraPositionSizeAndScreen) {
    camera->gameObject().setPosition({2.0f, 3.0f, -10.0f});
    expectNear(camera->screenToWorld({270, 480, 0}), {2, 3, -10});
    camera->orthographicSize = 5.0f;
    // Half the height is now 5, so 960 / 10 = 96 pixels make a unit and half the width is 270 / 96
    // = 2.8125.
    expectNear(camera->screenToWorld({0, 0, 0}), {2 - 2.8125f, 8, -10});
    // A window twice as large shows the same world: only the pixels per unit change.
    screenOf(world).setSize(1080, 1920);
    expectNear(camera->screenToWorld({0, 0, 0}), {2 - 2.8125f, 8, -10});
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 192.0f);
}

TEST_F(CameraFixture, AspectAndHalfWidthFollowTheScreen) {
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(camera->halfWidth(), 5.625f);
    screenOf(world).setSize(1000, 2000);
    EXPECT_FLOAT_EQ(camera->halfWidth(), 5.0f);  // a view 10 units wide
}

TEST_F(CameraFixture, MainCameraIsTheActiveOneTagged) {
    EXPECT_EQ(Camera::main(world), camera);
    // Switching off the only tagged camera must give null, so callers of main have to expect that.
    camera->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
}  // namespace pawline
