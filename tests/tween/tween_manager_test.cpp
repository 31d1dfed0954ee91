/*
 * Checks easing curves on their own and then tweens running inside a World, with expected
 * positions worked out by hand. The fixture's World owns the TweenManager, and a tween moves on
 * only when world.frame() runs, so a test creates a tween, calls run() for some seconds and reads
 * the object back. Most step times are 0.125 s, which binary floats hold exactly, so samples fall
 * on the intended moments. Completion actions capture locals by reference, and those locals have
 * to outlive every frame in which the action could still run.
 */
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/tween/ease.h"

namespace pawline {
namespace {

// A component with one float, as a UI image's fill amount would be.
class Gauge : public ComponentOf<Gauge> {
public:
    const char* typeName() const override { return "Gauge"; }
    float fill() const { return fill_; }
    void setFill(float v) { fill_ = v; }

private:
    // Starts above zero so a test can tell that a tween read the getter: halfway from 0.25 to 1 is
    // 0.625, whereas a start of 0 would give 0.5.
    float fill_ = 0.25f;
};

// The same value as a public member with a setter, the way a UI image holds its fill amount.
class Bar : public ComponentOf<Bar> {
public:
    const char* typeName() const override { return "Bar"; }
    // Only the setter clamps. A direct write to fillAmount can go past 1, which lets a test tell
    // which of the two a tween wrote through.
    void setFillAmount(float v) { fillAmount = clamp01(v); }
    float fillAmount = 1.0f;
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : tweens(world.addSystem(std::make_unique<TweenManager>(world))) {}

    /// Runs frames of `step` seconds until `seconds` have passed.
    void run(float seconds, float step = 0.125f) {
        // The small slack keeps rounding in t from adding a frame. run(0.5f) gives four frames of
        // 0.125 s; a time that is no multiple of the step is rounded up, so 0.3 s would run three
        // frames, or 0.375 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) world.frame(step);
    }

