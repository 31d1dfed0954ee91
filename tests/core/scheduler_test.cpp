/*
 * Checks work that a World spreads over time: delayed and repeating calls, coroutine sequences and
 * fixed steps, along with the bounds and repeatability of the random generator. The fixture's Host
 * starts the calls and sequences, runFrames moves time on, and the callbacks record their progress
 * in a list. Hiding the object ends its sequences but leaves its delayed calls pending. Frames
 * last 1/60 s by default, and the frame counts in the tests are chosen around that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

// Has no hooks of its own; it is there because calls and sequences are started on a component.
class Host : public ComponentOf<Host> {
public:
    const char* typeName() const override { return "Host"; }
};

struct SchedulerTest : ::testing::Test {
    World world;
    // Members are initialised in order of declaration, so world must stay above object, and object
    // above host.
    GameObject& object = world.createObject("Host");
    Host& host = object.addComponent<Host>();
    std::vector<std::string> steps;

    void runFrames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
};

TEST_F(SchedulerTest, DelayedCallSurvivesHidingTheObject) {
    host.invoke("Ring", 0.1f, [&] { steps.push_back("ring"); });
    object.setActive(false);
    // Five frames make 0.083 s, short of the 0.1 s delay, and two more make 0.117 s. Six would
    // land on the limit, where rounding decides.
    runFrames(5);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(host.isInvoking("Ring"));
    runFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"ring"}));
    EXPECT_FALSE(host.isInvoking("Ring"));
}

TEST_F(SchedulerTest, DelayedCallsFollowScaledTimeAndCanBeCancelled) {
    world.time().timeScale = 0.5f;
    host.invoke("Slow", 0.1f, [&] { steps.push_back("slow"); });
    host.invoke("Gone", 0.05f, [&] { steps.push_back("gone"); });
    host.cancelInvoke("Gone");
    runFrames(11);  // 11/60 s wall time = 0.0917 s of game time
    EXPECT_TRUE(steps.empty());
    // Thirteen frames are 0.217 s of wall time, or 0.108 s of game time. "Gone" would have been
    // due at 0.05 s, so its absence shows that the cancel worked.
    runFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"slow"}));
}

TEST_F(SchedulerTest, RepeatingCallStopsWhenComponentIsDestroyed) {
    int count = 0;
    host.invokeRepeating("Tick", 0.0f, 0.1f, [&] { ++count; });
    runFrames(30);  // 0.5 s: ticks at 0, 0.1, ... 0.5 (the last one within rounding)
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 6);
    const int before = count;
    world.destroy(object);
    // Another 0.5 s would hold about five more ticks if the call were still alive.
    runFrames(30);
    EXPECT_EQ(count, before);
}

// The list is held by reference across every wait, so it must outlive the sequence.
Sequence waits(std::vector<std::string>& steps) {
    steps.push_back("begin");
    co_await NextFrame{};
    steps.push_back("next frame");
    co_await WaitSeconds{0.5f};
    steps.push_back("half a second");
    co_await NextFixedStep{};
    steps.push_back("fixed step");
    co_await EndOfFrame{};
    steps.push_back("end of frame");
}

TEST_F(SchedulerTest, SequenceResumesAtEachWait) {
    host.startSequence(waits(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    runFrames(1);
    EXPECT_EQ(steps.back(), "next frame");
    const double started = world.time().time;
    while (steps.back() != "half a second") runFrames(1);
    // The wait may overshoot by less than one frame, since sequences resume only when a frame
    // runs; the small margin absorbs rounding.
    EXPECT_GE(world.time().time - started, 0.5 - 1e-6);
    EXPECT_LT(world.time().time - started, 0.5 + 1.0 / 60.0);
    // A fixed step covers 0.02 s, longer than one frame, so a single frame may contain none. Two
    // frames cover 0.033 s and hold at least one.
    runFrames(2);
    EXPECT_EQ(steps.back(), "end of frame");
    EXPECT_EQ(world.runningSequenceCount(), 0u);
}

TEST_F(SchedulerTest, SequenceStopsWhenObjectIsHidden) {
    host.startSequence(waits(steps));
    object.setActive(false);
    runFrames(60);
    // Showing the object again must not revive the sequence: it was ended, not paused.
    object.setActive(true);
    runFrames(60);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(world.runningSequenceCount(), 0u);
}

// The code after setActive still runs up to the next wait, so "hid" is recorded, but the sequence
// is not resumed from there.
Sequence hideSelf(GameObject& object, std::vector<std::string>& steps) {
    co_await NextFrame{};
    object.setActive(false);  // stops this very sequence: it must finish this step safely
    steps.push_back("hid");
    co_await NextFrame{};
    steps.push_back("never");
}

TEST_F(SchedulerTest, SequenceMayHideItsOwnObject) {
    host.startSequence(hideSelf(object, steps));
    runFrames(5);
    EXPECT_EQ(steps, (std::vector<std::string>{"hid"}));
}

TEST_F(SchedulerTest, HiddenObjectCannotStartASequence) {
    object.setActive(false);
    // Not even "begin" is recorded: making the sequence runs none of its body, and the refused
    // start leaves one log entry instead.
    host.startSequence(waits(steps));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(world.log().entries().size(), 1u);
}

TEST_F(SchedulerTest, FixedStepsFollowScaledTimeWithABudgetPerFrame) {
    struct Counter : ComponentOf<Counter> {
        const char* typeName() const override { return "Counter"; }
        void fixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto& counter = object.addComponent<Counter>();
    runFrames(60);  // one second
    EXPECT_EQ(counter.steps, 50);
    world.time().timeScale = 0.0f;
    runFrames(60);
    EXPECT_EQ(counter.steps, 50);
    world.time().timeScale = 1.0f;
    world.frame(5.0f);  // a long stall simulates at most a third of a second
    // A third of a second holds 16 whole steps of 0.02 s (16.67 rounded down), where the full 5 s
    // would hold 250.
    EXPECT_EQ(counter.steps, 50 + 16);
}

TEST(RandomTest, RangesHaveTheRightBounds) {
    Random random(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = random.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of an integer range is excluded";
        const float f = random.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // Unlike the integer range, the float range may return its upper bound.
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(random.insideUnitCircle().lengthSquared(), 1.0f);
        sawMin |= v == 0;
    }
    EXPECT_TRUE(sawMin);
    // Equal ends leave no value below the excluded bound, yet the call returns that end.
    EXPECT_EQ(random.range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000)) << "same seed, same numbers";
}

}  // namespace
}  // namespace pawline
