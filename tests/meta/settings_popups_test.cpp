/*
 * Plays the menu headless through taps, key presses and direct calls, and compares what the player
 * would see with the saved settings, the logged addresses and the quit request. The settings test
 * builds a fresh scene for each set of saved values, since they are applied on arrival. The pop-up
 * tests share a fixture whose scene is new for each test, so the list of requested addresses
 * starts empty. The back button tests stack panels and change scenes, where the order of the steps
 * matters.
 */
#include "common/saved_keys.h"
#include "support/menu_scene.h"
#include "meta/back_button.h"
#include "meta/home_manager.h"
#include "meta/pop_up_manager.h"
#include "meta/setting.h"
#include "platform/services/application.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/ui_manager.h"

namespace pawline::test {
namespace {

constexpr const char* musicRow = "Canvas/SettingPanel/Card/MusicRow";
constexpr const char* soundRow = "Canvas/SettingPanel/Card/SoundRow";

std::string state(MenuScene& scene, const std::string& row) {
    return scene.component<UIText>(row + "/State")->text;
}

// The saved numbers stand for off, not on: 0 or a missing key is on, and the 1 and 5 tried here
// are off. For the row saved as 5, the first toggle turns it on and saves 0, and the second turns
// it off and saves 1, so the odd value is gone.
TEST(SettingTest, SavedSwitchesAreAppliedAtArrivalAndEachToggleFlipsAndSavesOne) {
    struct Case {
        int music;  ///< -1: never saved
        int sound;
        const char* musicShown;
        const char* soundShown;
    };
    for (const Case& c : {Case{-1, -1, "ON", "ON"}, Case{1, 0, "OFF", "ON"}, Case{0, 5, "ON", "OFF"}}) {
        SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.sound));
        MenuScene::Options options;
        // A -1 leaves the key out of the presets, which keeps a first launch apart from a saved 0.
        if (c.music >= 0) options.presets.push_back({"Music", c.music});
        if (c.sound >= 0) options.presets.push_back({"Sound", c.sound});
        MenuScene scene(options);
        ASSERT_TRUE(scene.ok());
        AudioManager* audio = AudioManager::instance.get();
        const bool musicOn = std::string(c.musicShown) == "ON";
        const bool soundOn = std::string(c.soundShown) == "ON";
        EXPECT_EQ(state(scene, musicRow), c.musicShown);
        EXPECT_EQ(state(scene, soundRow), c.soundShown);
        EXPECT_EQ(scene.component<UIImage>(std::string(musicRow) + "/Toggle")->sprite,
                  musicOn ? "toggle/on" : "toggle/off");
        // Switching off works through the volume and leaves the source playing; fully on is 0.4
        // for music and 1.0 for the buttons.
        EXPECT_FLOAT_EQ(audio->musicSource->volume(), musicOn ? 0.4f : 0.0f);
        EXPECT_FLOAT_EQ(audio->buttonAudio->volume(), soundOn ? 1.0f : 0.0f);
        EXPECT_TRUE(audio->musicSource->isPlaying()) << "music off plays on silently";

        scene.tap("Canvas/Home/SettingsButton");
        for (int flip = 1; flip <= 2; ++flip) {
            scene.tap(std::string(musicRow) + "/Toggle");
            scene.tap(std::string(soundRow) + "/Toggle");
            // Odd flips invert the starting state and even ones restore it. Starting on, flip 1
            // gives true != true, so off, and flip 2 gives true != false, so on again.
            const bool musicNow = musicOn != (flip % 2 == 1);
            const bool soundNow = soundOn != (flip % 2 == 1);
            EXPECT_EQ(Prefs::getInt(keys::music), musicNow ? 0 : 1);
            EXPECT_EQ(Prefs::getInt(keys::sound), soundNow ? 0 : 1);
            EXPECT_EQ(state(scene, musicRow), musicNow ? "ON" : "OFF");
            EXPECT_EQ(state(scene, soundRow), soundNow ? "ON" : "OFF");
            EXPECT_FLOAT_EQ(audio->musicSource->volume(), musicNow ? 0.4f : 0.0f);
            // soundState runs the opposite way to the saved key: 1 is on here, while the key holds
            // 0 for on.
            EXPECT_EQ(audio->soundState, soundNow ? 1 : 0);
        }
    }
}

