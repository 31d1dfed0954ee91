#include "support/menu_scene.h"
#include "meta/home_manager.h"
#include "meta/safe_area_panel.h"
#include "platform/input/camera.h"
#include "platform/input/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"

namespace pawline::test {
namespace {

/// The top edge of a UI object on screen, in pixels from the top.
float topPixel(MenuScene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    auto* rect = o->getComponent<RectTransform>();
    const auto toPixels = uiOf(scene.world())->canvasToPixels(scene.world(), *o);
    const Vec3 p = o->position();
    const Vec2 top = toPixels->apply(Vec2{p.x, p.y + rect->rect().max().y});
    return top.y;
}

/// A box on screen in pixels, y down.
struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

Box uiBox(MenuScene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    auto* rect = o->getComponent<RectTransform>();
    const auto toPixels = uiOf(scene.world())->canvasToPixels(scene.world(), *o);
    const Vec3 p = o->position();
    const Vec2 a = toPixels->apply(Vec2{p.x + rect->rect().min.x, p.y + rect->rect().min.y});
    const Vec2 b = toPixels->apply(Vec2{p.x + rect->rect().max().x, p.y + rect->rect().max().y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// A world sprite's box as the main camera shows it, `rise` world units above where it stands.
Box spriteBox(MenuScene& scene, const std::string& path, float rise) {
    GameObject* o = scene.find(path);
    const Vec2 half = o->getComponent<SpriteRenderer>()->size * 0.5f;
    const Vec3 p = o->position() + Vec3{0.0f, rise, 0.0f};
    const Camera* camera = Camera::main(scene.world());
    const Vec3 a = camera->worldToScreen(Vec3{p.x - half.x, p.y - half.y, 0.0f});
    const Vec3 b = camera->worldToScreen(Vec3{p.x + half.x, p.y + half.y, 0.0f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<SafeAreaPanel*> panels(MenuScene& scene) {
    return scene.world().findObjectsOfType<SafeAreaPanel>(true);
}

TEST(SafeAreaTest, WithANotchEveryPanelAndItsContentSitBelowIt) {
    MenuScene scene({.safeAreaTop = 120});
    ASSERT_TRUE(scene.ok());
    auto* home = scene.world().findObjectOfType<HomeManager>();
    const std::vector<std::pair<std::string, std::string>> shownWith = {
        {"Canvas/LevelPanel", "Canvas/LevelPanel/Card"},
        {"Canvas/ViduReRivarLevelPanel", "Canvas/ViduReRivarLevelPanel/Card"},
        {"Canvas/SettingPanel", "Canvas/SettingPanel/Card"},
        {"Canvas/ModeAdPanel", "Canvas/ModeAdPanel/Card"},
        {"Canvas/SpinWheelADPanel", "Canvas/SpinWheelADPanel/Card"},
        {"Canvas/ExitPanel", "Canvas/ExitPanel/Card"},
        {"Canvas/PopUp/Dialog", "Canvas/PopUp/Dialog/Card"},
    };
    for (const auto& [panel, card] : shownWith) {
        SCOPED_TRACE(panel);
        home->OpenPanel(scene.find(panel));
        scene.frames(1);
        EXPECT_GE(topPixel(scene, card), 120.0f);
        home->ClosePanel(scene.find(panel));
    }
    for (const char* top :
         {"Canvas/Home/CoinCounter", "Canvas/Home/SettingsButton", "Canvas/Home/StoreButton"}) {
        SCOPED_TRACE(top);
        EXPECT_GE(topPixel(scene, top), 120.0f);
        EXPECT_LT(topPixel(scene, top), 200.0f) << "just below the notch, not pushed further";
    }
    ASSERT_GE(panels(scene).size(), 9u) << "every panel of the home scene carries SafeAreaPanel";
    for (SafeAreaPanel* p : panels(scene)) {
        if (!p->_rectTransform) continue;  // never shown: it fits itself when first created
        SCOPED_TRACE(p->gameObject().path());
        EXPECT_EQ(p->_rectTransform->anchorMin, (Vec2{0.0f, 0.0f}));
        EXPECT_FLOAT_EQ(p->_rectTransform->anchorMax.x, 1.0f);
        EXPECT_FLOAT_EQ(p->_rectTransform->anchorMax.y, 840.0f / 960.0f);
    }
}

// The home screen shares the safe area out between the top bar, the logo, the buttons and the meadow: a
// notch takes its room from the spare room above the buttons, never from the meadow, so the dogs stay in
// sight. Without a notch the buttons also clear the top of the dogs' hops (2 units up); a 120-pixel
// notch leaves room for the dogs standing only.
TEST(SafeAreaTest, HomeKeepsTheMeadowDogsAndTheLogoClearOfTheButtonsWithAndWithoutANotch) {
    const std::string home = "Canvas/Home/";
    const std::vector<std::string> buttons = {"PlayButton",        "LoveButton", "ChallangeButton",
                                              "LevelsButton",      "SpinButton", "SpinCaption",
                                              "ViduReRivarButton", "SpinPointer"};
    struct Case {
        int notch;
        float clearedRise;
    };
    for (const Case c : {Case{0, 2.0f}, Case{120, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "notch " << c.notch);
        MenuScene scene({.safeAreaTop = c.notch});
        ASSERT_TRUE(scene.ok());
        for (const char* dog : {"DogLeft", "DogRight"}) {
            for (const float rise : {0.0f, c.clearedRise}) {
                const Box d = spriteBox(scene, dog, rise);
                for (const std::string& button : buttons)
                    EXPECT_FALSE(d.overlaps(uiBox(scene, home + button)))
                        << dog << " " << rise << " up under " << button;
            }
        }
        const Box tagline = uiBox(scene, home + "Logo/Tagline");
        const Box title = uiBox(scene, home + "Logo/Title");
        EXPECT_LE(tagline.bottom, uiBox(scene, home + "PlayButton").top);
        for (const char* top : {"CoinCounter", "StoreButton", "StoreButton/Caption", "SettingsButton",
                                "SettingsButton/Caption"}) {
            EXPECT_FALSE(title.overlaps(uiBox(scene, home + top))) << "title under " << top;
            EXPECT_FALSE(uiBox(scene, home + "Logo/Paw").overlaps(uiBox(scene, home + top)))
                << "paw under " << top;
        }
    }
}

TEST(SafeAreaTest, AChangeReachesTheShownPanelsInTheSameFrame) {
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    auto* settings = scene.find("Canvas/SettingPanel")->getComponent<SafeAreaPanel>();
    auto* exit = scene.find("Canvas/ExitPanel")->getComponent<SafeAreaPanel>();
    auto* home = scene.world().findObjectOfType<HomeManager>();
    home->OnClickExit();
    home->CloseExitPanel();
    home->ShowSetting();
    scene.frames(1);
    EXPECT_EQ(settings->_rectTransform->anchorMax, (Vec2{1.0f, 1.0f})) << "the whole screen is safe";
    EXPECT_EQ(settings->_rectTransform->anchorMin, (Vec2{0.0f, 0.0f}));

    screenOf(scene.world()).setSafeArea({30.0f, 40.0f, 480.0f, 840.0f});
    scene.frames(1);
    EXPECT_EQ(settings->_rectTransform->anchorMin, (Vec2{30.0f / 540.0f, 40.0f / 960.0f}));
    EXPECT_EQ(settings->_rectTransform->anchorMax, (Vec2{510.0f / 540.0f, 880.0f / 960.0f}));
    EXPECT_EQ(scene.find("Canvas/Home")->getComponent<SafeAreaPanel>()->_rectTransform->anchorMax,
              (Vec2{510.0f / 540.0f, 880.0f / 960.0f}));
    // A panel hidden during the change keeps the anchors it had, even when shown again.
    EXPECT_EQ(exit->_rectTransform->anchorMax, (Vec2{1.0f, 1.0f}));
    home->OnClickExit();
    scene.frames(1);
    EXPECT_EQ(exit->_rectTransform->anchorMax, (Vec2{1.0f, 1.0f}));
    // A panel created after the change fits the new safe area.
    home->ShowLevelSelector();
    EXPECT_EQ(scene.find("Canvas/LevelPanel")->getComponent<SafeAreaPanel>()->_rectTransform->anchorMax,
              (Vec2{510.0f / 540.0f, 880.0f / 960.0f}));
}

}  // namespace
}  // namespace pawline::test
