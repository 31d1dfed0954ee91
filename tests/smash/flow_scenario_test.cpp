// The level flow: HUD set-up, countdown, win and fail screens, the reward, the level counter and the spin
// wheel after every fourth win.

#include "common/saved_keys.h"
#include "meta/spining_wheel.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

// A missing object or a missing text component gives a marker string, so a comparison fails with a
// readable message instead of dereferencing null. The marker also differs from a label that exists
// but is empty.
std::string textOf(SmashScene& scene, const std::string& path) {
    GameObject* o = scene.world().findByPath(path);
    auto* text = o ? o->getComponent<UIText>() : nullptr;
    return text ? text->text : std::string("(no label)");
}

/// Draws a stroke over the enemy and waits for the win screen.
void winLevel(SmashScene& scene) {
    // This stroke spans x from -1.5 to 1.5 at a height of 3, so a level used with this helper
    // needs its enemy beneath that span.
    scene.stroke({{-1.5f, 3.0f}, {1.5f, 3.0f}});
    for (int i = 0; i < 400 && !scene.shown("Canvas/WinPanel"); ++i) scene.frames(1);
    // A fatal assertion returns from this helper but not from the test that called it; the failure
    // is still recorded there.
    ASSERT_TRUE(scene.shown("Canvas/WinPanel"));
}

TEST(SmashFlow, HudShowsTheLevelTheStrokesAndTheReward) {
    // The fixture and level are the input, and the reward and stroke count are what the HUD must
    // show for them.
    struct Case {
        const char* fixture;
        int level;
        int reward;
        bool twoStrokes;
    };
    // Levels 9 and 10 stand on either side of the step in the reward, from 20 to 30 coins, and 15
    // shows that it does not rise again by then. The last case covers the indicator for two
    // strokes, which stays hidden when there is one.
    for (const Case c : {Case{"crush_by_stroke", 1, 20, false}, Case{"numbered", 9, 20, false},
                         Case{"numbered", 10, 30, false}, Case{"numbered", 15, 30, false},
                         Case{"two_strokes", 1, 20, true}}) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.level));
        freshRun();
        Prefs::use(nullptr);
        SmashScene scene(c.fixture, c.level);
        ASSERT_TRUE(scene.ok());
        EXPECT_EQ(textOf(scene, "Canvas/HUD/TopBar/LevelText"), "Level " + std::to_string(c.level));
        EXPECT_EQ(scene.ui()->coins, c.reward);
        EXPECT_EQ(GlobalValues::smashCurrentLevel, c.level);
        EXPECT_EQ(scene.ui()->numberOfLine, c.twoStrokes ? 2 : 1);
        EXPECT_EQ(scene.shown("Canvas/HUD/LineHolder"), c.twoStrokes);
        if (c.twoStrokes) {
            EXPECT_EQ(scene.ui()->lineHodler->sprite, scene.ui()->twoLine);
        }
        // The number in the instance's name shows which level was really built, independently of
        // the label.
        EXPECT_EQ(scene.ui()->level->name(), "Level" + std::to_string(c.level) + "(Clone)");
        EXPECT_TRUE(scene.errors().empty()) << scene.errors().front();
    }
}

TEST(SmashFlow, DamagedSavedLevelPlaysTheNearestLevel) {
    freshRun();
    // Zero lies below the first level, so the nearest playable one is 1. The bad value must also
    // be reported once, with the number that was found.
    SmashScene scene("crush_by_stroke", 0);
    ASSERT_TRUE(scene.ok());
    EXPECT_EQ(GlobalValues::smashCurrentLevel, 1);
    ASSERT_EQ(scene.errors().size(), 1u);
    EXPECT_NE(scene.errors()[0].find("SmashLevels 0"), std::string::npos) << scene.errors()[0];
}

