// One rendered frame of a busy scene on the offscreen target (SDL's software renderer): a few hundred
// sprites, ten long polylines and a full HUD, paused and with its clock running. Reported against an empty
// frame (clear and background only) drawn in the same run, as the ratio "vs_empty". Real levels played
// and drawn frame by frame are in level_frames.cpp (render_levels_bench).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace pawline {
namespace {

// Builds a world whose renderer draws to a 540 x 960 offscreen target, with a UI pass and a camera
// in place before any content. A busy scene then gets sprites, lines and a HUD, chosen by a bit
// mask; an empty one keeps only the camera's background. The benchmarks draw by calling the
// renderer themselves and advance the world's clock only when they want animation. The renderer
// pointer is borrowed from the world, so it is valid only as long as the scene lives.
struct Scene {
    World world;
    Renderer* renderer = nullptr;

    // Bits to be combined: 1 | 2 | 4 gives all = 7, and a mask of 3 would give sprites and lines
    // without the HUD.
    enum Parts { sprites = 1, lines = 2, hud = 4, all = 7 };

    explicit Scene(bool busy, int parts = all) {
        std::string error;
        auto target = OffscreenTarget::create(540, 960, error);
        if (!target) throw std::runtime_error(error);
        renderer = &world.addSystem(std::make_unique<Renderer>(std::move(target)));
        // Drawing is left to explicit drawFrame calls, so a benchmark that also steps the world
        // does not have a second draw in its timing.
        renderer->setAutoRender(false);
        auto& ui = world.addSystem(std::make_unique<UiSystem>());
        renderer->addPass(std::make_unique<UiRenderPass>(ui));
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>().backgroundBottomColor = {0.9f, 0.95f, 1.0f, 1.0f};
        if (busy) populate(parts);
    }

    void populate(int parts) {
        if (parts & sprites) populateSprites();
        if (parts & lines) populateLines();
        if (parts & hud) populateHud();
    }

    void populateSprites() {
        const char* kinds[] = {"dog/0", "dog/3", "bee/0", "bee/2", "hive/1", "coin",
                               "star",  "bomb",  "wheel", "box",   "bubble", "enemy/1"};
        // A grid of 20 columns and 15 rows: i = 299 lands in column 19, row 14, at about (5.07,
        // 7.4). Columns are 0.53 apart and sprites 0.9 wide, so neighbours in a row overlap.
        for (int i = 0; i < 300; ++i) {
            GameObject& o = world.createObject("Sprite" + std::to_string(i));
            o.setPosition({-5.0f + static_cast<float>(i % 20) * 0.53f,
                           -8.0f + static_cast<float>(i / 20) * 1.1f, 0.0f});
            auto& s = o.addComponent<SpriteRenderer>();
            s.sprite = kinds[i % std::size(kinds)];
            s.size = {0.9f, 0.9f};
            // The 12 kinds repeat in step with the 3 orders, so a kind keeps one order throughout:
            // "bee/0", index 2, is always on order 2.
            s.sortingOrder = i % 3;
        }
    }

    void populateLines() {
        for (int l = 0; l < 10; ++l) {
            auto& line = world.createObject("Line" + std::to_string(l)).addComponent<LineRenderer>();
            std::vector<Vec3> points;
            for (int i = 0; i < 300; ++i) {
                // Dividing by 299, not 300, makes the last point reach t = 1, so each line spans x
                // from -5 to 5 exactly.
                const float t = static_cast<float>(i) / 299.0f;
                points.push_back({-5.0f + t * 10.0f,
                                  -8.0f + static_cast<float>(l) * 1.6f +
                                      std::sin(t * 18.0f + static_cast<float>(l)) * 0.5f,
                                  0});
            }
            line.setPositions(points);
            line.startWidth = 0.2f;
            line.endWidth = 0.1f;
            line.startColor = {0.1f, 0.1f, 0.1f, 1};
            line.endColor = {0.3f, 0.1f, 0.4f, 1};
            // Outside the sprites' range of 0 to 2, so lines and sprites never tie on order.
            line.sortingOrder = 5;
        }
    }

