/*
 * Drives a World frame by frame and checks when component hooks fire, when creation, hiding,
 * destruction and scene changes take effect, and how references, prefab copies, transforms and
 * lookups resolve. Recorder appends its hooks to one shared list, which most lifecycle tests
 * compare with an exact sequence. That list is usually cleared after the setup steps, so that only
 * the hooks under test remain. The transform tests build a World of their own and record nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/prefab.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

// Shared by all recorders and outlives each test's world, so entries left by one test would reach
// the next unless SetUp empties it.
std::vector<std::string> calls;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public ComponentOf<Recorder> {
public:
    const char* typeName() const override { return "Recorder"; }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    // The hook is noted before the callback runs, so whatever the callback triggers lands after
    // "update" in the list. The check is needed because calling an empty std::function throws.
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    // Called on each update, not once, so callbacks that create objects guard themselves against a
    // second run. They capture test locals by reference and must not run after those locals are
    // gone.
    std::function<void(Recorder&)> onUpdate;

private:
    void note(const char* hook) { calls.push_back(gameObject().name() + "." + hook); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    static constexpr float frame = 0.02f;  // one fixed step per frame keeps the order easy to read
    World world;
};

// Awake and enable run inside addComponent, before any frame. Start waits for the first frame and
// comes ahead of that frame's fixed step.
TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    GameObject& a = world.createObject("A");
    a.addComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.awake", "A.enable"}));
    calls.clear();
    world.frame(frame);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "A.fixed", "A.update", "A.late"}));
}

// B appears in the middle of A's first update. Its awake and enable run on the spot, between
// A.update and A.late, but it gets no late update in that frame. Its start then opens the second
// frame, ahead of A.fixed.
TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject& a = world.createObject("A");
    auto& rec = a.addComponent<Recorder>();
    // A updates in both frames; without this flag the second one would create another B and
    // lengthen the list.
    bool spawned = false;
    rec.onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        self.world().createObject("B").addComponent<Recorder>();
    };
    world.frame(frame);
    world.frame(frame);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.awake", "A.enable", "A.start", "A.fixed", "A.update",
                                               "B.awake", "B.enable", "A.late", "B.start", "A.fixed",
                                               "B.fixed", "A.update", "B.update", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, HiddenObjectGetsNoUpdatesAndShowsAgain) {
    GameObject& a = world.createObject("A");
    a.addComponent<Recorder>();
    world.frame(frame);
    calls.clear();
    a.setActive(false);
    // This frame adds nothing to the list, which shows that a hidden object is skipped. Showing it
    // again repeats enable but not awake.
    world.frame(frame);
    a.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.disable", "A.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwakenedOnlyWhenFirstShown) {
    GameObject& parent = world.createObject("P");
    parent.setActive(false);
    // The child's own active flag is never touched: it counts as inactive only through its parent.
    // No frame runs in this test, so the awake and enable seen at the end come from within
    // setActive on the parent.
    GameObject& child = world.createObject("C", &parent);
    child.addComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"C.awake", "C.enable"}));
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAtEndOfFrame) {
    GameObject& parent = world.createObject("P");
    parent.addComponent<Recorder>();
    GameObject& child = world.createObject("C", &parent);
    child.addComponent<Recorder>();
    // The plain references dangle once the objects are gone, so the checks after the frame go
    // through these Refs and a lookup by name.
    Ref<GameObject> parentRef(world.shared(parent));
    Ref<GameObject> childRef(world.shared(child));
    world.frame(frame);
    calls.clear();

    world.destroy(parent);
    EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
    world.frame(frame);
    // Both objects are disabled, parent first, before either is destroyed. No update or late entry
    // appears, although the objects still existed when the frame began.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.disable", "C.disable", "P.destroy", "C.destroy"}))
        << "a destroyed object takes no further part in the frame";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.find("C"), nullptr);
}

TEST_F(LifecycleTest, RemovedComponentLeavesAtEndOfFrame) {
    GameObject& a = world.createObject("A");
    auto& rec = a.addComponent<Recorder>();
    world.frame(frame);
    calls.clear();
    a.removeComponent(rec);
    // The lookup stops finding the component at once, while its hooks and the component list are
    // checked only after the frame has ended.
    EXPECT_EQ(a.getComponent<Recorder>(), nullptr);
    world.frame(frame);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.disable", "A.destroy"}));
    EXPECT_TRUE(a.components().empty());
}

TEST_F(LifecycleTest, ComponentRemovedBeforeItStartsIsForgotten) {
    // Made and trimmed during an update, as a drawn body loses its chain collider: the removed component
    // is freed at the end of the frame and must not be started in the next.
    auto& spawner = world.createObject("A").addComponent<Recorder>();
    // Serves as the guard against a second run and as the handle for the final check.
    GameObject* made = nullptr;
    spawner.onUpdate = [&](Recorder& self) {
        if (made) return;
        made = &self.world().createObject("B");
        auto& doomed = made->addComponent<Recorder>();
        made->addComponent<Recorder>();
        made->removeComponent(doomed);
    };
    world.frame(frame);
    world.frame(frame);
    // Both recorders sit on B and write the same text, so only the count tells them apart: two
    // would mean the removed one was started as well. The second frame is needed because B cannot
    // start in the frame that creates it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.start"), 1) << "only the kept recorder starts";
    EXPECT_EQ(made->components().size(), 1u);
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentObjects) {
    world.setSceneTable({"First", "Second"});
    // Each built scene holds one object named after it, such as "from First", so a lookup by name
    // shows which scene is present.
    world.setSceneBuilder([](World& w, const std::string& name, std::string&) {
        w.createObject("from " + name).addComponent<Recorder>();
        return true;
    });
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("First", error));
    GameObject& keeper = world.createObject("Keeper");
    keeper.addComponent<Recorder>();
    world.dontDestroyOnLoad(keeper);
    // The child is never marked persistent itself; it has to survive through its parent.
    GameObject& child = world.createObject("KeeperChild", &keeper);
    world.frame(frame);
    calls.clear();

    // The number is an index into the scene table, so 1 selects "Second".
    world.loadScene(1);
    EXPECT_EQ(world.sceneName(), "First") << "the change waits for the next frame";
    world.frame(frame);
    EXPECT_EQ(world.sceneName(), "Second");
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_EQ(world.find("from First"), nullptr);
    EXPECT_NE(world.find("from Second"), nullptr);
    // Comparing addresses shows that the very same object survived, not a new one with the same
    // name.
    EXPECT_EQ(world.find("Keeper"), &keeper);
    EXPECT_EQ(world.find("KeeperChild"), &child);
    // The list was cleared before the change, so this first entry shows the old scene being taken
    // down before the keeper gets any hook of the new frame.
    EXPECT_EQ(calls.front(), "from First.disable");
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndIgnored) {
    world.setSceneTable({"Only"});
    world.loadScene("Missing");
    // The table has one scene, so 0 is its only index. Each failed request adds one log entry at
    // the call itself, as no frame runs here.
    world.loadScene(7);
    ASSERT_EQ(world.log().entries().size(), 2u);
    EXPECT_EQ(world.log().entries()[0].level, Log::Level::error);
}

// A template whose parts refer to each other and to something outside it.
class Pointer : public ComponentOf<Pointer> {
public:
    const char* typeName() const override { return "Pointer"; }
    // The only place where the two references are exposed to a visitor; a new reference field
    // needs a line here to be visited too.
    void fields(FieldVisitor& v) override {
        v("object", object);
        v("recorder", recorder);
    }
    Ref<GameObject> object;
    Ref<Recorder> recorder;
};

TEST_F(LifecycleTest, InstantiatedReferencesPointIntoTheCopy) {
    GameObject& outside = world.createObject("Outside");
    Prefab prefab("Test/Prefab");
    GameObject& root = prefab.createObject("Root");
    GameObject& hand = prefab.createObject("Hand", &root);
    auto& pointer = root.addComponent<Pointer>();
    auto& handRecorder = hand.addComponent<Recorder>();
    // The hand belongs to the prefab, not to the world, so its shared pointer comes from the
    // object itself.
    pointer.object = Ref<GameObject>(hand.shared_from_this());
    pointer.recorder = Ref<Recorder>(std::static_pointer_cast<Recorder>(handRecorder.shared_from_this()));
    auto& external = hand.addComponent<Pointer>();
    // This target lies outside the template, so the copy must keep pointing at the same object
    // instead of a cloned one.
    external.object = Ref<GameObject>(world.shared(outside));
    EXPECT_TRUE(calls.empty()) << "template components take no hooks";

    GameObject& copy = world.instantiate(prefab, Vec3{1, 2, 0}, 0.0f);
    EXPECT_EQ(copy.name(), "Root(Clone)");
    EXPECT_EQ(copy.position(), (Vec3{1, 2, 0}));
    GameObject* copiedHand = copy.findChild("Hand");
    ASSERT_NE(copiedHand, nullptr);
    auto* copiedPointer = copy.getComponent<Pointer>();
    EXPECT_EQ(copiedPointer->object.get(), copiedHand);
    EXPECT_EQ(copiedPointer->recorder.get(), copiedHand->getComponent<Recorder>());
    EXPECT_EQ(copiedHand->getComponent<Pointer>()->object.get(), &outside);
    EXPECT_EQ(pointer.object.get(), &hand) << "the template itself is untouched";
    // Only the hand carries a Recorder, and the list was still empty before instantiation, so both
    // entries come from the copied hand.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hand.awake", "Hand.enable"}));
}

TEST_F(LifecycleTest, WeakReferenceEmptiesAfterDestruction) {
    GameObject& dog = world.createObject("Dog");
    auto& rec = dog.addComponent<Recorder>();
    Ref<GameObject> target(world.shared(dog));
    Ref<Recorder> component(std::static_pointer_cast<Recorder>(rec.shared_from_this()));
    // The two Refs are held throughout and must not keep the object or its component alive.
    world.destroy(dog);
    world.frame(frame);
    EXPECT_FALSE(target);
    EXPECT_EQ(target.get(), nullptr);
    EXPECT_FALSE(component);
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPoseOnReparent) {
    World world;
    GameObject& parent = world.createObject("P");
    parent.setPosition({2, 0, 0});
    parent.setRotation(pi / 2);
    parent.setLocalScale({2, 2, 1});
    GameObject& child = world.createObject("C", &parent);
    child.setLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0) doubled is (2, 0), a quarter turn makes it
    // (0, 2), and adding the parent's (2, 0) gives (2, 2).
    const Vec3 p = child.position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    // Detaching keeps the world pose, so the parent's quarter turn and scale of 2 move into the
    // child's own values.
    child.setParent(nullptr);
    EXPECT_NEAR(child.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child.position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.rotation(), pi / 2, 1e-5f);
    EXPECT_NEAR(child.localScale().x, 2.0f, 1e-5f);
    // Attaching again solves for the local position: (2, 2) less (2, 0) is (0, 2), turned back it
    // is (2, 0), and halved it is (1, 0).
    child.setParent(&parent);
    EXPECT_NEAR(child.localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.localPosition().y, 0.0f, 1e-5f);
    const Vec3 back = parent.inverseTransformPoint(parent.transformPoint({0.3f, -0.7f, 0}));
    EXPECT_NEAR(back.x, 0.3f, 1e-5f);
    EXPECT_NEAR(back.y, -0.7f, 1e-5f);
}

TEST(TransformTest, FindByPathAndChild) {
    World world;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", &canvas);
    GameObject& button = world.createObject("Button", &panel);
    // Hides the button too, through the hierarchy, although its own flag stays set.
    panel.setActive(false);
    EXPECT_EQ(world.findByPath("Canvas/Panel/Button"), &button) << "paths find hidden objects too";
    EXPECT_EQ(world.find("Button"), nullptr) << "find by name sees only active objects";
    EXPECT_EQ(world.findByPath("Canvas/Nope"), nullptr);
    // This path starts below the canvas and leaves out its name, whereas findByPath and path()
    // include the root.
    EXPECT_EQ(canvas.findChild("Panel/Button"), &button);
    EXPECT_EQ(button.path(), "Canvas/Panel/Button");
}

}  // namespace
}  // namespace pawline
