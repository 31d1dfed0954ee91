/*
 * Renders UI elements into an offscreen 540 by 960 target and judges the result by its pixels. The
 * fixture tests put white shapes or text on black and probe chosen points, while the cache tests
 * build one screen in two worlds, with and without the sprite cache, and compare the frames. In
 * both, elements are created first, the world is stepped, the renderer draws, and only then are
 * pixels read.
 */
#include <gtest/gtest.h>

#include "platform/input/camera.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_cache.h"
#include "platform/ui/ui_text.h"
#include "support/frame_compare.h"
#include "ui_fixture.h"

namespace pawline {
namespace {

struct UiRenderFixture : ::testing::Test {
    testing::UiWorld ui;
    // Both pointers are borrowed: the world holds the renderer, which holds the target, so neither
    // may be used once ui is gone.
    OffscreenTarget* target = nullptr;
    Renderer* renderer = nullptr;

    void SetUp() override {
        std::string error;
        auto t = OffscreenTarget::create(540, 960, error);
        // A fatal failure here leaves SetUp early with both pointers null, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(t) << error;
        // Taken before the move below, which leaves t empty.
        target = t.get();
        renderer = &ui.world.addSystem(std::make_unique<Renderer>(std::move(t)));
        renderer->addPass(std::make_unique<UiRenderPass>(*ui.ui));
        GameObject& cam = ui.world.createObject("Main Camera");
        cam.setTag("MainCamera");
        // Black keeps uncovered pixels under the threshold in lit().
        cam.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    }
    // The fill method also serves as the object's name. The dereference relies on element() adding
    // a UIImage by default.
    UIImage& bar(Vec2 position, const char* method, int origin, float amount) {
        GameObject& o = ui.element(method, {0.5f, 0.5f}, position, {400, 400});
        auto& image = *o.getComponent<UIImage>();
        image.color = {1, 1, 1, 1};
        image.fillMethod = method;
        image.fillOrigin = origin;
        image.fillAmount = amount;
        return image;
    }
    // Takes canvas units with y up, two to a pixel, and flips them to rows counted from the top:
    // (100, 1460) reads pixel (50, 230). Red alone is enough, since the shapes are white on black.
    bool lit(Vec2 canvas) {
        const SDL_Color c =
            target->pixel(static_cast<int>(canvas.x * 0.5f), static_cast<int>(960 - canvas.y * 0.5f));
        return c.r > 128;
    }
};

TEST_F(UiRenderFixture, FillAmountShowsOnlyTheFilledPart) {
    bar({-270, 500}, "horizontal", 0, 0.25f);  // centred at canvas (270, 1460)
    bar({270, 500}, "vertical", 1, 0.5f);      // centred at (810, 1460)
    bar({-270, -300}, "radial", 2, 0.25f);     // centred at (270, 660): from the top, clockwise a quarter
    bar({270, -300}, "none", 0, 0.1f);         // no fill method: all shown
    ui.frame();
    renderer->drawFrame(ui.world);
    // This bar spans x 70 to 470, so a quarter filled from the left ends at 170, between the two
    // probes.
    EXPECT_TRUE(lit({100, 1460}));
    EXPECT_FALSE(lit({200, 1460}));
    // Origin 1 fills from the top: the bar spans y 1260 to 1660 and its upper half starts at 1460.
    EXPECT_TRUE(lit({810, 1600}));
    EXPECT_FALSE(lit({810, 1400}));
    EXPECT_TRUE(lit({350, 740}));   // upper right quarter
    EXPECT_FALSE(lit({190, 740}));  // upper left
    EXPECT_FALSE(lit({350, 580}));  // lower right
    // Probes the centre, which a tenth filled from any side would leave dark, so the amount must
    // have been ignored.
    EXPECT_TRUE(lit({810, 660}));
}

TEST_F(UiRenderFixture, TextIsDrawnInsideItsRectangle) {
    // The last argument leaves out the UIImage, so no background can light pixels and pass for
    // text.
    GameObject& label = ui.element("Label", {0.5f, 0.5f}, {0, 0}, {600, 150}, nullptr, false);
    auto& text = label.addComponent<UIText>();
    text.text = "LEVEL 12";
    text.fontSize = 100;
    text.outlineWidth = 6;
    ui.frame();
    renderer->drawFrame(ui.world);
    int inside = 0;
    // The 600 by 150 rectangle, centred on the screen, covers columns 120 to 420 and rows 442.5 to
    // 517.5; the scan rounds that outwards.
    for (int y = 440; y < 520; ++y) {
        for (int x = 120; x < 420; ++x) inside += target->pixel(x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(inside, 2000);
    int outside = 0;
    // Row 400 lies about 42 pixels above the rectangle, so a lit pixel there means the text
    // spilled out or was misplaced.
    for (int x = 0; x < 540; ++x) outside += target->pixel(x, 400).r > 128 ? 1 : 0;
    EXPECT_EQ(outside, 0);
}

// Panels, buttons and bars are copied from images of their recipes; the screen must look as it does when
// every one is drawn as vectors (a results screen: a header, stars, a filled bar, buttons with labels).
void comparePanels(bool warmHidden) {
    auto build = [](testing::UiWorld& ui, bool cached, OffscreenTarget*& target) -> Renderer& {
        std::string error;
        auto t = OffscreenTarget::create(540, 960, error);
        // Throws because GoogleTest's ASSERT macros work only in functions that return void.
        if (!t) throw std::runtime_error(error);
        target = t.get();
        Renderer& renderer = ui.world.addSystem(std::make_unique<Renderer>(std::move(t)));
        renderer.painter().useSpriteCache(cached);
        renderer.addPass(std::make_unique<UiRenderPass>(*ui.ui));
        GameObject& cam = ui.world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>().backgroundColor = {0.5f, 0.75f, 0.95f, 1};
        auto image = [&](const char* name, Vec2 at, Vec2 size, const char* sprite) -> UIImage& {
            UIImage& i = *ui.element(name, {0.5f, 0.5f}, at, size).getComponent<UIImage>();
            i.sprite = sprite;
            return i;
        };
        image("Panel", {0, 0}, {860, 1100}, "panel");
        image("Header", {0, 430}, {700, 160}, "panel/header");
        // Centres fall at x -210, 0 and 210; the third star is the empty one.
        for (int i = 0; i < 3; ++i)
            image("Star", {(i - 1) * 210.0f, 230}, {170, 170}, i < 2 ? "star" : "star/empty");
        image("BarBack", {0, 40}, {640, 70}, "bar/back");
        UIImage& fill = image("BarFill", {0, 40}, {620, 50}, "bar/fill");
        // A partial fill makes the cached path cut its image as well: 0.62 of 620 is about 384
        // units.
        fill.fillMethod = "horizontal";
        fill.fillAmount = 0.62f;
        image("Next", {0, -170}, {460, 170}, "button/green");
        image("Replay", {-250, -380}, {170, 170}, "button/blue");
        image("Home", {250, -380}, {170, 170}, "button/orange");
        // Half opacity checks that a tint gives the same blend on both paths.
        image("Faded", {0, -380}, {170, 170}, "button/purple").color = {1, 1, 1, 0.5f};
        GameObject& label = ui.element("Label", {0.5f, 0.5f}, {0, -170}, {400, 120}, nullptr, false);
        UIText& text = label.addComponent<UIText>();
        text.text = "NEXT";
        text.fontSize = 70;
        text.outlineWidth = 5;
        return renderer;
    };
    testing::UiWorld vectorsUi, cachedUi;
    OffscreenTarget *vectors = nullptr, *cached = nullptr;
    Renderer& vectorRenderer = build(vectorsUi, false, vectors);
    Renderer& cachedRenderer = build(cachedUi, true, cached);
    if (warmHidden) {
        // The panel hidden when the scene loads, as a result panel is: the warm-up draws it once, and
        // well after the time unused images are released it shows, copied from what the warm-up made.
        for (testing::UiWorld* ui : {&vectorsUi, &cachedUi})
            for (GameObject* child : ui->canvas->children()) child->setActive(false);
        cachedRenderer.sceneLoaded(cachedUi.world);
        for (int frame = 0; frame < 400; ++frame) cachedRenderer.drawFrame(cachedUi.world);
        for (testing::UiWorld* ui : {&vectorsUi, &cachedUi})
            for (GameObject* child : ui->canvas->children()) child->setActive(true);
    }
    vectorsUi.frame();
    cachedUi.frame();
    SpriteCache& cache = *cachedRenderer.painter().spriteCache();
    // Counted before the shown panels are drawn, as the baseline for the check at the end.
    const size_t warmed = cache.imageCount();
    if (warmHidden) {
        // The scene names ten different sprites, the full star being used twice.
        EXPECT_GT(warmed, 8u);
    }
    // Without a warm-up the first frame starts on a cache no draw has filled, and the second meets
    // what the first left there.
    for (int frame = 0; frame < 2; ++frame) {
        vectorRenderer.drawFrame(vectorsUi.world);
        cachedRenderer.drawFrame(cachedUi.world);
        const auto d = testing::compareFrames(vectors->surface(), cached->surface());
        SCOPED_TRACE("frame " + std::to_string(frame) + ": " + d.describe());
        EXPECT_LT(d.meanChannel, 1.0);
        // A small patch that is plainly wrong hardly moves the mean, so the share is limited too.
        EXPECT_LT(d.visibleShare, 0.005);
    }
    if (warmHidden) {
        // An equal count shows that drawing the revealed panels added no images to those the
        // warm-up left.
        EXPECT_EQ(cache.imageCount(), warmed);
    }
}

TEST(UiRenderCache, CachedPanelsAndButtonsLookLikeVectorOnes) {
    comparePanels(false);
}

TEST(UiRenderCache, PanelsHiddenAtLoadAreMadeByTheWarmUpAndKeptTillTheyShow) {
    comparePanels(true);
}

}  // namespace
}  // namespace pawline