TEST(SmashFlow, BrokenLevelMapIsReportedAndTheSceneCarriesOn) {
    freshRun();
    SmashScene scene("broken_map");
    ASSERT_TRUE(scene.ok());
    // Exactly one report is expected, and the check is fatal because the next line reads the first
    // entry.
    ASSERT_EQ(scene.errors().size(), 1u);
    const std::string error = scene.errors()[0];
    // The message has to name both the level and the component field at fault, so that a broken
    // map can be found from the log alone.
    EXPECT_NE(error.find("ViduReRivar/Level1"), std::string::npos) << error;
    EXPECT_NE(error.find("SmashEnemy.crushSpeed"), std::string::npos) << error;
    // No level object is left, yet the HUD label is still filled in, so code that runs after
    // loading must cope with a null level.
    EXPECT_FALSE(scene.ui()->level);
    EXPECT_EQ(textOf(scene, "Canvas/HUD/TopBar/LevelText"), "Level 1");
    // Touches on a level with nothing in it change nothing and break nothing.
    scene.stroke({{-1.0f, 3.0f}, {1.0f, 3.0f}});
    scene.seconds(1.0f);
    EXPECT_EQ(scene.bubbles(), 0);
}

TEST(SmashFlow, CountdownEndFailsTheLevel) {
    freshRun();
    SmashScene scene("one_stroke");
    ASSERT_TRUE(scene.ok());
    // Read from the scene instead of written as a number, so the waits below follow the configured
    // length.
    const float countdown = scene.ui()->timer[1];
    EXPECT_FALSE(scene.shown("Canvas/HUD/Clock"));
    scene.stroke({{-3.0f, 3.5f}, {-1.0f, 3.5f}});
    scene.frames(2);
    EXPECT_TRUE(scene.shown("Canvas/HUD/Clock"));
    // The clock rounds up to whole seconds. With a countdown of 10, the time left after two frames
    // is just under 10 and still reads 10; the 0.05 allows for those frames.
    EXPECT_EQ(textOf(scene, "Canvas/HUD/Clock/Seconds"),
              std::to_string(static_cast<int>(std::ceil(countdown - 0.05f))));
    // A little under half a second is left after this wait, which rounds up to 1. The 0.6 s that
    // follows carries the total past the end.
    scene.seconds(countdown - 0.5f);
    EXPECT_FALSE(scene.ui()->isFailed);
    EXPECT_EQ(textOf(scene, "Canvas/HUD/Clock/Seconds"), "1");
    scene.seconds(0.6f);
    EXPECT_TRUE(scene.ui()->isFailed);
    // The failure also clears the flag that kept the countdown running, so the clock disappears
    // with it.
    EXPECT_FALSE(scene.ui()->isLevelEnd);
    EXPECT_FALSE(scene.shown("Canvas/HUD/Clock"));
    EXPECT_TRUE(scene.shown("Canvas/FailPanel"));
    Animator* enemy = scene.object("Sheltered")->child(0)->getComponent<Animator>();
    EXPECT_EQ(enemy->state(), "end") << "the enemies cheer";
    // The fail screen's buttons wait behind the bar for 8 s.
    EXPECT_FALSE(scene.shown("Canvas/FailPanel/Panel/FailReplayButton"));
    scene.seconds(8.1f);
    EXPECT_TRUE(scene.shown("Canvas/FailPanel/Panel/FailReplayButton"));
    EXPECT_TRUE(scene.shown("Canvas/FailPanel/Panel/TryAgain"));
    EXPECT_FALSE(scene.shown("Canvas/FailPanel/Panel/AdLoading"));
}

TEST(SmashFlow, WinScreenStarsBarAndButtonsFollowTheirTimeline) {
    freshRun();
    SmashScene scene("crush_by_stroke");
    ASSERT_TRUE(scene.ok());
    // Returns in the frame the win panel is first seen, so the waits below add up from its
    // opening: 1.6 s, then 5.0 s, then 8.1 s.
    winLevel(scene);
    // The plain reward is 20 coins at this level, and the triple button shows 3 x 20 = 60.
    EXPECT_EQ(textOf(scene, "Canvas/WinPanel/Panel/RewardRow/Reward"), "20");
    EXPECT_EQ(textOf(scene, "Canvas/WinPanel/Panel/X3Button/Triple"), "60");
    EXPECT_FALSE(scene.shown("Canvas/WinPanel/Panel/WinStars/Star0"));
    scene.seconds(1.6f);
    for (const char* star : {"Star0", "Star1", "Star2"})
        EXPECT_TRUE(scene.shown(std::string("Canvas/WinPanel/Panel/WinStars/") + star)) << star;
    EXPECT_FALSE(scene.shown("Canvas/WinPanel/Panel/NextButton"));
    scene.seconds(3.4f);  // 5 s after the win: the bar is half full
    EXPECT_EQ(textOf(scene, "Canvas/WinPanel/Panel/AdLoading/Back/Percentage"), "50%");
    scene.seconds(3.1f);
    EXPECT_TRUE(scene.shown("Canvas/WinPanel/Panel/NextButton"));
    EXPECT_TRUE(scene.shown("Canvas/WinPanel/Panel/X3Button"));
    EXPECT_FALSE(scene.shown("Canvas/WinPanel/Panel/AdLoading"));
    for (const char* bg : {"Backgrounds/Day", "Backgrounds/Dusk", "Backgrounds/Snow"})
        EXPECT_FALSE(scene.shown(bg));
}

