/*
 * Plays particle effects and sprite animation in a bare World, frame by frame, and checks what
 * they report at chosen moments. The times are picked to fall clearly between events, such as
 * after emission ends but before the first particle can die. The particle tests set public fields
 * and let the world's frames do the rest, while the animator tests share a fixture with one sprite
 * and the animator that poses it.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace pawline {
namespace {

// Time passes in whole frames of 1/60 s, so a run can overshoot the request by up to about a
// frame. The tests leave wider margins than that.
void run(World& world, float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.f) world.frame(1 / 60.f);
}

TEST(ParticleSystem, BurstEndsWhenItsLastParticleDies) {
    World world;
    auto& fx = world.createObject("Pop").addComponent<ParticleSystem>();
    fx.burstCount = 12;
    fx.duration = 0.2f;
    fx.settings.lifetime = {0.3f, 0.5f};
    fx.play();
    // The burst appears inside play() itself, before any frame has run.
    EXPECT_EQ(fx.particleCount(), 12u);
    EXPECT_TRUE(fx.isPlaying());
    // At 0.25 s the 0.2 s of emission is over, but no particle lives less than 0.3 s, so the
    // effect still counts as playing. The next run reaches 0.65 s, past the longest life of 0.5.
    run(world, 0.25f);
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying());
    run(world, 0.4f);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 0u);
}

TEST(ParticleSystem, StreamKeepsPlayingWhileLoopingAndEndsAfterStop) {
    World world;
    auto& fx = world.createObject("Smoke").addComponent<ParticleSystem>();
    fx.playOnAwake = false;
    fx.loop = true;
    fx.burstCount = 0;
    fx.rateOverTime = 30;
    fx.settings.lifetime = {0.5f, 0.5f};
    run(world, 0.5f);
    EXPECT_FALSE(fx.isPlaying());  // not started: playOnAwake is off
    fx.play();
    run(world, 3.0f);
    EXPECT_TRUE(fx.isPlaying());
    // A steady stream holds rate times lifetime: 30 * 0.5 = 15 particles. Three seconds are ample
    // to reach that level.
    EXPECT_NEAR(static_cast<float>(fx.particleCount()), 15.0f, 3.0f);
    fx.stop();
    // Stopping ends emission only; the last particles still live out their 0.5 s before playing
    // ends.
    run(world, 0.6f);
    EXPECT_FALSE(fx.isPlaying());
}

TEST(ParticleSystem, DestroysItsObjectWhenDoneIfAsked) {
    World world;
    GameObject& o = world.createObject("Puff");
    auto& fx = o.addComponent<ParticleSystem>();
    fx.destroyWhenDone = true;
    fx.settings.lifetime = {0.1f, 0.1f};
    fx.duration = 0.1f;
    // Without a call to play(), the effect is left to start by itself. Emission and the last
    // particle together take about 0.2 s, well within this run.
    run(world, 0.5f);
    EXPECT_EQ(world.find("Puff"), nullptr);
}

TEST(ParticleSystem, ReplaysTheSameWayAndLeavesTheGameRandomAlone) {
    auto firstParticle = [] {
        World world;
        world.random().setSeed(7);
        auto& fx = world.createObject("Sparks").addComponent<ParticleSystem>();
        fx.settings.radius = 1.0f;
        fx.play();
        const float x = fx.simulation().particles().at(3).position.x;
        // The first number drawn from the game's random after the effect has played. It must equal
        // the first draw of an untouched world with the same seed, which shows that the effect
        // took none.
        return std::make_pair(x, world.random().value());
    };
    World reference;
    reference.random().setSeed(7);
    const auto a = firstParticle(), b = firstParticle();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.second, reference.random().value());
}

struct AnimatorFixture : ::testing::Test {
    World world;
    Animator* animator = nullptr;
    SpriteRenderer* sprite = nullptr;
    void SetUp() override {
        GameObject& dog = world.createObject("Dog");
        sprite = &dog.addComponent<SpriteRenderer>();
        sprite->sprite = "dog/0";
        animator = &dog.addComponent<Animator>();
    }
};

TEST_F(AnimatorFixture, BooleansChooseLastingStatesHurtFirst) {
    run(world, 0.1f);
    EXPECT_EQ(animator->state(), "idle");
    animator->setBool("Love", true);
    run(world, 0.1f);
    EXPECT_EQ(animator->state(), "Love");
    EXPECT_EQ(sprite->pose.face, Face::love);
    animator->setBool("Hurt", true);
    // Love is still true here, so Hurt has to win over it. Two seconds also show that a state held
    // by a boolean does not run out.
    run(world, 2.0f);
    EXPECT_EQ(animator->state(), "Hurt");
    EXPECT_EQ(sprite->pose.face, Face::hurt);
    EXPECT_TRUE(animator->getBool("Hurt"));
    EXPECT_FALSE(animator->getBool("Unknown"));
}

TEST_F(AnimatorFixture, TriggersPlayForAWhileAndEndWaitsForIdle) {
    struct Case {
        const char* trigger;
        float after;
        const char* expected;
    };
    for (const Case& c :
         {Case{"worried", 0.5f, "worried"}, Case{"worried", 3.0f, "idle"}, Case{"weeping", 1.0f, "weeping"},
          Case{"end", 5.0f, "end"}, Case{"squash", 1.0f, "idle"}, Case{"NoSuchState", 0.1f, "idle"}}) {
        SCOPED_TRACE(c.trigger);
        // One animator serves all the cases, and some of them, like weeping and end, leave it in
        // their state. Going back to idle first keeps a case from inheriting the one before.
        animator->setTrigger("idle");
        run(world, 0.05f);
        animator->setTrigger(c.trigger);
        run(world, c.after);
        EXPECT_EQ(animator->state(), c.expected);
    }
    animator->setTrigger("idle");
    run(world, 0.05f);
    EXPECT_EQ(animator->state(), "idle");
}

TEST_F(AnimatorFixture, SwitchedOffLeavesTheSpriteAtRest) {
    animator->setBool("Hurt", true);
    run(world, 0.2f);
    // Confirms that the animation has really moved the sprite; otherwise the checks after
    // switching off would pass with nothing to undo. Those run without a frame in between, so the
    // reset must happen inside setEnabled().
    EXPECT_NE(sprite->pose.offset, (Vec2{}));
    animator->setEnabled(false);
    EXPECT_EQ(sprite->pose.offset, (Vec2{}));
    EXPECT_EQ(sprite->pose.face, Face::normal);
}

}  // namespace
}  // namespace pawline
