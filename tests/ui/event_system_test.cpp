/*
 * Drives the UI event system with injected pointer events and checks what raycasts, buttons and
 * toggles make of them. The fixture stacks a Play button on a larger panel; tests give points in
 * canvas units, screen() turns them into pixels, and injected events are handled when ui.frame()
 * runs. The button's listener raises the shared clicks counter, so a test that clicks in several
 * rounds resets it in between. The last test stands apart and runs particle bursts to their end.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_particle_burst.h"
#include "platform/ui/ui_text.h"
#include "ui_fixture.h"

namespace pawline {
namespace {

using testing::UiWorld;

// Canvas units to screen pixels on the 540 x 960 screen: half scale, y flipped.
Vec2 screen(Vec2 canvas) {
    // The canvas centre (540, 960) becomes pixel (270, 480), and a point higher up such as (540,
    // 1300) becomes (270, 310), since screen y grows downwards.
    return {canvas.x * 0.5f, 960.0f - canvas.y * 0.5f};
}

struct EventFixture : ::testing::Test {
    UiWorld ui;
    GameObject* panel = nullptr;
    GameObject* play = nullptr;
    Button* button = nullptr;
    EventSystem* events = nullptr;
    int clicks = 0;

    void SetUp() override {
        events = &ui.world.createObject("EventSystem").addComponent<EventSystem>();
        // Centred on the canvas, the panel covers x 140 to 940 and y 560 to 1360, and Play covers
        // x 390 to 690 and y 900 to 1020. The points in the tests rely on this: y 960 hits both,
        // 1300 just the panel and 1500 neither.
        panel = &ui.element("Panel", {0.5f, 0.5f}, {0, 0}, {800, 800});
        play = &ui.element("Play", {0.5f, 0.5f}, {0, 0}, {300, 120}, panel);
        // The label covers the whole button, yet the raycast test expects only Play and Panel at
        // that point, so it must not catch the pointer itself.
        ui.element("Label", {0.5f, 0.5f}, {0, 0}, {300, 120}, play, false).addComponent<UIText>().text =
            "PLAY";
        button = &play->addComponent<Button>();
        button->addListener([this] { ++clicks; });
    }
};

TEST_F(EventFixture, RaycastListsEveryElementUnderAPointTopmostFirst) {
    ui.frame();
    EXPECT_EQ(events->raycastAll(screen({540, 960})), (std::vector<GameObject*>{play, panel}));
    EXPECT_EQ(events->raycastAll(screen({540, 1300})), (std::vector<GameObject*>{panel}));
    EXPECT_TRUE(events->raycastAll(screen({540, 1500})).empty());
    play->getComponent<UIImage>()->raycastTarget = false;
    // No frame runs after the flag changes, so raycastAll has to read it at the time of the call.
    EXPECT_EQ(events->raycastAll(screen({540, 960})), (std::vector<GameObject*>{panel}));
}

TEST_F(EventFixture, PointerOverUiFollowsThePointer) {
    ui.input->injectPointer(false, screen({540, 1500}));
    ui.frame();
    EXPECT_FALSE(events->isPointerOverGameObject(0));
    ui.input->injectPointer(false, screen({540, 1000}));
    ui.frame();
    EXPECT_TRUE(events->isPointerOverGameObject(0));
    panel->setActive(false);
    // Hiding the panel hides its child Play too, and the answer has to change at once, without
    // another frame or pointer event.
    EXPECT_FALSE(events->isPointerOverGameObject());
}

TEST_F(EventFixture, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    struct Case {
        Vec2 down, up;
        bool interactable;
        int clicks;
    };
    // In the first case the pointer moves 20 units right and 10 up but stays on the button, which
    // still counts as a click. The next two leave or enter the button between press and release,
    // and the last finds it not interactable.
    for (const Case& c : {Case{{540, 960}, {560, 970}, true, 1}, Case{{540, 960}, {540, 1300}, true, 0},
                          Case{{540, 1300}, {540, 960}, true, 0}, Case{{540, 960}, {540, 960}, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.down.y << " -> " << c.up.y << " " << c.interactable);
        clicks = 0;
        button->interactable = c.interactable;
        ui.input->injectPointer(true, screen(c.down));
        ui.frame();
        ui.input->injectPointer(false, screen(c.up));
        ui.frame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EventFixture, PressAndReleaseInOneFrameIsAClickAndSelectsTheButton) {
    // Both events arrive before the frame, so the system has to work through them in order;
    // looking only at the final pointer state would miss the press.
    ui.input->injectPointer(true, screen({540, 960}));
    ui.input->injectPointer(false, screen({540, 960}));
    ui.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->currentSelectedGameObject(), play);
    // Pressing empty UI keeps the last pressed control selected.
    ui.click(screen({540, 1300}));
    EXPECT_EQ(events->currentSelectedGameObject(), play);
}

TEST_F(EventFixture, TheClickedButtonIsSelectedWhileItsActionsRun) {
    GameObject* seen = nullptr;
    button->addListener([&] {
        // Read inside the action, since the selection has to be set before the listeners run and
        // not after the click is done.
        seen = events->currentSelectedGameObject();
        button->interactable = false;  // as a result screen does with the pressed button
    });
    ui.click(screen({540, 960}));
    // The first click made the button non-interactable, so this one must not count and clicks
    // stays at 1.
    ui.click(screen({540, 960}));
    EXPECT_EQ(seen, play);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventFixture, ListenersCanBeRemovedAndBoundCallsRunFirst) {
    std::vector<std::string> order;
    auto& actions = uiActionsOf(ui.world);
    actions.add<Button>("Button.Note",
                        [&](Button&, const std::string& arg) { order.push_back("bound " + arg); });
    // Calls and targets pair up by index: the note goes to Play and SetActive(false) to the panel.
    button->onClickCalls = {"Button.Note(7)", "GameObject.SetActive(false)"};
    button->onClickTargets = {Ref<GameObject>(ui.world.shared(*play)),
                              Ref<GameObject>(ui.world.shared(*panel))};
    const int id = button->addListener([&] { order.push_back("code"); });
    ui.click(screen({540, 960}));
    EXPECT_EQ(order, (std::vector<std::string>{"bound 7", "code"}));
    EXPECT_FALSE(panel->activeSelf());
    // Play is a child of the panel the bound call has just hidden, so without this the second
    // click would find no button.
    panel->setActive(true);
    button->removeListener(id);
    // Also drops the fixture's own counter, which is why clicks stays at 0 below. Calls bound by
    // name are kept apart from listeners and still run.
    button->removeAllListeners();
    EXPECT_EQ(button->listenerCount(), 0u);
    clicks = 0;
    order.clear();
    ui.click(screen({540, 960}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"bound 7"}));
}

TEST_F(EventFixture, BadBoundCallsAreLoggedNotFatal) {
    // Four calls that cannot run, four errors expected in all. The listener added in code still
    // has to run after them, so clicks is 1.
    button->onClickCalls = {"NoDot", "Store.Missing(1)", "GameObject.SetActive(maybe)", "Debug.Log(hello"};
    ui.click(screen({540, 960}));
    EXPECT_EQ(clicks, 1);
    int errors = 0;
    for (auto& e : ui.world.log().entries()) errors += e.level == Log::Level::error ? 1 : 0;
    EXPECT_EQ(errors, 4);
    button->onClickCalls = {"Debug.Log(hello)"};
    ui.click(screen({540, 960}));
    EXPECT_TRUE(ui.world.log().contains("hello"));
}

TEST_F(EventFixture, ToggleFlipsAndTellsItsValue) {
    GameObject& sw = ui.element("Music", {0.5f, 0.5f}, {0, 600}, {200, 100});
    GameObject& check = ui.element("Check", {0.5f, 0.5f}, {0, 0}, {50, 50}, &sw);
    auto& toggle = sw.addComponent<Toggle>();
    toggle.graphic = Ref<GameObject>(ui.world.shared(check));
    toggle.onSprite = "toggle/on";
    toggle.offSprite = "toggle/off";
    std::vector<bool> heard;
    toggle.addListener([&](bool on) { heard.push_back(on); });
    // The toggle sits 600 units above the centre, at y 1510 to 1610, clear of the panel's top edge
    // at 1360. It starts on, so the first click reports false.
    ui.click(screen({540, 1560}));
    ui.click(screen({540, 1560}));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    ui.click(screen({540, 1560}));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.activeSelf());
    EXPECT_EQ(sw.getComponent<UIImage>()->sprite, "toggle/off");
    // With false as second argument the value changes without telling the listeners, so heard
    // keeps its three entries from the clicks.
    toggle.setIsOn(true, false);
    EXPECT_EQ(heard.size(), 3u);
}

TEST(UiParticleBurst, BurstEndsAfterItsParticlesFall) {
    UiWorld ui;
    for (const char* style : {"confetti", "leaves", "stars", "hearts", "coins"}) {
        SCOPED_TRACE(style);
        GameObject& o = ui.element(style, {0.5f, 0.5f}, {0, 0}, {10, 10}, nullptr, false);
        auto& burst = o.addComponent<UIParticleBurst>();
        burst.style = style;
        burst.count = 30;
        EXPECT_FALSE(burst.isPlaying());
        burst.play();
        // All particles exist as soon as play() returns, before any frame has run.
        EXPECT_EQ(burst.particleCount(), 30u);
        for (int i = 0; i < 30; ++i) ui.frame();
        EXPECT_TRUE(burst.isPlaying());
        // Together with the 30 frames above this makes 180, by which time the burst must have
        // ended by itself in every style.
        for (int i = 0; i < 150; ++i) ui.frame();
        EXPECT_FALSE(burst.isPlaying());
    }
}

}  // namespace
}  // namespace pawline