TEST(SmashFlow, AWinIsCountedOnceAndItsRewardPaidOnce) {
    freshRun();
    SmashScene scene("crush_by_stroke");
    ASSERT_TRUE(scene.ok());
    // Starting from 100 and not zero shows that the reward is added to the balance and does not
    // replace it.
    Prefs::setInt(keys::coins, 100);
    winLevel(scene);
    // Counted as soon as the win screen opens, before any button is pressed. The repeated calls
    // below must leave it at 1.
    EXPECT_EQ(GlobalValues::spinWheelADCounter, 1);
    // Crushes after the last one call the win again while its screen is open.
    scene.ui()->GameWin();
    scene.ui()->GameWin();
    scene.frames(2);
    EXPECT_EQ(GlobalValues::spinWheelADCounter, 1);
    scene.seconds(8.0f);
    scene.ui()->NextLevel();
    // The saved balance is 100 + 20 = 120 straight after the press, so leaving the scene during
    // the counting animation loses no coins.
    EXPECT_EQ(Prefs::getInt(keys::coins), 120) << "the reward is saved whole when collected";
    EXPECT_EQ(GlobalValues::SmashLevels(), 2);
    scene.frames(1);
    EXPECT_NE(textOf(scene, "Canvas/HUD/TopBar/CoinsText"), "120") << "the label counts up";
    // Pressed again, or the triple reward granted late: nothing more.
    scene.ui()->NextLevel();
    // The two ways of collecting share one payment: after the next-level button has paid, a late
    // bonus must add no coins and must not advance the level again. The three frames give a queued
    // reward job time to run.
    scene.ui()->GiveBonusReward();
    scene.frames(3);
    EXPECT_EQ(Prefs::getInt(keys::coins), 120);
    EXPECT_EQ(GlobalValues::SmashLevels(), 2);
    EXPECT_EQ(GlobalValues::smashCurrentLevel, 2);
    scene.seconds(1.0f);
    EXPECT_EQ(textOf(scene, "Canvas/HUD/TopBar/CoinsText"), "120");
}

TEST(SmashFlow, TripleRewardPaysThreeTimesAndMovesOn) {
    freshRun();
    SmashScene scene("crush_by_stroke");
    ASSERT_TRUE(scene.ok());
    winLevel(scene);
    // Grants the reward directly, as a finished video would, without needing an advertisement. The
    // balance stays at zero until the queue runs, then becomes 3 x 20 = 60.
    scene.ui()->GiveBonusReward();
    EXPECT_EQ(Prefs::getInt(keys::coins), 0) << "the reward job runs in the queue's next frame";
    scene.frames(2);
    EXPECT_EQ(Prefs::getInt(keys::coins), 60);
    EXPECT_EQ(GlobalValues::SmashLevels(), 2);
    EXPECT_TRUE(scene.shown("Canvas/AnimatedCoins"));
}

