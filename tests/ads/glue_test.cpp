#include <gtest/gtest.h>

#include "ads/ads_support.h"
#include "services/loading_ad.h"
#include "services/mrec_handler.h"
#include "services/on_off.h"
#include "services/panel_off.h"

namespace pawline {
namespace {

// Stands in for the drawing component: OnOff knows it by its type name only.
struct FakeDrawing : ComponentOf<FakeDrawing> {
    const char* typeName() const override { return "DrawingManager"; }
    // Counts are needed because a switch off and on again leaves the object active, just as it was
    // before.
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

using GlueTest = AdsWorld;

TEST_F(GlueTest, LoadingCoverHidesItselfAndAnEarlyHideDoesNotCancelTheCall) {
    start();
    GameObject& cover = world.createObject("Cover");
    // Inactive while the component is added and its time set, so that the first showing already
    // schedules with one second.
    cover.setActive(false);
    auto& loading = cover.addComponent<LoadingAD>();
    loading.time = 1;
    cover.setActive(true);
    // 54 frames, and the 0.2 seconds below add 12 more: the checks fall at 0.9 and 1.1 seconds, on
    // either side of the one-second time.
    seconds(0.9f);
    EXPECT_TRUE(cover.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(cover.activeSelf()) << "hidden after its time";

    // Shown, hidden early, shown again: the first call hides the second showing early.
    cover.setActive(true);
    seconds(0.5f);
    cover.setActive(false);
    cover.setActive(true);
    // Now 1.1 seconds after the first showing but only 0.6 after the second, so the second call
    // cannot be what hid the cover.
    seconds(0.6f);
    EXPECT_FALSE(cover.activeSelf()) << "the first scheduled call hid it";
}

TEST_F(GlueTest, MediumRectangleFollowsItsPanelOnlyOnceTheManagerExists) {
    GameObject& early = world.createObject("EarlyPanel");
    world.dontDestroyOnLoad(early);     // it outlives the first scene's loading
    early.addComponent<MRECHandler>();  // shown before any AdsManager: nothing happens
    start();
    EXPECT_FALSE(ads->_mediumrectbannerview);
    // The handler asks when it is enabled, so the manager's arrival alone changed nothing and the
    // panel has to be shown afresh.
    early.setActive(false);
    early.setActive(true);
    ASSERT_TRUE(ads->_mediumrectbannerview) << "shown again later, it asks for the medium rectangle";
    auto rect = ads->_mediumrectbannerview;
    // The view exists as soon as it is asked for, but becomes visible only after loading, here
    // with a fixed latency of 0.5 seconds.
    ASSERT_TRUE(runUntil([&] { return rect->visible(); }, 2.0f));
    early.setActive(false);
    EXPECT_FALSE(rect->visible());
}

TEST_F(GlueTest, PanelOffHooks) {
    start();
    GameObject& splash = world.createObject("SplashPanel");
    GameObject& panel = world.createObject("Panel");
    GameObject& second = world.createObject("SecondLoading");
    second.setActive(false);
    auto& hooks = splash.addComponent<PanelOff>();
    hooks.ToOff = Ref<GameObject>(world.shared(panel));
    hooks.OtherLoading = Ref<GameObject>(world.shared(second));
    hooks.Off();
    EXPECT_FALSE(panel.activeSelf());
    hooks.ShowSeconndLoading();
    EXPECT_TRUE(second.activeSelf());
    EXPECT_TRUE(logged("here"));
    hooks.MREC();
    EXPECT_TRUE(ads->_mediumrectbannerview);
    // Hiding keeps the view object, which is why the next line can still ask it for its
    // visibility.
    hooks.HideMREC();
    EXPECT_FALSE(ads->_mediumrectbannerview->visible());
    // Bound by name, as the panels' animation events and buttons call them.
    std::string error;
    // The direct call above left the panel off; it has to be on again for the call by name to have
    // a visible effect.
    panel.setActive(true);
    EXPECT_TRUE(uiActionsOf(world).run(world, splash, "PanelOff.Off", "", error)) << error;
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(GlueTest, PanelOffWithoutAManagerSaysSoInsteadOfFailing) {
    // start() is avoided because its scene would bring an AdsManager; only the content folder and
    // the component types are set up.
    content->addFolder(PAWLINE_ASSETS_DIR);
    registerServicesComponents(content->components());
    GameObject& splash = world.createObject("SplashPanel");
    auto& hooks = splash.addComponent<PanelOff>();
    hooks.MREC();
    hooks.ShowAppOpen();
    EXPECT_TRUE(logged("PanelOff on SplashPanel: the scene has no AdsManager"));
}

TEST_F(GlueTest, ClosingAPanelSwitchesTheDrawingOffAndOnAgain) {
    start();
    GameObject& drawingObject = world.createObject("DrawingManager");
    auto& drawing = drawingObject.addComponent<FakeDrawing>();
    GameObject& panel = world.createObject("ResultPanel");
    auto& reset = panel.addComponent<OnOff>();
    reset.MyDrawingManager = Ref<Component>(drawing.shared_from_this());
    const int enables = drawing.enables;
    panel.setActive(false);
    EXPECT_EQ(drawing.disables, 1);
    EXPECT_EQ(drawing.enables, enables + 1);
    EXPECT_TRUE(drawingObject.activeSelf());
    // Without a drawing component set, hiding the panel does nothing.
    GameObject& plain = world.createObject("PlainPanel");
    plain.addComponent<OnOff>();
    plain.setActive(false);
    EXPECT_EQ(drawing.disables, 1);
    // A drawing switched off by its finished stroke stays off: no second stroke while the dogs play.
    drawingObject.setActive(false);
    panel.setActive(true);
    panel.setActive(false);
    EXPECT_FALSE(drawingObject.activeSelf());
}

}  // namespace
}  // namespace pawline
