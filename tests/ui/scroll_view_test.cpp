#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/input/camera.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace pawline {
namespace {

using testing::UiWorld;

// Canvas units to screen pixels on the 540 x 960 screen: half scale, y flipped.
Vec2 screen(Vec2 canvas) {
    return {canvas.x * 0.5f, 960.0f - canvas.y * 0.5f};
}

// A shop-like list: an 800 x 600 viewport centred on the canvas (canvas y 660 to 1260) and a content
// column 1500 tall pinned to its top, with a button near the top and one far below the fold.
struct ScrollFixture : ::testing::Test {
    UiWorld ui;
    GameObject* viewport = nullptr;
    GameObject* content = nullptr;
    ScrollView* view = nullptr;
    int topClicks = 0;
    int lowClicks = 0;

    void SetUp() override {
        viewport = &ui.element("Viewport", {0.5f, 0.5f}, {0, 0}, {800, 600});
        view = &viewport->addComponent<ScrollView>();
        content = &ui.element("Content", {0.5f, 1.0f}, {0, 0}, {800, 1500}, viewport, false);
        content->getComponent<RectTransform>()->pivot = {0.5f, 1.0f};
        view->content = Ref<GameObject>(ui.world.shared(*content));
        // Top button: centre 150 below the content's top, so at canvas y 1110.
        ui.element("Top", {0.5f, 1.0f}, {0, -150}, {300, 150}, content)
            .addComponent<Button>()
            .addListener([this] { ++topClicks; });
        // Low button: centre 1000 below the top, canvas y 260 before scrolling (outside the viewport).
        ui.element("Low", {0.5f, 1.0f}, {0, -1000}, {300, 150}, content)
            .addComponent<Button>()
            .addListener([this] { ++lowClicks; });
        ui.frame();
    }

    float contentY() const { return content->localPosition().y; }