TEST(SmashFlow, AWonLevelStaysWonWhenAStrokeEndsBehindTheWinCard) {
    freshRun();
    SmashScene scene("two_strokes_win");
    ASSERT_TRUE(scene.ok());
    scene.stroke({{-1.5f, 3.0f}, {1.5f, 3.0f}});  // the first stroke crushes the only enemy
    // The second is begun before the win card comes and released under it.
    scene.press({-3.0f, 4.0f});
    scene.dragThrough({{-3.0f, 4.0f}, {-1.0f, 4.0f}});
    for (int i = 0; i < 400 && !scene.shown("Canvas/WinPanel"); ++i) scene.frames(1);
    ASSERT_TRUE(scene.shown("Canvas/WinPanel"));
    // Ends the last available stroke, which would normally start the countdown. Here the level is
    // already won, so it must not.
    scene.release({-1.0f, 4.0f});
    // Waits two seconds longer than a full countdown, so one started by the release would have run
    // out and failed the level.
    scene.seconds(scene.ui()->timer[1] + 2.0f);
    EXPECT_FALSE(scene.ui()->isFailed);
    EXPECT_FALSE(scene.shown("Canvas/HUD/Clock"));
    EXPECT_FALSE(scene.shown("Canvas/FailPanel"));
    EXPECT_TRUE(scene.shown("Canvas/WinPanel"));
    // Nor does anything that would fail it afterwards.
    scene.ui()->GameFail();
    scene.frames(2);
    EXPECT_FALSE(scene.ui()->isFailed);
    EXPECT_FALSE(scene.shown("Canvas/FailPanel"));
}

TEST(SmashFlow, FailScreensSkipOfferIsDrawnOverItAndTakesItsTaps) {
    freshRun();
    SmashScene scene("one_stroke");
    ASSERT_TRUE(scene.ok());
    scene.stroke({{-3.0f, 3.5f}, {-1.0f, 3.5f}});
    // The countdown runs out first and the buttons wait another 8 s, which leaves about half a
    // second to spare.
    scene.seconds(scene.ui()->timer[1] + 8.5f);  // failed, and the fail screen's buttons are shown
    ASSERT_TRUE(scene.shown("Canvas/FailPanel/Panel/FailNextButton"));
    scene.tapUi("Canvas/FailPanel/Panel/FailNextButton");
    ASSERT_TRUE(scene.shown("Canvas/SkipADPanel"));
    // Its WATCH lies over the fail screen's RETRY: the tap is the offer's, and the level is not replayed.
    scene.tapUi("Canvas/SkipADPanel/Panel/Watch");
    EXPECT_FALSE(scene.shown("Canvas/SkipADPanel")) << "the offer took the tap";
    scene.seconds(0.5f);
    // A replay would leave this scene through the loading screen, so the unchanged name shows that
    // the tap did not reach the button underneath.
    EXPECT_EQ(scene.world().sceneName(), "ViduReRivar") << "RETRY under the offer was pressed";
    EXPECT_TRUE(scene.shown("Canvas/FailPanel"));
    // Every offer comes after the screens it is opened from, so it is drawn over them.
    const auto& panels = scene.world().findByPath("Canvas")->children();
    auto at = [&](const std::string& name) {
        return std::find_if(panels.begin(), panels.end(), [&](GameObject* o) { return o->name() == name; }) -
               panels.begin();
    };
    for (const char* offer : {"SkipADPanel", "HintADPanel"}) {
        EXPECT_GT(at(offer), at("FailPanel")) << offer;
        EXPECT_GT(at(offer), at("WinPanel")) << offer;
        EXPECT_GT(at(offer), at("HUD")) << offer;
    }
}