    void populateHud() {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Makes one child of the canvas with an image, and a label only when there is text. It
        // returns the object so that the caller can add a button or adjust the image.
        auto element = [&](const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
                           const std::string& sprite, const std::string& text) {
            GameObject& o = world.createObject(name, &canvas);
            auto& rt = o.addComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = anchor;
            rt.anchoredPosition = at;
            rt.sizeDelta = size;
            o.addComponent<UIImage>().sprite = sprite;
            if (!text.empty()) {
                auto& label = o.addComponent<UIText>();
                label.text = text;
                // The label scales with its element: the top bar's height of 170 gives a font size
                // of 85.
                label.fontSize = size.y * 0.5f;
                label.outlineWidth = 5;
            }
            return &o;
        };
        element("TopBar", {0.5f, 1}, {0, -110}, {1040, 170}, "panel/dark", "LEVEL 12");
        element("Coins", {1, 1}, {-200, -110}, {120, 120}, "coin", "");
        element("Ink", {0.5f, 1}, {0, -260}, {720, 70}, "bar/back", "");
        // Shares the Ink element's anchor and position but is 20 smaller each way, which leaves a
        // border of 10 around it.
        element("InkFill", {0.5f, 1}, {0, -260}, {700, 50}, "bar/fill", "")
            ->getComponent<UIImage>()
            ->fillMethod = "horizontal";
        element("Panel", {0.5f, 0.5f}, {0, 0}, {860, 900}, "panel", "");
        // Offsets come out as -200, 0 and 200; at 170 wide the stars have gaps of 30.
        for (int i = 0; i < 3; ++i)
            element("Star" + std::to_string(i), {0.5f, 0.5f}, {(i - 1) * 200.0f, 250}, {170, 170}, "star",
                    "");
        element("Reward", {0.5f, 0.5f}, {0, 20}, {600, 120}, "", "+120 coins");
        element("Next", {0.5f, 0.5f}, {0, -200}, {460, 170}, "button/green", "NEXT")->addComponent<Button>();
        element("Replay", {0.5f, 0.5f}, {-260, -360}, {170, 170}, "button/blue", "")->addComponent<Button>();
        element("Home", {0.5f, 0.5f}, {260, -360}, {170, 170}, "button/orange", "")->addComponent<Button>();
    }
};

// Mean wall time of a draw with the world's clock standing still. The frame count must be above
// zero, as it is the divisor.
double secondsPerFrame(Scene& scene, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.renderer->drawFrame(scene.world);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BusyFrameOffscreen(benchmark::State& state) {
    Scene empty(false);
    Scene busy(true);
    busy.renderer->drawFrame(busy.world);  // text images and the layout are made once, as in the game
    // Both sides of the ratio are timed by hand, apart from the library's own loop: 2 ms empty
    // against 10 ms busy would report vs_empty as 5. The cheap empty frame is averaged over 50
    // draws, the busy one over 5.
    const double baseline = secondsPerFrame(empty, 50);
    for (auto _ : state) busy.renderer->drawFrame(busy.world);
    const double busySeconds = secondsPerFrame(busy, 5);
    state.counters["triangles"] = static_cast<double>(busy.renderer->painter().trianglesThisFrame());
    state.counters["empty_ms"] = baseline * 1e3;
    state.counters["vs_empty"] = busySeconds / baseline;
}
BENCHMARK(BusyFrameOffscreen)->Unit(benchmark::kMillisecond);

// The busy scene with its clock running, as in play: every animated sprite (dogs, bees, coins) shows a new
// moment each frame.
void BusyFrameRunning(benchmark::State& state) {
    Scene busy(true);
    const auto start = std::chrono::steady_clock::now();
    busy.renderer->sceneLoaded(busy.world);  // the warm-up a scene gets when it loads
    // Taken before the timed loop, so the warm-up shows up only in the warm_ms counter and not in
    // the frame time.
    const double warmSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    busy.renderer->drawFrame(busy.world);
    for (auto _ : state) {
        // Inside the timed loop, so the result covers simulating a step as well as drawing it. The
        // step is fixed at 1/60 s however long the frame really took.
        busy.world.frame(1.0f / 60.0f);
        busy.renderer->drawFrame(busy.world);
    }
    state.counters["warm_ms"] = warmSeconds * 1e3;
    // Read after the loop, so it includes whatever running added to the cache after the warm-up.
    // It needs the sprite cache, which this benchmark leaves on.
    state.counters["cache_mb"] =
        static_cast<double>(busy.renderer->painter().spriteCache()->bytes()) / 1048576.0;
}
BENCHMARK(BusyFrameRunning)->Unit(benchmark::kMillisecond);

// The same busy frame with every sprite, panel and the sky drawn as vectors (no image cache): what the
// cache saves, measured in the same run.
void BusyFrameVectors(benchmark::State& state) {
    Scene busy(true);
    // Switched off before the first draw, so the untimed frame already takes the same path as the
    // timed ones.
    busy.renderer->painter().useSpriteCache(false);
    busy.renderer->drawFrame(busy.world);
    for (auto _ : state) busy.renderer->drawFrame(busy.world);
}
BENCHMARK(BusyFrameVectors)->Unit(benchmark::kMillisecond);

// The busy frame's parts on their own, to see where its time goes.
void BusyFramePart(benchmark::State& state) {
    // The argument is the mask of parts. Each run still clears and draws the background, so take
    // off the empty frame's time before adding the parts up.
    Scene part(true, static_cast<int>(state.range(0)));
    part.renderer->drawFrame(part.world);
    for (auto _ : state) part.renderer->drawFrame(part.world);
}
BENCHMARK(BusyFramePart)
    ->ArgName("parts")
    ->Arg(Scene::sprites)
    ->Arg(Scene::lines)
    ->Arg(Scene::hud)
    ->Unit(benchmark::kMillisecond);

// The floor under the other results, drawn from the same kind of scene that serves as the vs_empty
// baseline.
void EmptyFrameOffscreen(benchmark::State& state) {
    Scene empty(false);
    for (auto _ : state) empty.renderer->drawFrame(empty.world);
}
BENCHMARK(EmptyFrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawline

// Expands to the program's main function, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
