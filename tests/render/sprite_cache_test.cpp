#include "platform/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/render/line_renderer.h"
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
        // Lines of every material over the sprites; the last one is moved between frames.
        const char* materials[] = {"Default", "Outlined", "Glow", "Dashed", "Default"};
        for (int l = 0; l < 5; ++l) {
            auto& line = world.createObject("Line" + std::to_string(l)).addComponent<LineRenderer>();
            std::vector<Vec3> points;
            for (int i = 0; i < 40; ++i) {
                const float u = static_cast<float>(i) / 39.0f;
                points.push_back({-4.5f + u * 9.0f,
                                  -6.0f + 3.0f * static_cast<float>(l) + std::sin(u * 9.0f + l) * 0.8f, 0});
            }
            line.setPositions(points);
            line.material = materials[l];
            line.startWidth = 0.35f;
            line.endWidth = 0.12f;
            line.startColor = {0.2f, 0.3f, 0.9f, 1};
            line.endColor = {0.9f, 0.3f, 0.2f, 1};
            line.sortingOrder = 4;
            lines.push_back(&line);
        }
    }
    void draw() { renderer->drawFrame(world); }
    /// Moves the last line's middle point, as a stroke being drawn or a body falling does.
    void moveLine(int frame) {
        LineRenderer& line = *lines.back();
        line.setPosition(20,
                         line.getPosition(20) + Vec3{0.0f, 0.3f * static_cast<float>(frame % 2 ? 1 : -1), 0});
    }
    std::vector<LineRenderer*> lines;
};

TEST(SpriteCache, FramesCopiedFromTheCacheLookLikeFramesDrawnAsVectors) {
    CachedScene vectors(false);
    CachedScene cached(true);
    // Frames at a standstill: the first keeps the still sprites, the second the animated ones, the third
    // the lines too; then one line changes on each frame, and must not be copied from its old image.
    for (int frame = 0; frame < 5; ++frame) {
        if (frame >= 3) {
            vectors.moveLine(frame);
            cached.moveLine(frame);
        }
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

TEST(SpriteCache, PosesCopiedWithTheClockRunningLookLikeTheirVectors) {
    CachedScene vectors(false);
    CachedScene cached(true);
    // Past a whole loop of the animated sprites, so later frames copy poses made a loop before; compared
    // now and then on the way (the first frames of each pose are drawn, the later ones copied).
    for (int frame = 1; frame <= 300; ++frame) {
        vectors.world.frame(1.0f / 60.0f);
        cached.world.frame(1.0f / 60.0f);
        vectors.draw();
        cached.draw();
        if (frame % 37 != 0 && frame != 300) continue;
        const auto d = testing::compareFrames(vectors.target->surface(), cached.target->surface());
        SCOPED_TRACE("frame " + std::to_string(frame) + ": " + d.describe());
        EXPECT_LT(d.meanChannel, 2.0);
        EXPECT_LT(d.visibleShare, 0.02);
    }
    EXPECT_GT(cached.renderer->painter().spriteCache()->imageCount(), 44u);
}

TEST(SpriteCache, LinesCopiedFromImagesMatchTheirVectorsAndFollowChanges) {
    CachedScene vectors(false);
    CachedScene cached(true);
    for (CachedScene* scene : {&vectors, &cached})
        for (auto& object : scene->world.objects())
            if (object->name().rfind("Sprite", 0) == 0) object->setActive(false);
    // Alone over the sky, a copied line is within a few steps of its vectors on every pixel, and a line
    // changed after its image was made is drawn where it is now, not where the image shows it.
    for (int frame = 0; frame < 7; ++frame) {
        if (frame >= 4) {
            vectors.moveLine(frame);
            cached.moveLine(frame);
        }
        vectors.draw();
        cached.draw();
        const auto d = testing::compareFrames(vectors.target->surface(), cached.target->surface(), 6);
        SCOPED_TRACE("frame " + std::to_string(frame) + ": " + d.describe());
        EXPECT_EQ(d.visibleShare, 0.0);
        EXPECT_LT(d.meanChannel, 0.1);
    }
    EXPECT_GT(cached.renderer->painter().spriteCache()->bytes(), 0u);
}

TEST(SpriteCache, TheWarmUpAfterASceneLoadsLeavesTheFirstFrameOnlyCopies) {
    CachedScene vectors(false);
    CachedScene cached(true);
    // The warm-up draws the scene without showing it: every look it will ask for first is made then,
    // poses and still lines too, and the first frame shown makes nothing and looks as the vectors do.
    cached.renderer->sceneLoaded(cached.world);
    SpriteCache& cache = *cached.renderer->painter().spriteCache();
    const size_t made = cache.imageCount();
    EXPECT_GT(made, 11u);
    const size_t bytes = cache.bytes();
    EXPECT_EQ(cached.renderer->framesDrawn(), 0u);
    vectors.draw();
    cached.draw();
    EXPECT_EQ(cache.imageCount(), made);
    EXPECT_EQ(cache.bytes(), bytes);
    const auto d = testing::compareFrames(vectors.target->surface(), cached.target->surface());
    SCOPED_TRACE(d.describe());
    EXPECT_LT(d.meanChannel, 2.0);
    EXPECT_LT(d.visibleShare, 0.02);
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
        if (object->name().rfind("Sprite", 0) == 0 || object->name().rfind("Line", 0) == 0)
            object->setActive(false);
    for (int frame = 0; frame < 320; ++frame) scene.draw();
    EXPECT_EQ(cache.imageCount(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace pawline