    // Must stay declared before tweens: members are initialised in declaration order, and the
    // constructor calls into world to create the manager that tweens refers to.
    World world;
    TweenManager& tweens;
};

TEST(EaseTest, CurvesPassThroughKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Values from Penner's formulas: out-back overshoots by about 10 %, out-bounce lands its first bounce
    // at t = 1 / 2.75.
    const Case cases[] = {
        {Ease::linear, 0.25f, 0.25f},       {Ease::outQuad, 0.5f, 0.75f},
        {Ease::inQuad, 0.5f, 0.25f},        {Ease::outBack, 0.5f, 1.0876975f},
        {Ease::outBack, 0.8f, 1.0464506f},  {Ease::outBounce, 1.0f / 2.75f, 1.0f},
        {Ease::outBounce, 0.5f, 0.765625f}, {Ease::inOutSine, 0.5f, 0.5f},
        {Ease::outExpo, 1.0f, 1.0f},        {Ease::inExpo, 0.0f, 0.0f},
        {Ease::outElastic, 0.0f, 0.0f},     {Ease::outCubic, 0.5f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
    // The move test below also leans on this default: its 7.5 is 10 times the out-quad value 0.75
    // at half time.
    EXPECT_EQ(defaultEase, Ease::outQuad);
}

TEST(EaseTest, NamesReadBackInEveryCommonSpelling) {
    // Starts on a value other than the expected one, so the first pass shows that parseEase really
    // wrote its result.
    Ease ease = Ease::linear;
    for (const char* name : {"OutBack", "outBack", "out-back", "OUT_BACK"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(parseEase(name, ease));
        EXPECT_EQ(ease, Ease::outBack);
    }
    EXPECT_FALSE(parseEase("OutWobble", ease));
    // Walks the enumerators by number, so it needs them to run without gaps from 0 to inOutBounce
    // as the last. One added after inOutBounce would not be covered until this bound changes.
    for (int i = 0; i <= static_cast<int>(Ease::inOutBounce); ++i) {
        ASSERT_TRUE(parseEase(easeName(static_cast<Ease>(i)), ease));
        EXPECT_EQ(static_cast<int>(ease), i);
    }
}

TEST_F(TweenTest, MoveFollowsItsEaseAtSampleTimes) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Each atHalf is the ease's value at 0.5 times the distance of 10, so out-back is already past
    // the target at 10.876975 and has to come back.
    for (const Case& c : {Case{Ease::linear, 5.0f}, Case{defaultEase, 7.5f}, Case{Ease::outBack, 10.876975f},
                          Case{Ease::outBounce, 7.65625f}}) {
        SCOPED_TRACE(easeName(c.ease));
        // A fresh object for each case starts at x = 0; reusing one would start the next move at
        // 10, with no distance left to cover.
        GameObject& o = world.createObject("Mover");
        tweens.move(o, {10.0f, 0.0f, 0.0f}, 1.0f).setEase(c.ease);
        run(0.5f);
        EXPECT_NEAR(o.position().x, c.atHalf, 1e-4f);
        run(0.5f);
        EXPECT_FLOAT_EQ(o.position().x, 10.0f);
        EXPECT_FALSE(tweens.isTweening(o));
    }
}

TEST_F(TweenTest, StartsAfterItsDelayFromTheValueThen) {
    GameObject& o = world.createObject("Delayed");
    tweens.localMoveY(o, 4.0f, 1.0f).setEase(Ease::linear).setDelay(0.5f);
    run(0.25f);
    o.setLocalPosition({0.0f, 2.0f, 0.0f});  // moved while the tween waits: the tween starts from here
    run(0.25f);
    // The delay has just run out, so y is still the 2 set during the wait. From there 2 to 4 gives
    // 3 after half a second; a start value read at creation would give 2 at that point.
    EXPECT_FLOAT_EQ(o.localPosition().y, 2.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(o.localPosition().y, 3.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(o.localPosition().y, 4.0f);
}

TEST_F(TweenTest, TimeCarriesAcrossTheDelayWithinOneFrame) {
    GameObject& o = world.createObject("Delayed");
    tweens.moveX(o, 1.0f, 1.0f).setEase(Ease::linear).setDelay(0.1f);
    // One frame covers both the wait and part of the move: 0.35 s less the 0.1 s delay leaves 0.25
    // s of a one-second linear move, so x is 0.25. Dropping the rest of the frame would leave x at
    // 0.
    world.frame(0.35f);
    EXPECT_NEAR(o.position().x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsInThatFrame) {
    // A component that starts a tween from Update: the tween must not get that frame's time for free.
    class Starter : public ComponentOf<Starter> {
    public:
        const char* typeName() const override { return "Starter"; }
        void update() override {
            // Without this guard, update() would start another moveX in each frame, and the second
            // sample would no longer measure a single tween.
            if (done) return;
            done = true;
            world().system<TweenManager>()->moveX(gameObject(), 1.0f, 1.0f).setEase(Ease::linear);
        }
        bool done = false;
    };
    GameObject& o = world.createObject("Starter");
    o.addComponent<Starter>();
    world.frame(0.25f);
    // Had the tween been charged for the frame that made it, x would read 0.25 here and 0.5 after
    // the next frame.
    EXPECT_FLOAT_EQ(o.position().x, 0.0f);
    world.frame(0.25f);
    EXPECT_FLOAT_EQ(o.position().x, 0.25f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> samples;  // x after every 0.5 s, for a linear 0 -> 1 over 1 s
        float rest;
    };
    // The kinds differ where two passes meet: at 1 s a restart loop already shows 0, the start of
    // its next pass, while a yoyo shows 1 and turns back. The resting value is the end of the last
    // pass, so a yoyo rests at 0 after two passes and at 1 after three.
    const Case cases[] = {
        {LoopType::restart, 2, {0.5f, 0.0f, 0.5f}, 1.0f},
        {LoopType::yoyo, 2, {0.5f, 1.0f, 0.5f}, 0.0f},
        {LoopType::yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::yoyo ? " yoyo" : " restart"));
        GameObject& o = world.createObject("Looper");
        int completions = 0;
        tweens.localMoveX(o, 1.0f, 1.0f).setEase(Ease::linear).setLoops(c.loops, c.type).onComplete([&] {
            ++completions;
        });
        for (float expected : c.samples) {
            run(0.5f);
            EXPECT_NEAR(o.localPosition().x, expected, 1e-5f);
        }
        // The end of a single pass is no completion; the action waits for the last one.
        EXPECT_EQ(completions, 0);
        run(0.5f);
        EXPECT_FLOAT_EQ(o.localPosition().x, c.rest);
        EXPECT_EQ(completions, 1);
        // An extra second after the end shows that the finished tween does not call its action
        // again.
        run(1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
    GameObject& lift = world.createObject("lift");
    bool completed = false;
    // A loop count of -1 repeats without end, so only a kill, a scene change or the loss of the
    // target would stop this tween.
    tweens.localMove(lift, {0.0f, 3.0f, 0.0f}, 2.0f)
        .setEase(Ease::linear)
        .setLoops(-1, LoopType::yoyo)
        .onComplete([&] { completed = true; });
    run(7.0f);  // three full passes and half of the fourth, which runs back down
    EXPECT_NEAR(lift.localPosition().y, 1.5f, 1e-4f);
    run(1.0f);
    EXPECT_NEAR(lift.localPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(tweens.isTweening(lift));
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CompletionActionRunsOnceAndMayChainTheNextTween) {
    GameObject& o = world.createObject("Prize");
    std::vector<int> steps;
    tweens.moveY(o, 1.0f, 1.0f).onComplete([&] {
        steps.push_back(1);
        // Started from inside a completion action, so the manager has to accept a new tween while
        // it is still finishing another.
        tweens.scale(o, 2.0f, 0.5f).setEase(Ease::linear).onComplete([&] { steps.push_back(2); });
    });
    run(1.0f);
    EXPECT_EQ(steps, std::vector<int>{1});
    // The chained tween gets no time from the frame that ended the first one. A quarter second
    // later it is halfway from 1 to 2, hence 1.5.
    EXPECT_FLOAT_EQ(o.localScale().x, 1.0f);
    run(0.25f);
    EXPECT_FLOAT_EQ(o.localScale().x, 1.5f);
    run(0.25f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(o.localScale(), (Vec3{2.0f, 2.0f, 2.0f}));
}

TEST_F(TweenTest, ScaleToTheCurrentScaleServesAsATimer) {
    GameObject& hud = world.createObject("HUD");
    bool shown = false;
    // Start and target are equal, so nothing visibly changes, yet the tween has to last its full 3
    // s. An early exit for a zero distance would fire the action at once. The first run stops one
    // 0.125 s frame short of the end.
    tweens.scale(hud, hud.localScale(), 3.0f).onComplete([&] { shown = true; });
    run(2.875f);
    EXPECT_FALSE(shown);
    run(0.125f);
    EXPECT_TRUE(shown);
}

TEST_F(TweenTest, KillAllStopsWithoutCompleting) {
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    int completions = 0;
    tweens.moveX(a, 8.0f, 1.0f).setEase(Ease::linear).onComplete([&] { ++completions; });
    tweens.scale(b, 3.0f, 1.0f).setDelay(0.5f).onComplete([&] { ++completions; });
    run(0.5f);
    // The count includes b's tween, whose delay is only now running out. Tween a has covered half
    // of its 8 units and stays at 4, since a kill neither jumps to the end nor runs the action.
    EXPECT_EQ(tweens.killAll(), 2);
    run(1.0f);
    EXPECT_FLOAT_EQ(a.position().x, 4.0f);
    EXPECT_FLOAT_EQ(b.localScale().x, 1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KillAllFromACompletionActionStopsTheOthersToo) {
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    bool otherCompleted = false;
    // Both waits end in the same frame. The one on a was made first and its action runs first, so
    // the kill has to reach b's wait before that one completes, even though its time is up too.
    tweens.wait(a, 0.5f).onComplete([&] { tweens.killAll(); });
    tweens.wait(b, 0.5f).onComplete([&] { otherCompleted = true; });
    run(1.0f);
    EXPECT_FALSE(otherCompleted);
}

TEST_F(TweenTest, SceneChangeKillsEveryTween) {
    GameObject& keeper = world.createObject("Keeper");
    // Keeps the target alive through the load, so the tween can only end because of the scene
    // change and not because its object went away.
    world.dontDestroyOnLoad(keeper);
    world.setSceneTable({"Next"});
    world.setSceneBuilder([](World&, const std::string&, std::string&) { return true; });
    bool completed = false;
    tweens.moveX(keeper, 1.0f, 1.0f).onComplete([&] { completed = true; });
    world.loadScene("Next");
    run(2.0f);
    EXPECT_FALSE(completed);
    // Still at 0 after the load, so the tween was killed before it moved the object even once.
    EXPECT_FLOAT_EQ(keeper.position().x, 0.0f);
}

TEST_F(TweenTest, KillOfOneTargetLeavesTheOthers) {
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    bool aCompleted = false;
    tweens.moveX(a, 1.0f, 1.0f).onComplete([&] { aCompleted = true; });
    tweens.moveX(b, 1.0f, 1.0f);
    // With true as second argument the kill finishes the tween: a jumps to its end value and its
    // action runs inside this call, with no frame needed. The result is the number of tweens
    // ended.
    EXPECT_EQ(tweens.kill(a, true), 1);
    EXPECT_TRUE(aCompleted);
    EXPECT_FLOAT_EQ(a.position().x, 1.0f);
    EXPECT_TRUE(tweens.isTweening(b));
    TweenHandle handle = tweens.moveY(b, 1.0f, 1.0f).handle();
    // A handle ends just its own tween; the moveX started earlier on b keeps running.
    handle.kill();
    EXPECT_FALSE(handle.isActive());
    EXPECT_TRUE(tweens.isTweening(b));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject& parent = world.createObject("Coin");
    GameObject& child = world.createObject("Shine", &parent);
    auto& gauge = world.createObject("Bar").addComponent<Gauge>();
    int completions = 0;
    tweens.move(parent, {5.0f, 5.0f, 0.0f}, 1.0f).onComplete([&] { ++completions; });
    tweens.scale(child, 2.0f, 1.0f).onComplete([&] { ++completions; });
    tweens.value(gauge, &Gauge::fill, &Gauge::setFill, 1.0f, 1.0f).onComplete([&] { ++completions; });
    run(0.5f);
    // Destroying the parent takes the child along and ends both their tweens. The gauge loses only
    // its component while its object lives on, so a value tween has to watch the component itself.
    // The gauge reference must not be used after its removal.
    world.destroy(parent);
    gauge.gameObject().removeComponent(gauge);
    run(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ValueTweenDrivesAComponentThroughItsSetter) {
    auto& gauge = world.createObject("failAdFiller").addComponent<Gauge>();
    bool done = false;
    tweens.value(gauge, &Gauge::fill, &Gauge::setFill, 1.0f, 6.0f)
        .setDelay(2.0f)
        .setEase(Ease::linear)
        .onComplete([&] { done = true; });
    run(2.0f);
    EXPECT_FLOAT_EQ(gauge.fill(), 0.25f);
    run(3.0f);
    // At 5 s the 2 s delay is over and 3 of the 6 s have run: 0.25 + 0.75 * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(gauge.fill(), 0.625f);
    run(3.0f);
    EXPECT_FLOAT_EQ(gauge.fill(), 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ValueTweenReadsAPublicMemberAndWritesThroughTheSetter) {
    auto& bar = world.createObject("adFiller").addComponent<Bar>();
    bar.fillAmount = 0.0f;
    // Aims past the setter's limit on purpose: halfway to 1.5 is 0.75, and the end would read 1.5
    // if the tween wrote to the member directly.
    tweens.value(bar, &Bar::fillAmount, &Bar::setFillAmount, 1.5f, 1.0f).setEase(Ease::linear);
    run(0.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.75f);
    run(0.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);  // the setter keeps the bar within 0 to 1
}

TEST_F(TweenTest, JumpHopsInArcsAndLandsOnTheTarget) {
    GameObject& dog = world.createObject("Dog");
    tweens.jump(dog, {4.0f, 0.0f, 0.0f}, 2.0f, 2, 1.0f).setEase(Ease::linear);
    run(0.25f);  // top of the first hop
    EXPECT_NEAR(dog.position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(dog.position().y, 2.0f, 1e-5f);
    run(0.25f);  // between the hops, on the ground
    EXPECT_NEAR(dog.position().y, 0.0f, 1e-5f);
    run(0.125f);
    // Each hop takes 0.5 s, so 0.625 s is a quarter of the way into the second one. An arc of
    // height 2 is at 4 * 2 * 0.25 * 0.75 = 1.5 there.
    EXPECT_NEAR(dog.position().y, 1.5f, 1e-5f);
    run(0.375f);
    EXPECT_EQ(dog.position(), (Vec3{4.0f, 0.0f, 0.0f}));
}

TEST_F(TweenTest, RotateTakesTheShorterWayAndEndsExactly) {
    GameObject& o = world.createObject("Spinner");
    o.setRotation(3.0f * pi / 2.0f + 4.0f * pi);  // many turns on a wheel, pointing down
    tweens.rotate(o, 0.0f, 1.0f).setEase(Ease::linear);
    run(0.5f);
    // The start of 5.5 pi points the same way as -pi/2, so the shorter way to 0 is a quarter turn,
    // with -pi/4 at half time. The remainder drops whole turns, which the tween may still carry
    // midway; the final angle has to be 0 itself, not a multiple of 2 pi.
    EXPECT_NEAR(std::remainder(o.rotation(), 2.0f * pi), -pi / 4.0f, 1e-4f);
    run(0.5f);
    EXPECT_FLOAT_EQ(o.rotation(), 0.0f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndComesBackToRest) {
    GameObject& camera = world.createObject("Main Camera");
    camera.setPosition({0.0f, 0.0f, -10.0f});
    ShakeDef def;
    def.strength = {0.1f, 0.1f};
    def.vibrato = 15;
    def.randomness = 90.0f;
    tweens.shakePosition(camera, 0.4f, def);
    bool moved = false;
    // 24 frames of 1/60 s add up to the shake's 0.4 s. The extra frame after the loop makes sure
    // it has ended even if the rounded sum falls just short.
    for (int i = 0; i < 24; ++i) {
        world.frame(1.0f / 60.0f);
        const Vec3 p = camera.position();
        EXPECT_LE(std::abs(p.x), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(p.y), 0.1f + 1e-5f);
        EXPECT_FLOAT_EQ(p.z, -10.0f);
        // Without this, a shake that never moved the camera would pass the limits above.
        moved = moved || p.xy().length() > 0.01f;
    }
    EXPECT_TRUE(moved);
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(camera.position(), (Vec3{0.0f, 0.0f, -10.0f}));
}

TEST_F(TweenTest, ShakeRepeatsUnderTheSameSeed) {
    auto shakeTrace = [](uint64_t seed) {
        // Each call builds its own World and seeds it before the shake starts, so no random
        // numbers drawn elsewhere can shift the sequence.
        World w;
        w.random().setSeed(seed);
        auto& manager = w.addSystem(std::make_unique<TweenManager>(w));
        GameObject& o = w.createObject("Camera");
        manager.shakePosition(o, 0.5f);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) {
            w.frame(0.05f);
            xs.push_back(o.position().x);
        }
        return xs;
    };
    EXPECT_EQ(shakeTrace(7), shakeTrace(7));
    EXPECT_NE(shakeTrace(7), shakeTrace(8));
}

TEST_F(TweenTest, TimeScaleSlowsTweens) {
    GameObject& o = world.createObject("Slow");
    tweens.moveX(o, 1.0f, 1.0f).setEase(Ease::linear);
    // Set after the tween was made, so the scale has to act on tweens already running: 1 s of
    // frames counts as 0.5 s.
    world.time().timeScale = 0.5f;
    run(1.0f);
    EXPECT_NEAR(o.position().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, TemplateObjectsAreRefusedWithAMessage) {
    auto loose = std::make_shared<GameObject>("Loose");
    // A refused call still returns a Tween, so chained setters work without a check; it is merely
    // inactive. The object was made without createObject, so it belongs to no world.
    Tween& t = tweens.moveX(*loose, 1.0f, 1.0f).setEase(Ease::linear);
    EXPECT_FALSE(t.isActive());
    run(1.0f);
    EXPECT_FLOAT_EQ(loose->position().x, 0.0f);
    EXPECT_TRUE(
        world.log().contains("Tween 'moveX' refused for 'Loose': it is not an object of the running world"));
}

TEST_F(TweenTest, DumpListsRunningTweens) {
    GameObject& parent = world.createObject("Canvas");
    GameObject& title = world.createObject("Title", &parent);
    tweens.scale(title, 1.3f, 0.5f).setEase(Ease::outBack).setDelay(0.05f);
    run(0.25f);
    const auto infos = tweens.tweens();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].kind, "scale");
    EXPECT_EQ(infos[0].target, "Canvas/Title");
    EXPECT_EQ(infos[0].ease, "OutBack");
    // The 0.25 s run less the 0.05 s delay: elapsed counts from the end of the wait.
    EXPECT_NEAR(infos[0].elapsed, 0.2, 1e-6);
}

}  // namespace
}  // namespace pawline
