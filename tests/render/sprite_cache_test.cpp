#include "platform/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/frame_compare.h"

namespace pawline {
namespace {

/// The same busy scene twice: one renderer copies sprites from its cache, the other draws every sprite
/// as vectors.
struct CachedScene {
    World world;
    Renderer* renderer = nullptr;
    OffscreenTarget* target = nullptr;

    explicit CachedScene(bool cached) {
        std::string error;
        auto t = OffscreenTarget::create(270, 480, error);
        if (!t) throw std::runtime_error(error);
        target = t.get();
        renderer = &world.addSystem(std::make_unique<Renderer>(std::move(t)));
        renderer->setAutoRender(false);
        renderer->painter().useSpriteCache(cached);
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 0, -10});
        Camera& camera = cam.addComponent<Camera>();
        camera.backgroundColor = {0.55f, 0.8f, 0.97f, 1};
        camera.backgroundBottomColor = {0.95f, 0.97f, 1.0f, 1};
        const char* kinds[] = {"dog/0", "dog/3", "bee/0", "hive/1", "coin",   "star",
                               "bomb",  "wheel", "box",   "bubble", "enemy/1"};
        for (int i = 0; i < 44; ++i) {
            GameObject& o = world.createObject("Sprite" + std::to_string(i));
            o.setPosition({-4.0f + static_cast<float>(i % 6) * 1.6f,
                           -7.5f + static_cast<float>(i / 6) * 2.0f + 0.13f * static_cast<float>(i % 3), 0});
            auto& s = o.addComponent<SpriteRenderer>();
            s.sprite = kinds[i % std::size(kinds)];
            s.size = {1.3f + 0.07f * static_cast<float>(i % 4), 1.3f};
            s.sortingOrder = i % 3;
            // Turned, mirrored, tinted and faded ones among the upright.
            if (i % 5 == 1) o.setRotation(0.3f * static_cast<float>(i));
            if (i % 7 == 2) s.flipX = true;
            if (i % 4 == 3) s.color = {1.0f, 0.7f, 0.6f, 0.6f};
        }
    }
    void draw() { renderer->drawFrame(world); }
};

TEST(SpriteCache, FramesCopiedFromTheCacheLookLikeFramesDrawnAsVectors) {
    CachedScene vectors(false);
    CachedScene cached(true);
    // Frames at a standstill: the first keeps the still sprites, the second the animated ones too.
    for (int frame = 0; frame < 3; ++frame) {
        vectors.draw();
        cached.draw();
        const auto d = testing::compareFrames(vectors.target->surface(), cached.target->surface());
        SCOPED_TRACE("frame " + std::to_string(frame) + ": " + d.describe());
        // Turned and mirrored sprites are resampled and may sit half a pixel apart: a small tolerance.
        EXPECT_LT(d.meanChannel, 2.0);
        EXPECT_LT(d.visibleShare, 0.02);
    }
    EXPECT_GT(cached.renderer->painter().spriteCache()->imageCount(), 0u);
}

TEST(SpriteCache, TellsStillRecipesFromAnimatedOnes) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        SpriteCache cache(sdl);
        const struct {
            const char* sprite;
            bool still;
        } cases[] = {{"box", true},   {"star", true},   {"panel", true}, {"button/green", true},
                     {"coin", false}, {"dog/0", false}, {"bee/0", false}};
        for (const auto& c : cases) {
            const SpriteDef* def = SpriteLibrary::instance().find(c.sprite);
            ASSERT_NE(def, nullptr) << c.sprite;
            EXPECT_EQ(cache.still(*def), c.still) << c.sprite;
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST(SpriteCache, ImagesNotDrawnForAWhileAreReleased) {
    CachedScene scene(true);
    scene.draw();
    scene.draw();
    SpriteCache& cache = *scene.renderer->painter().spriteCache();
    ASSERT_GT(cache.imageCount(), 0u);
    ASSERT_GT(cache.bytes(), 0u);
    for (auto& object : scene.world.objects())
        if (object->name().rfind("Sprite", 0) == 0) object->setActive(false);
    for (int frame = 0; frame < 200; ++frame) scene.draw();
    EXPECT_EQ(cache.imageCount(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace pawline
