/*
 * Sets up a small world with one camera and an offscreen renderer, runs frames and reads single
 * pixels back to see what was drawn. The fixture hands the target to the renderer and the renderer
 * to the world, keeping raw pointers to both, so a test can change components, call world.frame()
 * and then look at the target. Line points, PNG output and the size reported by the screen service
 * are checked on the same setup.
 */
#include "platform/render/renderer.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/screen.h"
#include "platform/render/animator.h"
#include "platform/render/line_renderer.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace pawline {
namespace {

struct RendererFixture : ::testing::Test {
    World world;
    Renderer* renderer = nullptr;
    OffscreenTarget* target = nullptr;

    void SetUp() override {
        std::string error;
        auto t = OffscreenTarget::create(108, 192, error);
        ASSERT_TRUE(t) << error;
        // The raw pointer has to be taken before the move below, which leaves t empty; from then
        // on the target belongs to the renderer.
        target = t.get();
        renderer = &world.addSystem(std::make_unique<Renderer>(std::move(t)));
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 0, -10});
        Camera& camera = cam.addComponent<Camera>();
        // On black every colour channel reads 0, so a single channel is enough to tell whether a
        // sprite covers a pixel.
        camera.backgroundColor = {0, 0, 0, 1};
    }
    SpriteRenderer& square(const std::string& name, Color color, int order, Vec3 at = {}) {
        GameObject& o = world.createObject(name);
        o.setPosition(at);
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = "square";
        s.color = color;
        s.sortingOrder = order;
        s.size = {4, 4};
        return s;
    }
    SDL_Color centre() { return target->pixel(54, 96); }
};

TEST_F(RendererFixture, DrawsBySortingOrderThenCreationOrder) {
    auto& red = square("Red", {1, 0, 0, 1}, 5);
    auto& green = square("Green", {0, 1, 0, 1}, 0);
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().r, 255);  // higher order on top though created first
    red.sortingOrder = 0;
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().g, 255);  // same order: the later one on top
    green.gameObject().setActive(false);
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().r, 255);  // hidden objects are not drawn
    red.setEnabled(false);
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().r, 0);
}

TEST_F(RendererFixture, SpritesFollowTheCameraAndTheirTransform) {
    square("Red", {1, 0, 0, 1}, 0, {3, 0, 0});
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().r, 0);
    // Integer steps give 288 / 10 = 28, then 14, 28 and 14, so the column is 54 + 14 + 10 = 78,
    // right of the centre. The square spans x from 1 to 5, which is why the centre itself stays
    // black.
    EXPECT_EQ(target->pixel(54 + 3 * 96 / 10 / 2 * 2 / 2 + 10, 96).r, 255);
    world.mainCamera()->setPosition({3, 0, -10});
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().r, 255);
}

TEST_F(RendererFixture, LineRendererPointsInWorldOrObjectSpace) {
    GameObject& o = world.createObject("Line");
    o.setPosition({1, 2, 0});
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(line.worldPoints()[1], (Vec2{1, 0}));
    line.useWorldSpace = false;
    // The object's position is now added: (1, 0) + (1, 2) = (2, 2).
    EXPECT_EQ(line.worldPoints()[1], (Vec2{2, 2}));
    line.setPositionCount(3);
    line.setPosition(2, {1, 1, 0});
    line.setPosition(7, {9, 9, 0});  // out of range: ignored
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.getPosition(2), (Vec3{1, 1, 0}));
    line.startWidth = line.endWidth = 0.5f;
    line.setPositions({{-3, 0, 0}, {3, 0, 0}});
    // In object space this line would run at y = 2 and miss the centre; in world space it runs at
    // y = 0.
    line.useWorldSpace = true;
    world.frame(1 / 60.f);
    EXPECT_EQ(centre().r, 255);  // white by default, through the centre of the view
}

TEST_F(RendererFixture, ScreenshotSavesTheFrameAsPng) {
    square("Red", {1, 0, 0, 1}, 0);
    const auto file = std::filesystem::temp_directory_path() / "pawline_renderer_test.png";
    std::string error;
    ASSERT_TRUE(renderer->screenshot(world, file.string(), error)) << error;
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 108);
    EXPECT_EQ(png->h, 192);
    SDL_FreeSurface(png);
    std::filesystem::remove(file);
    // A folder that does not exist makes the save fail: the call returns false and the message
    // names the path.
    EXPECT_FALSE(renderer->screenshot(world, "/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

TEST_F(RendererFixture, ScreenServiceFollowsTheTarget) {
    world.frame(1 / 60.f);
    EXPECT_EQ(screenOf(world).width(), 108);
    EXPECT_EQ(screenOf(world).height(), 192);
}

}  // namespace
}  // namespace pawline
