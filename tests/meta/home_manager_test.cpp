/*
 * Plays the home menu as a player would: each test opens a menu scene, often with preset saved
 * values, taps buttons by their path, steps frames and then checks what is shown, what was saved
 * and which scene is current. Starting a level or an unlocked mode writes the mode flags at once
 * but changes the scene about a second later, so the tests check the two separately. Saved values
 * and static counters live outside the scene, so they are set before it is built or read after a
 * tap.
 */
#include "meta/home_manager.h"

#include "common/global_values.h"
#include "common/saved_keys.h"
#include "support/menu_scene.h"
#include "meta/load_new.h"
#include "platform/ui/ui_text.h"
#include "rescue/ui_manager.h"

namespace pawline::test {
namespace {

constexpr const char* home = "Canvas/Home";

// Both mode flags start at 1 so that the test can see Play clear them; a leftover flag would open
// the level in the wrong mode.
TEST(HomeManagerTest, PlayTwiceWithinTheSecondStartsOneLoadOfTheClassicLevel) {
    MenuScene scene({.presets = {{"UnlockLevel", 3}, {"LoveMode", 1}, {"ChallangeMode", 1}},
                     .app = {{"ads.auto-close", "true"}, {"ads.interstitial-seconds", "1"}}});
    ASSERT_TRUE(scene.ok());
    scene.tap("Canvas/Home/PlayButton");
    scene.frames(10);
    scene.tap("Canvas/Home/PlayButton");
    EXPECT_FALSE(scene.component<Button>("Canvas/Home/PlayButton")->interactable)
        << "the first tap stops the button from taking more";
    EXPECT_EQ(scene.component<Button>("Canvas/Home/PlayButton")->clicks, 1);
    EXPECT_EQ(UIManager::sceneIndex, 1);
    EXPECT_EQ(Prefs::getInt(keys::currentLevel), 3) << "Play plays the furthest classic level open";
    EXPECT_EQ(Prefs::getInt(keys::loveMode), 0);
    EXPECT_EQ(Prefs::getInt(keys::challangeMode), 0);
    // One second after the tap the loading screen comes; it opens the level 8 s later (online).
    const double toLoading = scene.until("Loading", 2.0);
    ASSERT_GE(toLoading, 0.0);
    // Twelve frames at 60 per second have passed since the first tap, so 0.8 s of the one-second
    // delay remain. A delay restarted by the second tap would end later and miss this range.
    EXPECT_NEAR(toLoading, 1.0 - 12.0 / 60.0, 0.05);
    // A second load would build the loading screen again; the one built first must see the level in.
    const uint64_t loading = scene.world().findObjectOfType<LoadNew>()->gameObject().order();
    // The limit of 720 frames, twelve seconds, leaves room beyond the eight-second wait and still
    // ends the test if the level never opens.
    for (int i = 0; i < 12 * 60 && scene.world().sceneName() == "Loading"; ++i) {
        scene.frames(1);
        // The frame just run may have left the loading screen, and then there is no loader to look
        // up.
        if (scene.world().sceneName() == "Loading") {
            ASSERT_EQ(scene.world().findObjectOfType<LoadNew>()->gameObject().order(), loading);
        }
    }
    EXPECT_EQ(scene.world().sceneName(), "Level");
}

TEST(HomeManagerTest, LockedModesOfferTheUnlockAndOpenModesStart) {
    struct Case {
        const char* button;
        const char* unlockKey;
        const char* mode;
        int loveFlag;
        int challangeFlag;
    };
    // Each mode must set its own flag and leave the other at zero, so the expected flags are
    // mirrored between the two rows.
    for (const Case& c : {Case{"LoveButton", "loveButton", "love", 1, 0},
                          Case{"ChallangeButton", "challangeButton", "challange", 0, 1}}) {
        SCOPED_TRACE(c.button);
        const std::string button = std::string(home) + "/" + c.button;
        {
            MenuScene locked;
            ASSERT_TRUE(locked.ok());
            EXPECT_TRUE(locked.shown(button + "/Lock")) << "first run: the mode shows its lock";
            locked.tap(button);
            EXPECT_TRUE(locked.shown("Canvas/ModeAdPanel"));
            EXPECT_FALSE(locked.shown("Canvas/Home/Logo"));
            EXPECT_EQ(locked.world().findObjectOfType<HomeManager>()->mode, c.mode);
            // Longer than the one-second start delay, so a mode that had wrongly started would
            // have left Home by now.
            locked.seconds(1.5);
            EXPECT_EQ(locked.world().sceneName(), "Home") << "a locked mode does not start";
            locked.tap("Canvas/ModeAdPanel/Card/Close");
            EXPECT_FALSE(locked.shown("Canvas/ModeAdPanel"));
            EXPECT_TRUE(locked.shown("Canvas/Home/Logo"));
        }
        // Opened only after the locked scene has gone out of scope. The unlock key is preset to 1,
        // and level 5 is a value that would reveal any change to the classic counter.
        MenuScene open({.presets = {{c.unlockKey, 1}, {"CurrentLevel", 5}}});
        ASSERT_TRUE(open.ok());
        EXPECT_FALSE(open.shown(button + "/Lock"));
        open.tap(button);
        EXPECT_FALSE(open.shown("Canvas/ModeAdPanel"));
        EXPECT_EQ(Prefs::getInt(keys::loveMode), c.loveFlag);
        EXPECT_EQ(Prefs::getInt(keys::challangeMode), c.challangeFlag);
        EXPECT_EQ(Prefs::getInt(keys::currentLevel), 5) << "a mode keeps the classic counter as it is";
        EXPECT_EQ(UIManager::sceneIndex, 1);
        EXPECT_GE(open.until("Loading", 1.5), 0.0);
    }
}

TEST(HomeManagerTest, UnlockJobWithoutAnOpenOfferChangesNothing) {
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    auto* manager = scene.world().findObjectOfType<HomeManager>();
    // Called without tapping a locked mode first, so no offer is open and neither unlock key may
    // change.
    manager->UnlockMode();
    scene.frames(3);
    EXPECT_EQ(Prefs::getInt(keys::loveButton), 0);
    EXPECT_EQ(Prefs::getInt(keys::challangeButton), 0);
    EXPECT_TRUE(scene.shown("Canvas/Home/LoveButton/Lock"));
}

TEST(HomeManagerTest, UnlockJobUnlocksTheOfferedModeAndClosesTheOffer) {
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    scene.tap("Canvas/Home/ChallangeButton");
    ASSERT_TRUE(scene.shown("Canvas/ModeAdPanel"));
    // What the rewarded advertisement's success action does: the job runs in the queue's next frame.
    scene.world().findObjectOfType<HomeManager>()->UnlockMode();
    scene.frames(2);
    EXPECT_EQ(Prefs::getInt(keys::challangeButton), 1);
    EXPECT_EQ(Prefs::getInt(keys::loveButton), 0);
    EXPECT_FALSE(scene.shown("Canvas/Home/ChallangeButton/Lock"));
    EXPECT_TRUE(scene.shown("Canvas/Home/LoveButton/Lock"));
    EXPECT_FALSE(scene.shown("Canvas/ModeAdPanel"));
    EXPECT_TRUE(scene.shown("Canvas/Home/Logo"));
    EXPECT_EQ(scene.world().sceneName(), "Home") << "unlocking does not start the mode";
    // The same button that opened the offer must now start the mode, which shows that the unlock
    // took effect in the running scene without reopening it.
    scene.tap("Canvas/Home/ChallangeButton");
    EXPECT_EQ(Prefs::getInt(keys::challangeMode), 1);
    EXPECT_GE(scene.until("Loading", 1.5), 0.0);
}

TEST(HomeManagerTest, PanelsOpenOverTheLogoAndCloseBackToIt) {
    struct Case {
        const char* openButton;
        const char* panel;
        const char* closeButton;
    };
    // One scene serves all five panels, so each close has to bring the menu back to a state from
    // which the next button works.
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    for (const Case& c :
         {Case{"Canvas/Home/LevelsButton", "Canvas/LevelPanel", "Canvas/LevelPanel/Card/Close"},
          Case{"Canvas/Home/ViduReRivarButton", "Canvas/ViduReRivarLevelPanel",
               "Canvas/ViduReRivarLevelPanel/Card/Close"},
          Case{"Canvas/Home/SettingsButton", "Canvas/SettingPanel", "Canvas/SettingPanel/Card/Close"},
          Case{"Canvas/Home/SpinButton", "Canvas/SpinWheelADPanel", "Canvas/SpinWheelADPanel/Card/Close"},
          Case{"Canvas/Home/ExitButton", "Canvas/ExitPanel", "Canvas/ExitPanel/Card/No"}}) {
        SCOPED_TRACE(c.panel);
        // Counted before the tap, so that a rise can only come from this round; the exact number
        // of sounds is left open.
        const int sounds = scene.buttonSounds();
        scene.tap(c.openButton);
        EXPECT_TRUE(scene.shown(c.panel));
        EXPECT_GT(scene.buttonSounds(), sounds);
        scene.tap(c.closeButton);
        EXPECT_FALSE(scene.shown(c.panel));
        EXPECT_TRUE(scene.shown("Canvas/Home/Logo"));
    }
    EXPECT_EQ(scene.world().sceneName(), "Home");
}

TEST(HomeManagerTest, CoinCounterFollowsTheSavedBalance) {
    MenuScene scene({.presets = {{"coins", 120}}});
    ASSERT_TRUE(scene.ok());
    auto* label = scene.component<UIText>("Canvas/Home/CoinCounter/Coins");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "120");
    // The saved value is changed behind the menu's back, with no call to it. The label has to pick
    // up the new balance by itself within one frame.
    Prefs::setInt(keys::coins, 7);
    scene.frames(1);
    EXPECT_EQ(label->text, "7");
}

TEST(HomeManagerTest, WheelOpensOnArrivalAfterFourWins) {
    for (const auto& [counter, opens] : {std::pair{3, false}, std::pair{4, true}}) {
        SCOPED_TRACE(counter);
        // Set before the scene is built, because the wheel is decided on arrival: a count of 3
        // keeps it closed and 4 opens it.
        GlobalValues::spinWheelADCounter = counter;
        MenuScene scene;
        ASSERT_TRUE(scene.ok());
        EXPECT_EQ(scene.shown("Canvas/SpinWheelSlot"), opens);
        // The counter is static and outlives the scene, so it is cleared to keep the wheel from
        // opening in later tests.
        GlobalValues::spinWheelADCounter = 0;
    }
}

TEST(HomeManagerTest, HomeMusicPlaysOnArrival) {
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    AudioManager* audio = AudioManager::instance.get();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->musicSource->clipName(), "Music/home");
    EXPECT_TRUE(audio->musicSource->isPlaying());
    // A silenced source still counts as playing, so the volume is checked as well.
    EXPECT_FLOAT_EQ(audio->musicSource->volume(), 0.4f);
    // The other tunes are only named at home: none is synthesized until a level takes it.
    for (const auto& tune : audio->bgs) EXPECT_FALSE(tune->made()) << tune.path;
    EXPECT_FALSE(audio->childrenChristmas->made());
}

}  // namespace
}  // namespace pawline::test
