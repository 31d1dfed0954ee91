/*
 * Plays the menu's animations and the loading screen by stepping game time, then reads scales,
 * positions, label texts and saved coins at chosen moments. In the effects scene, activating an
 * object starts its coin shower, title or jump, so the checks made before the next step see what
 * activation alone did. Waits within a test add up, and many checks sit about a tenth of a second
 * after an expected event, so changing one duration shifts every later check in that test.
 */
#include <algorithm>

#include "common/saved_keys.h"
#include "support/menu_scene.h"
#include "meta/animated_coins.h"
#include "meta/character_jump.h"
#include "meta/title_animation.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/ui_manager.h"

namespace pawline::test {
namespace {

// The fixed screen shape matters to the parked positions, which depend on the width of the view.
MenuScene::Options effects(std::vector<std::pair<std::string, int>> presets = {}) {
    MenuScene::Options o;
    o.scene = "MenuEffects";
    o.presets = std::move(presets);
    o.app = {{"screen", "500x1000"}};
    return o;
}

TEST(AnimatedCoinsTest, ShowerCreditsItsWholeAmountAtOnceAndCountsTheLabelUp) {
    MenuScene scene(effects({{"coins", 50}}));
    ASSERT_TRUE(scene.ok());
    GameObject* shower = scene.find("Canvas/Shower");
    auto* coins = shower->getComponent<AnimatedCoins>();
    auto* label = scene.component<UIText>("Canvas/Balance");
    // No frame passes between this call and the first wait, so the credit, the unchanged label and
    // the sound must all come from the activation itself.
    shower->setActive(true);
    const int amount = coins->coins;
    EXPECT_GE(amount, 10);
    EXPECT_LE(amount, 199);
    EXPECT_EQ(Prefs::getInt(keys::coins), 50 + amount) << "the whole amount is in the balance at once";
    EXPECT_EQ(label->text, "50");
    EXPECT_EQ(scene.plays("CoinCollection"), 1);
    scene.seconds(1.9);
    EXPECT_EQ(label->text, "50") << "the count starts after the coins have popped in";
    scene.seconds(0.5);
    const int shown = std::stoi(label->text);
    EXPECT_GT(shown, 50);
    EXPECT_LT(shown, 50 + amount);
    // Hidden before the count ends: the label stops, the balance keeps everything.
    shower->setActive(false);
    // Longer than the longest possible count, 199 coins at 0.02 s each or 3.98 s, so a count still
    // running while hidden would show in the label.
    scene.seconds(5);
    EXPECT_EQ(Prefs::getInt(keys::coins), 50 + amount);
    EXPECT_EQ(label->text, std::to_string(shown));
    // Shown again: a new amount on top.
    shower->setActive(true);
    // Read again, since each showing sets its own amount.
    const int second = coins->coins;
    EXPECT_EQ(Prefs::getInt(keys::coins), 50 + amount + second);
    // 2 s for the coins to pop in, 0.02 s per coin and half a second to spare: 100 coins would
    // make 4.5 s. The label must end on the full balance, although the first count was cut short.
    scene.seconds(2.0 + second * 0.02 + 0.5);
    EXPECT_EQ(label->text, std::to_string(50 + amount + second)) << "one coin per physics step, to the end";
}

TEST(AnimatedCoinsTest, LeavingTheSceneDuringTheCountKeepsTheCoins) {
    MenuScene scene(effects({{"coins", 5}}));
    ASSERT_TRUE(scene.ok());
    scene.find("Canvas/Shower")->setActive(true);
    // Taken before the scene is left, because the shower belongs to that scene.
    const int amount = scene.component<AnimatedCoins>("Canvas/Shower")->coins;
    scene.seconds(2.2);
    scene.world().loadScene("Home");
    // Time in the new scene for a late second credit or a lost one to reach the saved balance.
    scene.seconds(1);
    EXPECT_EQ(Prefs::getInt(keys::coins), 5 + amount);
}

TEST(AnimatedCoinsTest, CoinsPopInAndFlyToTheCounter) {
    MenuScene scene(effects());
    ASSERT_TRUE(scene.ok());
    GameObject* coin = scene.find("Canvas/Shower/Slot2/Coin");
    scene.find("Canvas/Shower")->setActive(true);
    // Checked before any frame runs: the coin must start invisible and not flash at full size.
    EXPECT_EQ(coin->localScale().x, 0.0f);
    scene.seconds(1.5);
    EXPECT_NEAR(coin->localScale().x, 1.0f, 1e-4f);
    // 4 s after the start, when the coin must have reached the counter's icon.
    scene.seconds(2.5);
    const Vec3 icon = scene.find("Canvas/CoinIcon")->position();
    EXPECT_NEAR(coin->position().x, icon.x, 0.5f);
    EXPECT_NEAR(coin->position().y, icon.y, 0.5f);
}

TEST(TitleAnimationTest, OneLetterPopsRestsAndPopsAgainInBothOrders) {
    for (const char* title : {"Canvas/Title", "Canvas/TitleBack"}) {
        SCOPED_TRACE(title);
        MenuScene scene(effects());
        ASSERT_TRUE(scene.ok());
        GameObject* letter = scene.find(std::string(title) + "/A");
        scene.find(title)->setActive(true);
        // Comparing with a std::string compares the characters; two plain pointers would compare
        // addresses.
        EXPECT_EQ(scene.component<TitleAnimation>(title)->size, title == std::string("Canvas/Title") ? 1 : 0);
        // Track the letter's scale for two passes: it grows, settles to 1 and rests, then grows again.
        std::vector<float> scales;
        std::vector<int> popFrames;
        // Two thresholds make each pop count once: it is noted above 1.01 and the next is awaited
        // only after the scale falls below 1.0001, so small wobbles around 1 add nothing.
        bool up = false;
        // 3 s hold exactly three pops at a 1.25 s period, starting near 0.05, 1.30 and 2.55 s.
        for (int i = 0; i < 3 * 60; ++i) {
            scene.frames(1);
            const float s = letter->localScale().x;
            scales.push_back(s);
            if (!up && s > 1.01f) {
                popFrames.push_back(i);
                up = true;
            }
            if (up && s < 1.0001f) up = false;
        }
        // Must stop the test on failure, as the intervals below index the second and third pop.
        ASSERT_EQ(popFrames.size(), 3u);
        // A pass: 0.05 s, the pop's own 0.2 s, then the rest of repeatTime (1 s) before the next pop.
        EXPECT_NEAR((popFrames[1] - popFrames[0]) / 60.0, 1.25, 0.04);
        EXPECT_NEAR((popFrames[2] - popFrames[1]) / 60.0, 1.25, 0.04);
        EXPECT_LT(*std::max_element(scales.begin(), scales.end()), 1.3f + 1e-3f);
    }
}

TEST(CharacterJumpTest, PathModeJumpsAlongItsPathAndComesBack) {
    MenuScene scene(effects());
    ASSERT_TRUE(scene.ok());
    GameObject* jumper = scene.find("Jumper");
    auto* jump = jumper->getComponent<CharacterJump>();
    jumper->setActive(true);
    EXPECT_EQ(jump->numberofJump, 3) << "path mode counts the path's points";
    scene.seconds(2.6);
    EXPECT_NEAR(jumper->position().x, 2.0f, 1e-3f) << "first jump lands on the first point after 2.5 s";
    EXPECT_EQ(jump->jumpCounter, 1);
    // Every jump waits 2 s and takes 0.5 s; the middle one also pauses 2 s ("end").
    scene.seconds(2.5);
    EXPECT_NEAR(jumper->position().x, 4.0f, 1e-3f);
    EXPECT_EQ(jumper->getComponent<Animator>()->state(), "end");
    // Now at 9.4 s: the second landing at 5.0, its pause to 7.0 and the wait to 9.0 are over, and
    // the last jump runs until 9.5.
    scene.seconds(2.0 + 2.3);
    EXPECT_GT(jumper->position().x, 5.0f) << "on its way to the last point";
    scene.seconds(0.3);
    EXPECT_NEAR(jumper->position().x, 0.0f, 1e-3f) << "landing on the last point takes it back to the start";
    EXPECT_EQ(jump->jumpCounter, 3);
    // Leaves room for a further 2 s pause before the new round's first jump of 2.5 s, so the
    // landing is due at 14.0 s and is checked at 14.3.
    scene.seconds(2.0 + 2.5 + 0.1);
    EXPECT_NEAR(jumper->position().x, 2.0f, 1e-3f) << "and the round starts over";
}

TEST(CharacterJumpTest, SidewaysHopsPauseIdleAndReturn) {
    MenuScene scene(effects());
    ASSERT_TRUE(scene.ok());
    GameObject* hopper = scene.find("Hopper");
    hopper->setActive(true);
    // numberofJump 1: one hop to x 1 (n 0: "end" and a pause), five more hops, then back to the start.
    scene.seconds(1.6);
    EXPECT_NEAR(hopper->position().x, 1.0f, 1e-3f);
    EXPECT_EQ(hopper->getComponent<Animator>()->state(), "end");
    // Now at 9.6 s: the first hop landed at 1.5, the pause ended at 3.5, and four hops of 1.5 s
    // end at 9.5 on x 5.
    scene.seconds(2.0 + 4 * 1.5);
    EXPECT_NEAR(hopper->position().x, 5.0f, 1e-3f);
    scene.seconds(1.5);
    EXPECT_NEAR(hopper->position().x, 0.0f, 1e-3f);
    // The counter drops by one per hop and is not reset by the return: 1 - 6 = -5.
    EXPECT_EQ(hopper->getComponent<CharacterJump>()->numberofJump, -5);
}

TEST(SetPositionTest, ParksJustBeyondTheViewEdge) {
    MenuScene scene(effects());
    ASSERT_TRUE(scene.ok());
    // A 500 x 1000 screen is narrower than 9:16, so the view keeps its 11.25 units of width.
    EXPECT_NEAR(scene.find("ParkedLeft")->position().x, -6.125f, 1e-4f);
    // Half the view is 5.625 units, and the object stands 0.5 beyond that edge: 5.625 + 0.5 =
    // 6.125.
    EXPECT_NEAR(scene.find("ParkedRight")->position().x, 6.125f, 1e-4f);
    for (const char* name : {"ParkedLeft", "ParkedRight"}) EXPECT_EQ(scene.find(name)->position().y, 0.0f);
    // Depths differ between the two, so parking that overwrote z with a common value would be
    // noticed.
    EXPECT_EQ(scene.find("ParkedLeft")->position().z, 3.0f);
    EXPECT_EQ(scene.find("ParkedRight")->position().z, -4.0f);
}

TEST(LoadNewTest, WaitsFourSecondsOfflineAndEightOnlineThenOpensTheAskedScene) {
    struct Case {
        bool offline;
        double wait;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c : {Case{true, 4.0, "Canvas/Screen/Offline", "Canvas/Screen/AdCover"},
                          Case{false, 8.0, "Canvas/Screen/AdCover", "Canvas/Screen/Offline"}}) {
        SCOPED_TRACE(c.offline ? "offline" : "online");
        // A static that names the scene to open, so it is set before the loading scene is built; 0
        // leads to Home.
        UIManager::sceneIndex = 0;
        MenuScene scene({.scene = "Loading", .offline = c.offline});
        ASSERT_TRUE(scene.ok());
        EXPECT_TRUE(scene.shown(c.shown));
        EXPECT_FALSE(scene.shown(c.hidden));
        EXPECT_FALSE(scene.shown("Canvas/Screen/AnimatedBird"));
        scene.seconds(c.wait / 2);
        const float fill = scene.component<UIImage>("Canvas/Screen/Progress/Fill")->fillAmount;
        EXPECT_NEAR(fill, 0.5f, 0.05f) << "the bar shows how much of the wait is over";
        if (!c.offline) {
            // 4 s have passed online, so this reaches 6.1 s, just after the bird is due. The
            // offline wait is over at 4 s and never gets that far.
            scene.seconds(2.1);
            EXPECT_TRUE(scene.shown("Canvas/Screen/AnimatedBird")) << "the bird comes at 6 s";
            EXPECT_FALSE(scene.shown("Canvas/Screen/Logo"));
            EXPECT_FALSE(scene.shown("Canvas/Screen/AdCover"))
                << "once the interstitial has been asked for, the screen no longer says an ad may play";
            EXPECT_TRUE(scene.shown("Canvas/Screen/LoadingText"));
        }
        const double rest = scene.until("Home", c.wait);
        ASSERT_GE(rest, 0.0);
        // Measured on the world's clock, because rest covers only the part after the earlier
        // steps: about 1.9 s of the 8 s online.
        EXPECT_NEAR(scene.world().time().time, c.wait, 0.05);
    }
}

}  // namespace
}  // namespace pawline::test