class PopUpTest : public ::testing::Test {
protected:
    PopUpTest() : scene(options()) {}
    // Static because it runs while the fixture is still being constructed, to supply the argument
    // for scene.
    static MenuScene::Options options() {
        MenuScene::Options o;
        // Passed on raw, the & and = would break up the query of the rating address; the rate case
        // expects them as %26 and %3D.
        o.app = {{"package", "com.pawline.game&x=1"}};
        return o;
    }
    PopUpManager& popUps() { return *scene.component<PopUpManager>("Canvas/PopUp"); }
    // Returns a copy of the requests made so far in this scene, with the latest at the back.
    std::vector<AddressRequest> addresses() { return scene.world().service<UrlOpener>()->requests(); }
    std::string heading() { return scene.component<UIText>("Canvas/PopUp/Dialog/Card/Header/Title")->text; }
    std::string question() { return scene.component<UIText>("Canvas/PopUp/Dialog/Card/Question")->text; }
    bool dialog() { return scene.shown("Canvas/PopUp/Dialog"); }
    bool logo() { return scene.shown("Canvas/Home/Logo"); }

    MenuScene scene;
};

TEST_F(PopUpTest, EachCornerButtonOpensItsDialogAndYesOpensItsAddress) {
    struct Case {
        const char* button;
        const char* heading;
        const char* question;
        bool mark;
        std::string address;
    };
    const Case cases[] = {
        {"Canvas/Home/RateButton", "RATE US", "DO YOU WANT TO RATE THIS GAME?", false,
         "https://play.google.com/store/apps/details?id=com.pawline.game%26x%3D1"},
        {"Canvas/Home/MoreButton", "MORE GAMES", "DO YOU WANT TO VISIT OUR MORE GAMES?", true,
         popUps().moreGamesLink},
        {"Canvas/Home/PrivacyButton", "PRIVACY POLICY", "DO YOU WANT TO VISIT OUR PRIVACY POLICY?", false,
         popUps().privacyPolicyLink},
    };
    // With an empty link, the address comparison below could pass on an empty request and prove
    // nothing.
    ASSERT_FALSE(popUps().moreGamesLink.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The cases share one scene and the requests pile up, so each case counts from where it
        // started.
        const size_t before = addresses().size();
        scene.tap(c.button);
        EXPECT_TRUE(dialog());
        EXPECT_FALSE(logo());
        EXPECT_EQ(heading(), c.heading);
        EXPECT_EQ(question(), c.question);
        EXPECT_EQ(scene.shown("Canvas/PopUp/Dialog/Card/Yes/Mark"), c.mark);
        scene.tap("Canvas/PopUp/Dialog/Card/Yes");
        EXPECT_FALSE(dialog());
        EXPECT_TRUE(logo());
        ASSERT_EQ(addresses().size(), before + 1) << "one address per yes";
        EXPECT_EQ(addresses().back().address, c.address);
        EXPECT_EQ(addresses().back().outcome, "logged") << "headless runs only log the address";
        EXPECT_EQ(scene.component<Button>("Canvas/PopUp/Dialog/Card/Yes")->listenerCount(), 0u)
            << "after a yes the button carries no action until the dialog opens again";
    }
}

// The first dialog is declined, so its yes action was bound but not used. If opening the second
// dialog merely added an action, a single yes would request two addresses.
TEST_F(PopUpTest, ReopeningRebindsTheAnswersSoTheyNeverStack) {
    scene.tap("Canvas/Home/RateButton");
    scene.tap("Canvas/PopUp/Dialog/Card/No");
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(logo());
    EXPECT_TRUE(addresses().empty());
    scene.tap("Canvas/Home/MoreButton");
    scene.tap("Canvas/PopUp/Dialog/Card/Yes");
    ASSERT_EQ(addresses().size(), 1u) << "yes now sends only MoreYes";
    EXPECT_EQ(addresses()[0].address, popUps().moreGamesLink);
}