TEST(SmashFlow, TheLevelChosenIsPlayedAndTheFurthestLevelReachedOnlyGrows) {
    const int total = 5;  // five levels are all the steps below need
    // A row gives the saved progress and the tile tapped, then the way the level is left, and
    // finally what must be open and saved afterwards.
    struct Case {
        const char* what;
        int reached;      ///< "SmashLevels"
        int chosen;       ///< a tapped tile (0: none)
        int played;       ///< the level the scene opens
        const char* way;  ///< how the level is left: "next", "skip" or "replay"
        int nextPlayed;   ///< the level the scene opens then (0: a random earlier one)
        int reachedAfter;
    };
    // Progress moves only when the furthest level itself is passed: with 3 reached, finishing 3
    // opens and saves 4. With 5 reached, finishing tile 2 opens 3 and the saved value stays 5. At
    // the end of the set there is no next level, so an earlier one is drawn and the progress stays
    // at 5.
    for (const Case& c :
         {Case{"the furthest level", 3, 0, 3, "next", 4, 4}, Case{"a tile below it", 5, 2, 2, "next", 3, 5},
          Case{"a replay", 5, 2, 2, "replay", 2, 5}, Case{"a skip", 5, 1, 1, "skip", 2, 5},
          Case{"the end of the set", total, 0, total, "next", 0, total},
          Case{"the last level chosen", total, total, total, "skip", 0, total}}) {
        SCOPED_TRACE(c.what);
        freshRun();
        // Set before the scene is built, because the level is chosen while the scene opens.
        SmashUIManager::chosenLevel = c.chosen;
        SmashScene scene("", c.reached);
        ASSERT_TRUE(scene.ok());
        // Shrinks the set to five before the level is left, so the cases at its end can be reached
        // at level 5.
        scene.ui()->totalSmashlevels = total;
        EXPECT_EQ(scene.ui()->level->name(), "Level" + std::to_string(c.played) + "(Clone)");
        EXPECT_EQ(GlobalValues::SmashLevels(), c.reached) << "opening a level changes no progress";
        // Comparing the raw character pointers would compare addresses; the string compares the
        // text.
        const std::string way = c.way;
        if (way == "next") {
            // Stands in for a real win, so the button's path can be taken without crushing an
            // enemy in each case.
            scene.ui()->winCounted = true;  // the win screen's next-level button
            scene.ui()->NextLevel();
        } else if (way == "skip") {
            scene.ui()->OnSkip();
        } else {
            scene.ui()->Reset();
        }
        // Through the loading screen and back.
        bool left = false;
        // The starting scene has the same name as the one awaited, so the name alone would end the
        // loop at once. The flag requires another scene to have been seen first. The interface and
        // its level are tested as well, because both are rebuilt and may be null for some frames.
        for (int i = 0; i < 900 && !(left && scene.world().sceneName() == "ViduReRivar" && scene.ui() &&
                                     scene.ui()->level);
             ++i) {
            scene.frames(1);
            // Once set, the flag stays set, even after the game scene has come back.
            left |= scene.world().sceneName() != "ViduReRivar";
        }
        ASSERT_TRUE(left);
        ASSERT_EQ(scene.world().sceneName(), "ViduReRivar");
        const std::string opened = scene.ui()->level->name();
        if (c.nextPlayed > 0) {
            EXPECT_EQ(opened, "Level" + std::to_string(c.nextPlayed) + "(Clone)");
        } else {
            // The choice is random, so the test checks the range, 1 to 4 for a set of five, and
            // that the object built matches the number recorded.
            const int n = GlobalValues::smashCurrentLevel;
            EXPECT_TRUE(n >= 1 && n < total) << n;
            EXPECT_EQ(opened, "Level" + std::to_string(n) + "(Clone)");
        }
        EXPECT_EQ(GlobalValues::SmashLevels(), c.reachedAfter);
    }
}

TEST(SmashFlow, EachHintHandStaysUntilItsOwnActionIsDone) {
    freshRun();
    SmashScene scene("hints");  // a stroke hint (after the video), a lift to tap and a wheel to tap
    ASSERT_TRUE(scene.ok());
    SmashLevelManager* level = scene.level();
    // Fatal, because the rest of the test dereferences all three hands.
    ASSERT_TRUE(level->assistanceHand && level->assistanceHand2 && level->assistanceHand3);
    EXPECT_FALSE(level->assistanceHand->activeSelf()) << "the hint waits for its video";
    EXPECT_TRUE(level->assistanceHand2->activeSelf());
    EXPECT_TRUE(level->assistanceHand3->activeSelf());
    scene.ui()->HintButton();
    EXPECT_TRUE(scene.shown("Canvas/HintADPanel"));
    scene.ui()->OnHintAD();  // the offer closes; the video's reward shows the hand
    EXPECT_FALSE(scene.shown("Canvas/HintADPanel"));
    // Plays the part of the finished video, whose reward is what shows the hand; closing the offer
    // alone does not.
    scene.ui()->RewardHint();
    EXPECT_TRUE(level->assistanceHand->activeSelf());
    // Tapping the wheel hides the wheel's hint only.
    scene.tap(scene.object("wheel")->position().xy());
    scene.frames(1);
    EXPECT_FALSE(level->assistanceHand3->activeSelf());
    EXPECT_TRUE(level->assistanceHand->activeSelf());
    EXPECT_TRUE(level->assistanceHand2->activeSelf());
    // The released stroke hides the stroke's hint; the lift's stays.
    scene.stroke({{-2.0f, 4.0f}, {0.0f, 4.0f}});
    scene.frames(1);
    // Shows that the stroke was really drawn, so the hidden hand is the result of a stroke and not
    // of an empty touch.
    EXPECT_GT(scene.bubbles(), 0);
    EXPECT_FALSE(level->assistanceHand->activeSelf());
    EXPECT_TRUE(level->assistanceHand2->activeSelf());
    // Tapping the lift hides its own hint.
    scene.seconds(1.0f);
    scene.tap(scene.object("Lift")->position().xy());
    EXPECT_FALSE(level->assistanceHand2->activeSelf());
}