    // Presses at `from`, moves to `to` in `steps` frames and releases there (canvas units).
    void drag(Vec2 from, Vec2 to, int steps) {
        ui.input->injectPointer(true, screen(from));
        ui.frame();
        for (int i = 1; i <= steps; ++i) {
            ui.input->injectPointer(true, screen(from + (to - from) * (static_cast<float>(i) / steps)));
            ui.frame();
        }
        ui.input->injectPointer(false, screen(to));
        ui.frame();
    }
};

TEST_F(ScrollFixture, TapThatStaysBelowTheThresholdPressesTheButtonAndADragDoesNot) {
    struct Case {
        float moveBy;  // canvas units up, while held
        int clicks;
        float scrolled;
    };
    view->inertia = false;
    for (const Case& c :
         {Case{0, 1, 0}, Case{10, 1, 0}, Case{23, 1, 0}, Case{30, 0, 30}, Case{120, 0, 120}}) {
        SCOPED_TRACE(c.moveBy);
        content->setLocalPosition({0, 300, 0});  // the viewport's top edge, as laid out
        ui.frame();
        const float before = contentY();
        topClicks = 0;
        drag({540, 1110}, {540, 1110 + c.moveBy}, 4);
        EXPECT_EQ(topClicks, c.clicks);
        EXPECT_NEAR(contentY() - before, c.scrolled, 1e-3f);
        EXPECT_FALSE(view->dragging());
    }
}

TEST_F(ScrollFixture, DragEndingOverAnotherButtonClicksNeither) {
    view->inertia = false;
    // Scroll the low button into view (it moves from canvas y 260 to 960), then drag back across it.
    drag({540, 700}, {540, 1400}, 10);
    EXPECT_NEAR(contentY(), 300 + 700, 1e-3f);
    drag({540, 960}, {540, 900}, 3);
    EXPECT_EQ(topClicks + lowClicks, 0);
    // Now that it is inside the viewport a tap reaches it.
    ui.click(screen({540, 900}));
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(ScrollFixture, ContentStaysWithinItsBounds) {
    struct Case {
        float dragBy;    // canvas units, positive drags the content up
        float expected;  // content offset from its top position afterwards
    };
    view->inertia = false;
    // The content is 1500 tall in a 600 window: it may travel 900 up from the top and never below it.
    for (const Case& c : {Case{-300, 0}, Case{400, 400}, Case{590, 590}, Case{1200, 900}}) {
        SCOPED_TRACE(c.dragBy);
        content->setLocalPosition({0, 300, 0});
        ui.frame();
        // Drag within the viewport in short strokes, as a thumb would.
        float left = c.dragBy;
        while (left != 0.0f) {
            const float step = std::clamp(left, -500.0f, 500.0f);
            const float from = step > 0 ? 700.0f : 1220.0f;
            drag({540, from}, {540, from + step}, 5);
            left -= step;
        }
        EXPECT_NEAR(contentY() - 300, c.expected, 1e-3f);
    }
}

TEST_F(ScrollFixture, ContentShorterThanTheWindowStaysAtTheTop) {
    content->getComponent<RectTransform>()->sizeDelta = {800, 400};
    ui.frame();
    drag({540, 800}, {540, 1200}, 5);
    EXPECT_NEAR(contentY(), 300, 1e-3f);
    drag({540, 1200}, {540, 800}, 5);
    EXPECT_NEAR(contentY(), 300, 1e-3f);
}

TEST_F(ScrollFixture, FlingGlidesOnSlowsDownAndStops) {
    drag({540, 700}, {540, 900}, 4);  // 200 units in 4 frames: 3000 units per second
    const float released = contentY();
    EXPECT_NEAR(released, 500, 1e-3f);
    EXPECT_GT(view->velocity().y, 1000.0f);
    float last = released;
    float lastStep = 1e9f;
    int frames = 0;
    while (view->velocity().y != 0.0f && frames < 600) {
        ui.frame();
        const float step = contentY() - last;
        EXPECT_GE(step, 0.0f);
        EXPECT_LE(step, lastStep + 1e-3f);  // never speeds up
        lastStep = step;
        last = contentY();
        ++frames;
    }
    EXPECT_EQ(view->velocity().y, 0.0f) << "still gliding after 10 s";
    EXPECT_GT(contentY(), released + 200);
    EXPECT_LE(contentY(), 300 + 900 + 1e-3f);
    ui.frame();
    EXPECT_EQ(contentY(), last);
}

TEST_F(ScrollFixture, GlideStopsAtTheBoundAndWithoutInertiaThereIsNone) {
    drag({540, 700}, {540, 1200}, 3);  // a hard fling: far more than the 900 available
    for (int i = 0; i < 300; ++i) ui.frame();
    EXPECT_NEAR(contentY(), 300 + 900, 1e-3f);
    EXPECT_EQ(view->velocity().y, 0.0f);

    view->inertia = false;
    content->setLocalPosition({0, 300, 0});
    ui.frame();
    drag({540, 700}, {540, 900}, 4);
    const float released = contentY();
    for (int i = 0; i < 30; ++i) ui.frame();
    EXPECT_EQ(contentY(), released);
}

TEST_F(ScrollFixture, PressCatchesAGlidingListAndAHeldStillFingerGivesNoGlide) {
    drag({540, 700}, {540, 900}, 4);
    ui.frame();
    ASSERT_GT(view->velocity().y, 0.0f);
    ui.input->injectPointer(true, screen({540, 800}));
    ui.frame();
    EXPECT_EQ(view->velocity().y, 0.0f);
    const float caught = contentY();
    ui.input->injectPointer(false, screen({540, 800}));
    ui.frame();
    for (int i = 0; i < 10; ++i) ui.frame();
    EXPECT_EQ(contentY(), caught);

    // A drag that rests before letting go does not glide.
    ui.input->injectPointer(true, screen({540, 700}));
    ui.frame();
    ui.input->injectPointer(true, screen({540, 900}));
    ui.frame();
    for (int i = 0; i < 5; ++i) ui.frame();
    ui.input->injectPointer(false, screen({540, 900}));
    ui.frame();
    const float rested = contentY();
    for (int i = 0; i < 10; ++i) ui.frame();
    EXPECT_EQ(contentY(), rested);
}

TEST_F(ScrollFixture, MaskHidesTheOutsideFromThePointer) {
    // The low button's place on screen, below the viewport: it is not there for the pointer.
    ui.click(screen({540, 260}));
    EXPECT_EQ(lowClicks, 0);
    EXPECT_TRUE(ui.ui->raycastAll(ui.world, screen({540, 260})).empty());
    view->mask = false;
    ui.click(screen({540, 260}));
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(ScrollFixture, MaskClipsWhatTheContentDraws) {
    std::string error;
    auto t = OffscreenTarget::create(540, 960, error);
    ASSERT_TRUE(t) << error;
    OffscreenTarget* target = t.get();
    auto& renderer = ui.world.addSystem(std::make_unique<Renderer>(std::move(t)));
    renderer.addPass(std::make_unique<UiRenderPass>(*ui.ui));
    GameObject& cam = ui.world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    viewport->getComponent<UIImage>()->color = {0, 0, 0, 0};
    for (const char* name : {"Top", "Low"}) {
        content->findChild(name)->getComponent<UIImage>()->color = {1, 1, 1, 1};
    }
    auto lit = [&](Vec2 canvas) {
        const Vec2 px = screen(canvas);
        return target->pixel(static_cast<int>(px.x), static_cast<int>(px.y)).r > 128;
    };
    ui.frame();
    renderer.drawFrame(ui.world);
    EXPECT_TRUE(lit({540, 1110}));
    EXPECT_FALSE(lit({540, 260}));
    view->mask = false;
    renderer.drawFrame(ui.world);
    EXPECT_TRUE(lit({540, 260}));
}

}  // namespace
}  // namespace pawline
