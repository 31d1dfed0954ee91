#include <gtest/gtest.h>

#include "platform/render/affine.h"
#include "ui_fixture.h"

namespace pawline {
namespace {

using testing::UiWorld;

// The rectangle of an element in canvas units (x right, y up from the screen's bottom-left).
UiRect canvasRect(GameObject& o) {
    const UiRect& r = o.getComponent<RectTransform>()->rect();
    const Affine m = objectMatrix(o);
    const Vec2 a = m.apply(r.min), b = m.apply(r.max());
    return {a, b - a};
}

void expectRect(const UiRect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.size.x, size.x, 0.01f);
    EXPECT_NEAR(r.size.y, size.y, 0.01f);
}

TEST(UiLayout, AnchorsPlaceElementsAgainstTheReferenceCanvas) {
    UiWorld ui;  // 540 x 960 pixels: the 1080 x 1920 canvas at half scale
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 expectMin, expectSize;
    };
    for (const Case& c : {
             Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {200, 100}},
             Case{{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790}, {200, 100}},
             Case{{0, 0}, {0, 0}, {0, 0}, {40, 40}, {100, 100}, {40, 40}, {100, 100}},
             Case{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 160}, {20, 1760}, {1040, 160}},
             Case{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
         }) {
        SCOPED_TRACE(::testing::Message() << c.anchorMin.x << "," << c.anchorMin.y << " " << c.position.x);
        GameObject& o = ui.element("E", c.anchorMin, c.position, c.size);
        auto* rt = o.getComponent<RectTransform>();
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        ui.ui->layout(ui.world);
        expectRect(canvasRect(o), c.expectMin, c.expectSize);
        ui.world.destroy(o);
        ui.frame();
    }
}

TEST(UiLayout, ChildrenFollowParentsAndScreensOfOtherShapes) {
    UiWorld ui(1080, 2340);  // a tall phone: width matched, the canvas grows to 2340 units
    GameObject& panel = ui.element("Panel", {0.5f, 1.0f}, {0, -200}, {600, 300});
    GameObject& badge = ui.element("Badge", {1, 1}, {0, 0}, {50, 50}, &panel);
    ui.ui->layout(ui.world);
    expectRect(canvasRect(panel), {240, 1990}, {600, 300});
    expectRect(canvasRect(badge), {815, 2265}, {50, 50});
}

TEST(UiLayout, SafeAreaAnchorsKeepAPanelClearOfTheNotch) {
    UiWorld ui(1080, 2340);
    // A notch of 132 pixels at the top and a bar of 102 at the bottom.
    screenOf(ui.world).setSafeArea({0, 102, 1080, 2340 - 102 - 132});
    const PixelRect safe = screenOf(ui.world).safeArea();
    GameObject& panel = ui.world.createObject("SafePanel", ui.canvas);
    auto& rt = panel.addComponent<RectTransform>();
    rt.anchorMin = {safe.x / 1080.0f, safe.y / 2340.0f};
    rt.anchorMax = {(safe.x + safe.width) / 1080.0f, (safe.y + safe.height) / 2340.0f};
    rt.sizeDelta = {0, 0};
    GameObject& title = ui.element("Title", {0.5f, 1.0f}, {0, 0}, {400, 100}, &panel);
    title.getComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    ui.ui->layout(ui.world);
    expectRect(canvasRect(panel), {0, 102}, {1080, 2106});
    expectRect(canvasRect(title), {340, 2108}, {400, 100});
    // The whole screen as safe area gives the full-screen anchors.
    screenOf(ui.world).clearSafeArea();
    const PixelRect all = screenOf(ui.world).safeArea();
    EXPECT_EQ(all, (PixelRect{0, 0, 1080, 2340}));
}

TEST(UiLayout, CodeThatMovesAnElementKeepsItsMove) {
    UiWorld ui;
    GameObject& coin = ui.element("Coin", {0.5f, 0.5f}, {0, 0}, {80, 80});
    ui.ui->layout(ui.world);
    EXPECT_EQ(coin.position().xy(), (Vec2{540, 960}));
    coin.setPosition({700, 1500, 0});  // a tween flying the coin to the counter
    ui.ui->layout(ui.world);
    EXPECT_EQ(coin.position().xy(), (Vec2{700, 1500}));
    EXPECT_EQ(coin.getComponent<RectTransform>()->anchoredPosition, (Vec2{160, 540}));
    // A copy is laid out afresh from its own anchored position.
    GameObject& copy = ui.world.instantiate(coin, ui.canvas);
    ui.ui->layout(ui.world);
    EXPECT_EQ(copy.position().xy(), (Vec2{700, 1500}));
}

}  // namespace
}  // namespace pawline