TEST(SmashFlow, AStrokeWithoutItsHintShownLeavesTheTapHintsUp) {
    freshRun();
    SmashScene scene("hints");
    ASSERT_TRUE(scene.ok());
    SmashLevelManager* level = scene.level();
    // Here the stroke's own hint was never requested, so its hand is still hidden at the release.
    // The release must not hide one of the visible hands in its place.
    scene.stroke({{-2.0f, 4.0f}, {0.0f, 4.0f}});
    scene.frames(2);
    EXPECT_TRUE(level->assistanceHand2->activeSelf()) << "the lift is still to be tapped";
    EXPECT_TRUE(level->assistanceHand3->activeSelf()) << "the wheel is still to be tapped";
}

TEST(SmashFlow, SkipMovesTheCounterOnWithoutAWin) {
    freshRun();
    SmashScene scene("crush_by_stroke");
    ASSERT_TRUE(scene.ok());
    // Skipping advances the level from 1 to 2, but it is not a win: it pays no coins and brings
    // the spin wheel no closer.
    scene.ui()->OnSkip();
    scene.frames(2);
    EXPECT_EQ(GlobalValues::SmashLevels(), 2);
    EXPECT_EQ(GlobalValues::spinWheelADCounter, 0);
    EXPECT_EQ(Prefs::getInt(keys::coins), 0);
}

TEST(SmashFlow, FourthWinInARunOpensTheSpinWheelOnce) {
    freshRun();
    SmashScene scene("four_wins");
    ASSERT_TRUE(scene.ok());
    // Plays four levels in one run without resetting, because the win counter has to survive each
    // reload of the scene.
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(win);
        // The scene is opened afresh for every level.
        for (int i = 0;
             i < 1200 && !(scene.ui() && scene.ui()->level && GlobalValues::smashCurrentLevel == win &&
                           scene.world().sceneName() == "ViduReRivar" && !scene.shown("Canvas/WinPanel"));
             ++i)
            scene.frames(1);
        // Fatal, so that a level that failed to load within the 1200 frames stops the run here
        // instead of being played as the wrong one.
        ASSERT_EQ(scene.ui()->level->name(), "Level" + std::to_string(win) + "(Clone)");
        winLevel(scene);
        EXPECT_EQ(GlobalValues::spinWheelADCounter, win);
        // The wheel opens half a second after the win screen: at 0.45 s it must still be closed,
        // and at 0.55 s it is open if this is the fourth win.
        scene.seconds(0.45f);
        EXPECT_FALSE(scene.shown("Canvas/SpinWheelSlot"));
        scene.seconds(0.1f);
        EXPECT_EQ(scene.shown("Canvas/SpinWheelSlot"), win == 4);
        // The win card steps aside while the wheel is open over it (its title would sit on the ribbon).
        EXPECT_EQ(scene.shown("Canvas/WinPanel/Panel"), win != 4);
        if (win == 4) {
            EXPECT_TRUE(scene.shown("Canvas/SpinWheelSlot/SpinWheelPanel"));
            scene.frames(2);
            // The reset happens on opening, not on closing, so closing the wheel early does not
            // let the same four wins open it again.
            EXPECT_EQ(GlobalValues::spinWheelADCounter, 0) << "the wheel takes the four wins when it opens";
            scene.world()
                .findByPath("Canvas/SpinWheelSlot/SpinWheelPanel")
                ->getComponent<SpiningWheel>()
                ->ClosePanel();
            scene.frames(1);
            EXPECT_TRUE(scene.shown("Canvas/WinPanel/Panel")) << "the card comes back when the wheel closes";
        }
        scene.seconds(8.0f);
        // Not pressed after the fourth win, so the level advances three times, from 1 to 4, which
        // is the value checked below.
        if (win < 4) scene.ui()->NextLevel();
    }
    EXPECT_EQ(GlobalValues::SmashLevels(), 4);
}

}  // namespace
}  // namespace pawline::test