TEST_F(PopUpTest, CommandWordsAreExactAndUnknownOnesOnlySound) {
    const int sounds = scene.buttonSounds();
    // The words miss a real command by letter case, by a trailing space, by being unknown and by
    // being empty. Each still makes the button sound, hence the four added to the baseline.
    for (const char* word : {"rate", "Rate ", "Hello", ""}) popUps().onMainButtonClicked(word);
    scene.frames(1);
    EXPECT_EQ(scene.buttonSounds(), sounds + 4);
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(logo());
    EXPECT_TRUE(addresses().empty());
}

TEST_F(PopUpTest, ExitWordsHideTheExitPanel) {
    scene.tap("Canvas/Home/ExitButton");
    ASSERT_TRUE(scene.shown("Canvas/ExitPanel"));
    // Sent as a command word and not as a tap, so the word itself is what gets tested.
    popUps().onMainButtonClicked("ExitNo");
    EXPECT_FALSE(scene.shown("Canvas/ExitPanel"));
    EXPECT_TRUE(logo());
    scene.tap("Canvas/Home/ExitButton");
    popUps().onMainButtonClicked("ExitYes");
    EXPECT_TRUE(scene.world().service<Application>()->quitRequested());
}

TEST(BackButtonTest, EscapeClosesTheTopmostPanelThenAsksToQuit) {
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    scene.tap("Canvas/Home/SettingsButton");
    scene.tap("Canvas/Home/LevelsButton");  // under the settings card: the dim takes the tap
    EXPECT_FALSE(scene.shown("Canvas/LevelPanel")) << "a panel's backdrop keeps taps off the home screen";
    // Opened by a direct call because the settings backdrop blocks the tap, as just checked. The
    // dialog follows in the same way, which leaves three panels open at once.
    scene.world().findObjectOfType<HomeManager>()->ShowLevelSelector();
    scene.component<PopUpManager>("Canvas/PopUp")->onMainButtonClicked("Rate");
    // Listed from the topmost down, not in opening order: settings was opened before the level
    // panel and still closes ahead of it.
    for (const char* panel : {"Canvas/PopUp/Dialog", "Canvas/SettingPanel", "Canvas/LevelPanel"}) {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(scene.shown(panel));
        scene.key("Escape");
        EXPECT_FALSE(scene.shown(panel)) << "the panel drawn on top closes first";
        EXPECT_FALSE(scene.shown("Canvas/ExitPanel"));
    }
    EXPECT_TRUE(scene.shown("Canvas/Home/Logo"));
    scene.key("Escape");
    EXPECT_TRUE(scene.shown("Canvas/ExitPanel")) << "on the bare home screen the back button asks to quit";
    scene.key("Escape");
    EXPECT_FALSE(scene.shown("Canvas/ExitPanel")) << "and again closes the question";
    // Escape on the question counts as a no: the panel goes away and no quit has been requested.
    EXPECT_FALSE(scene.world().service<Application>()->quitRequested());
}

TEST(BackButtonTest, EscapeInALevelGoesHomeThroughTheLoadingScreen) {
    MenuScene scene({.app = {{"ads.auto-close", "true"}, {"ads.interstitial-seconds", "1"}}});
    ASSERT_TRUE(scene.ok());
    scene.tap("Canvas/Home/LevelsButton");
    scene.tap("Canvas/LevelPanel/Card/Tiles/Tile0");
    // A negative result from until counts as failure: the scene did not come up within the given
    // seconds.
    ASSERT_GE(scene.until("Level", 0.5), 0.0);
    scene.seconds(0.5);
    scene.key("Escape");
    EXPECT_GE(scene.until("Loading", 0.2), 0.0);
    EXPECT_EQ(UIManager::sceneIndex, 0);
    scene.key("Escape");
    EXPECT_EQ(scene.world().sceneName(), "Loading") << "the loading screen ignores the back button";
    EXPECT_GE(scene.until("Home", 30.0), 0.0);
    // The run has gone through Home, Level, Loading and Home again. A second button left over from
    // a scene change could answer one key press twice.
    EXPECT_EQ(scene.world().findObjectsOfType<BackButton>().size(), 1u) << "one back button for the run";
}

}  // namespace
}  // namespace pawline::test
