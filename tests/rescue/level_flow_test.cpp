// The level scene's flow: loading the level of the saved counter, the HUD (ink bar, clocks, labels), the
// result screens (stars, the reward, the counters) and the mended faults, in this process and through
// the runner.

#include <tuple>

#include "common/audio_manager.h"
#include "drawing/adjustment.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/level.h"
#include "rescue_test_support.h"

namespace pawline::test {
namespace {

std::string textOf(LevelScene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    UIText* t = o ? o->getComponent<UIText>() : nullptr;
    return t ? t->text : "<none>";
}

float inkFill(LevelScene& scene) {
    return scene.find("Canvas/HUD/InkBar/Fill")->getComponent<UIImage>()->fillAmount;
}

TEST(LevelOpening, LevelOneWaitsForTheStrokeWithAFullInkBar) {
    const fs::path dir = scratchDir("opening");
    LevelRun run;
    run.presets = {{"CurrentLevel", 0}};
    run.seconds = 3.0;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(stateOf(r), 0);
    EXPECT_EQ(r.dump["objects"].size() > 0, true);
    const json& level = r.component("Level1(Clone)", "Level");
    ASSERT_TRUE(level["dogList"].is_array());
    ASSERT_FALSE(level["dogList"].empty());
    for (const auto& holder : level["dogList"]) {
        EXPECT_FALSE(r.component(holder.get<std::string>(), "DogParrent").empty()) << holder;
    }
    EXPECT_EQ(r.component("Canvas/HUD/LevelText", "UIText")["text"], "LEVEL 1");
    EXPECT_EQ(r.component("Canvas/HUD/InkBar/Fill", "UIImage")["fillAmount"], 1.0);
    EXPECT_FALSE(activeInScene(r, "Canvas/HUD/Clock"));
    EXPECT_EQ(r.dump["statics"]["HandScript.Hand"], "Level1(Clone)/Tutorial/Hand");
    EXPECT_EQ(messages(r, "error"), std::vector<std::string>{});
    fs::remove_all(dir);
}

// The saved counter picks the level; one past the set starts it again, and a counter far beyond it (an
// old or damaged store) or below zero still loads a level of the set.
TEST(LevelOpening, TheSavedCounterChoosesTheLevel) {
    struct Case {
        std::map<std::string, int> presets;
        int index;  // the level index played
        bool canShowAd;
    };
    // The wrap follows the set's size in the scene (maxLevel), which grows as levels are added.
    const int m = levelSceneController("GameController")["maxLevel"].get<int>();
    ASSERT_GE(m, 10);
    const Case cases[] = {
        {{{"CurrentLevel", 0}}, 0, false},
        {{{"CurrentLevel", 1}}, 1, false},
        {{{"CurrentLevel", 2}}, 2, true},
        {{{"CurrentLevel", 9}}, 9, true},
        {{{"CurrentLevel", m - 1}}, m - 1, true},
        {{{"CurrentLevel", m}}, 0, false},
        {{{"CurrentLevel", 2 * m - 1}}, m - 1, true},
        {{{"CurrentLevel", 2 * m}}, 0, false},
        {{{"CurrentLevel", 5 * m + 7}}, 7, true},
        {{{"CurrentLevel", -4}}, 0, false},
        {{{"ChallangeMode", 1}, {"ChallangeLevel", 3}, {"CurrentLevel", 6}}, 3, true},
        {{{"LoveMode", 1}, {"LoveLevel", 1}, {"ChallangeMode", 1}, {"CurrentLevel", 6}}, 1, false},
    };
    for (const Case& c : cases) {
        std::string label;
        for (auto& [k, v] : c.presets) label += k + "=" + std::to_string(v) + " ";
        SCOPED_TRACE(label);
        LevelScene scene(c.presets, false);
        ASSERT_TRUE(scene.ok());
        EXPECT_EQ(scene.controller().levelIndex, c.index);
        ASSERT_TRUE(scene.controller().currentLevel);
        EXPECT_EQ(scene.controller().currentLevel->gameObject().name(),
                  "Level" + std::to_string(c.index + 1) + "(Clone)");
        // The label names the set: Love wins over Challange, as the level chosen does.
        const std::string set = c.presets.count("LoveMode")        ? "LOVE "
                                : c.presets.count("ChallangeMode") ? "CHALLANGE "
                                                                   : "LEVEL ";
        EXPECT_EQ(textOf(scene, "Canvas/HUD/LevelText"), set + std::to_string(c.index + 1));
        EXPECT_EQ(Prefs::getInt("CanShowAd"), c.canShowAd ? 1 : 0);
        EXPECT_EQ(scene.ui().coins, c.index / 10 * 10 + 20);
        EXPECT_EQ(UIManager::gameEnded, false);
        for (const auto& e : scene.world().log().entries())
            EXPECT_NE(e.level, Log::Level::error) << e.message;
    }
}

/// The Love maps shipped, counted from 1 up to the first number without one.
int loveMaps() {
    int n = 0;
    while (fs::exists(fs::path(PAWLINE_ASSETS_DIR) / "LoveMode" / ("Level" + std::to_string(n + 1) + ".tmj")))
        ++n;
    return n;
}

// The Love set has a length of its own (maxLoveLevel in the scene), shorter than the classic set's: its
// counter wraps there, and never reaches for a Love map past the set's last.
TEST(LevelOpening, TheLoveCounterWrapsAtTheLoveSetsOwnLength) {
    const int n = levelSceneController("GameController")["maxLoveLevel"].get<int>();
    EXPECT_EQ(n, loveMaps()) << "the scene's Love length is the number of Love maps";
    ASSERT_LT(n, levelSceneController("GameController")["maxLevel"].get<int>());
    ASSERT_LE(n, static_cast<int>(levelSceneController("UIManager")["timelvl"].size()));
    ASSERT_LE(n, static_cast<int>(levelSceneController("GameController")["maxInk"].size()));
    const std::pair<int, int> cases[] = {
        // the saved LoveLevel, the level index played
        {0, 0}, {1, 1}, {n - 1, n - 1}, {n, 0}, {n + 3, 3}, {2 * n - 1, n - 1}, {7 * n + 2, 2}, {-3, 0}};
    for (auto [saved, index] : cases) {
        SCOPED_TRACE("LoveLevel=" + std::to_string(saved));
        LevelScene scene({{"LoveMode", 1}, {"LoveLevel", saved}}, false);
        ASSERT_TRUE(scene.ok());
        EXPECT_EQ(scene.controller().levelIndex, index);
        ASSERT_TRUE(scene.controller().currentLevel);
        EXPECT_EQ(scene.controller().currentLevel->gameObject().name(),
                  "Level" + std::to_string(index + 1) + "(Clone)");
        EXPECT_EQ(textOf(scene, "Canvas/HUD/LevelText"), "LOVE " + std::to_string(index + 1));
        for (const auto& e : scene.world().log().entries()) {
            EXPECT_NE(e.level, Log::Level::error) << e.message;
            EXPECT_EQ(e.message.find("no level"), std::string::npos)
                << "a wrap, not a missing map: " << e.message;
        }
    }
}

TEST(LevelOpening, ItsPhysicsTuningGoesWithTheScene) {
    // The rescue scene tunes the shared materials (the line 0.7 against its file's 0.6, the green
    // obstacles 0.6 against 0.5); a Vidu Re Rivar level played next must find the files' values.
    LevelScene scene({}, false);
    ASSERT_TRUE(scene.ok());
    ASSERT_TRUE(Adjustment::instance);
    const std::shared_ptr<PhysicsMaterial2D> line = Adjustment::instance->linePhysicsMaterial.asset;
    const std::shared_ptr<PhysicsMaterial2D> green = Adjustment::instance->greenObstaclePhysicsMaterial.asset;
    ASSERT_TRUE(line && green);
    EXPECT_FLOAT_EQ(line->friction(), 0.7f);
    EXPECT_FLOAT_EQ(green->friction(), 0.6f);
    scene.world().loadScene("ViduReRivar");
    scene.frames(2);
    ASSERT_EQ(scene.world().sceneName(), "ViduReRivar");
    EXPECT_FLOAT_EQ(line->friction(), 0.6f);
    EXPECT_FLOAT_EQ(green->friction(), 0.5f);
    EXPECT_FLOAT_EQ(green->bounciness(), 0.0f);
}

TEST(LevelHud, WaitingBarPercentagesAndClockNumbers) {
    const std::pair<float, const char*> bars[] = {{0.0f, "0%"},    {0.5f, "50%"},   {1.0f, "100%"},
                                                  {0.125f, "12%"}, {0.375f, "38%"}, {0.004f, "0%"}};
    for (auto [fill, shown] : bars) EXPECT_EQ(UIManager::percentageText(fill), shown) << fill;
    const std::pair<float, const char*> clocks[] = {{10.0f, "10"}, {9.99f, "10"}, {9.0f, "9"},
                                                    {3.2f, "4"},   {0.0f, "0"},   {-0.5f, "0"}};
    for (auto [seconds, shown] : clocks) EXPECT_EQ(UIManager::clockNumberText(seconds), shown) << seconds;
}

/// Fixture level 10: a dog alone on the ground, no bees; the scene gives level 10 an ink budget of 45.
class LevelFlow : public ::testing::Test {
protected:
    void press(Vec2 p) {
        down = true;
        inputOf(scene->world())->injectPointer(true, toScreen(p));
        scene->frames(1);
    }
    void moveTo(Vec2 p) {
        inputOf(scene->world())->injectPointer(down, toScreen(p));
        scene->frames(1);
    }
    void release(Vec2 p) {
        down = false;
        inputOf(scene->world())->injectPointer(false, toScreen(p));
        scene->frames(1);
    }
    void drag(Vec2 a, Vec2 b) {
        const int steps = std::max(1, static_cast<int>(std::ceil(distance(a, b) / 0.05f)));
        for (int i = 1; i <= steps; ++i)
            moveTo(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    Vec2 toScreen(Vec2 p) {
        const Vec3 s = Camera::main(scene->world())->worldToScreen(Vec3{p.x, p.y, 0.0f});
        return {s.x, s.y};
    }
    /// A short stroke in the corner; the lift starts the countdown.
    void farStroke() {
        press({-5.0f, 3.0f});
        drag({-5.0f, 3.0f}, {-4.2f, 3.0f});
        release({-4.2f, 3.0f});
    }
    void open(std::map<std::string, int> presets = {{"CurrentLevel", 9}}) {
        scene.reset();  // the old run lets go of the saved progress before the new one opens it
        scene = std::make_unique<LevelScene>(std::move(presets));
        ASSERT_TRUE(scene->ok());
    }
    /// Plays the fixture to its win and waits for the panel's buttons.
    void winAndWaitForButtons() {
        farStroke();
        scene->seconds(scene->ui().timer + 0.1);
        ASSERT_EQ(scene->controller().currentState, GameController::STATE::FINISH);
        scene->seconds(8.2);
        ASSERT_TRUE(scene->active("Canvas/WinPanel/Panel/Next"));
    }
    /// Presses a panel button as the event system does: it becomes the selected control, then its call runs.
    void pressButton(const std::string& path) {
        GameObject* button = scene->find(path);
        ASSERT_NE(button, nullptr) << path;
        if (auto* events = EventSystem::current(scene->world())) events->setSelectedGameObject(button);
        Button* b = button->getComponent<Button>();
        ASSERT_NE(b, nullptr);
        if (b->interactable) {
            std::string error;
            for (const std::string& call : b->onClickCalls) {
                ASSERT_TRUE(uiActionsOf(scene->world())
                                .run(scene->world(), *scene->find("GameManager"), call, "", error))
                    << error;
            }
        }
        scene->frames(1);
    }

    std::unique_ptr<LevelScene> scene;
    bool down = false;
};

TEST_F(LevelFlow, TheInkBarFollowsTheStrokeAndEmptyInkEndsIt) {
    open();
    EXPECT_FLOAT_EQ(scene->ui().inkLimit, 45.0f);
    press({-4.5f, 2.0f});
    drag({-4.5f, 2.0f}, {-4.5f + 1.2f, 2.0f});
    const float used = scene->ui().posCounter;
    EXPECT_GT(used, 5.0f);
    EXPECT_NEAR(inkFill(*scene), (45.0f - used) / 45.0f, 1e-4f);
    EXPECT_FALSE(scene->ui().isEnded);
    // On to the end of the ink: the stroke ends while the finger is still down.
    drag({-3.3f, 2.0f}, {4.5f, 2.0f});
    EXPECT_FLOAT_EQ(inkFill(*scene), 0.0f);
    EXPECT_TRUE(scene->ui().isEnded);
    EXPECT_FALSE(scene->active("DrawingManager")) << "the pen is put away";
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::DRAWING) << "play waits for the lift";
    const float fillAtEnd = inkFill(*scene);
    release({4.5f, 2.0f});
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::PLAYING);
    EXPECT_TRUE(scene->active("Canvas/HUD/Clock"));
    EXPECT_FLOAT_EQ(inkFill(*scene), fillAtEnd) << "the bar keeps its value once the finger is up";
}

TEST_F(LevelFlow, TheCountdownShowsWholeSecondsAndDecidesOnce) {
    open();
    farStroke();
    const float length = scene->ui().timelvl[9];
    EXPECT_EQ(textOf(*scene, "Canvas/HUD/Clock/ClockText"), std::to_string(static_cast<int>(length)));
    scene->seconds(1.05);
    EXPECT_EQ(textOf(*scene, "Canvas/HUD/Clock/ClockText"), std::to_string(static_cast<int>(length) - 1));
    scene->seconds(length);
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::FINISH);
    EXPECT_FALSE(scene->active("Canvas/HUD/Clock"));
    EXPECT_TRUE(scene->active("Canvas/Complete"));
    EXPECT_TRUE(UIManager::gameEnded);
    scene->seconds(1.0);
    EXPECT_TRUE(scene->active("Canvas/WinPanel"));
    int winSounds = 0;
    for (const auto& e : scene->world().system<AudioSystem>()->events())
        winSounds += e.path == "AudioManager/Win" && e.action == SoundAction::play;
    EXPECT_EQ(winSounds, 1);
}

TEST_F(LevelFlow, OnlyALiftAfterAnAcceptedPointStartsPlay) {
    open();
    // A tap drops a dot: no point of a stroke was accepted, so the lift releases nothing.
    press({-4.0f, 2.0f});
    release({-4.0f, 2.0f});
    scene->frames(2);
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::DRAWING);
    EXPECT_FALSE(scene->controller().activeDog);
    EXPECT_FALSE(scene->ui().startClock);
    farStroke();
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::PLAYING);
    GameObject* dog = scene->find("Level10(Clone)/Actors/Dog/Dog0");
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->getComponent<Rigidbody2D>()->isDynamic()) << "the dog falls from now on";
    // Later lifts change nothing.
    const float left = scene->ui().timer;
    press({3.0f, 3.0f});
    release({3.0f, 3.0f});
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::PLAYING);
    EXPECT_LT(scene->ui().timer, left) << "the countdown runs on, not started again";
}

// The stars from the ink used, with inkLimit 90: below a third three, below a half two, else one.
TEST_F(LevelFlow, StarsFromTheInkUsed) {
    const std::pair<float, int> cases[] = {{0.0f, 3},  {29.0f, 3}, {30.0f, 2},
                                           {44.0f, 2}, {45.0f, 1}, {90.0f, 1}};
    for (auto [used, stars] : cases) {
        SCOPED_TRACE(used);
        open();
        scene->ui().inkLimit = 90.0f;
        scene->ui().posCounter = used;
        scene->ui().ShowGameWinIE();
        scene->seconds(1.05);
        EXPECT_EQ(scene->ui().starToGive, stars);
        EXPECT_EQ(scene->world().log().entries().back().message, std::to_string(stars) + " Star");
        // The reveal: 0.6 s, then one star every 0.3 s; children 0 to 2 are the empty stars.
        GameObject* row = scene->find("Canvas/WinPanel/Panel/Stars");
        scene->seconds(0.6 + 0.3 * stars - 0.1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row->child(3 + i)->activeSelf(), i < stars - 1) << "star " << i;
        scene->seconds(0.2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row->child(3 + i)->activeSelf(), i < stars) << "star " << i;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(row->child(i)->activeSelf());
    }
}

// The whole reward is saved at the click, so leaving before the count-up ends loses nothing; the label
// still counts up one coin per physics step.
TEST_F(LevelFlow, CoinsAreSavedInFullWhenCollected) {
    open({{"CurrentLevel", 9}, {"coins", 100}});
    winAndWaitForButtons();
    EXPECT_EQ(textOf(*scene, "Canvas/WinPanel/Panel/RewardRow/Reward"), "20");
    EXPECT_EQ(textOf(*scene, "Canvas/WinPanel/Panel/Bonus/Reward3x"), "60");
    scene->ui().coins = 400;  // more than the steps before the scene changes
    pressButton("Canvas/WinPanel/Panel/Next");
    EXPECT_EQ(Prefs::getInt("coins"), 500);
    const int shown = std::stoi(textOf(*scene, "Canvas/HUD/Coins/TotalEarning"));
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 110) << "the label counts up step by step";
    EXPECT_EQ(Prefs::getInt("CurrentLevel"), 10);
    EXPECT_EQ(Prefs::getInt("UnlockLevel"), 10) << "open up to the level after the one won";
    EXPECT_FALSE(scene->find("Canvas/WinPanel/Panel/Next")->getComponent<Button>()->interactable);
    pressButton("Canvas/WinPanel/Panel/Next");
    EXPECT_EQ(Prefs::getInt("coins"), 500) << "a second press does nothing";
    scene->seconds(1.0);
    EXPECT_NEAR(std::stoi(textOf(*scene, "Canvas/HUD/Coins/TotalEarning")), 100 + 50, 3) << "one coin a step";
    scene->seconds(2.2);
    EXPECT_EQ(scene->world().sceneName(), "Loading") << "three seconds after the button";
    EXPECT_EQ(UIManager::sceneIndex, 1);
    EXPECT_EQ(Prefs::getInt("coins"), 500);
}

TEST_F(LevelFlow, ReplayKeepsTheCountersAndHomeLeavesAtOnce) {
    open({{"CurrentLevel", 9}, {"coins", 5}});
    winAndWaitForButtons();
    pressButton("Canvas/WinPanel/Panel/Replay");
    scene->seconds(1.1);
    EXPECT_EQ(scene->world().sceneName(), "Loading");
    EXPECT_EQ(UIManager::sceneIndex, 1);
    EXPECT_EQ(Prefs::getInt("CurrentLevel"), 9);
    EXPECT_EQ(Prefs::getInt("coins"), 5);

    open({{"CurrentLevel", 9}});
    winAndWaitForButtons();
    pressButton("Canvas/WinPanel/Panel/Home");
    EXPECT_EQ(scene->world().sceneName(), "Loading");
    EXPECT_EQ(UIManager::sceneIndex, 0);
    EXPECT_EQ(Prefs::getInt("CurrentLevel"), 9);
}

TEST_F(LevelFlow, TheSkipPanelOpensAndCloses) {
    open();
    pressButton("Canvas/HUD/Skip");
    EXPECT_TRUE(scene->active("Canvas/SkipPanel"));
    pressButton("Canvas/SkipPanel/Panel/Close");
    EXPECT_FALSE(scene->active("Canvas/SkipPanel"));
}

// Without a finished stroke before the Challange drawing clock runs out, the level is lost: idling out the
// clock does not pay.
TEST_F(LevelFlow, AChallangeClockThatRunsOutLoses) {
    open({{"ChallangeMode", 1}, {"ChallangeLevel", 9}});
    scene->seconds(5.0);
    EXPECT_TRUE(scene->active("Canvas/HUD/Clock2"));
    EXPECT_EQ(textOf(*scene, "Canvas/HUD/Clock2/ClockText2"), "35");
    scene->seconds(35.5);
    EXPECT_EQ(scene->controller().currentState, GameController::STATE::GAMEOVER);
    EXPECT_FALSE(scene->active("Canvas/HUD/Clock2"));
    EXPECT_TRUE(scene->active("Canvas/Fail"));
    EXPECT_TRUE(scene->ui().isEnded);
    scene->seconds(10.0);
    EXPECT_FALSE(scene->active("Canvas/WinPanel"));
    EXPECT_TRUE(scene->active("Canvas/FailPanel/Panel/Replay"));
    EXPECT_EQ(Prefs::getInt("ChallangeLevel"), 9);
}

TEST_F(LevelFlow, AChallangeStrokeInTimeStopsTheDrawingClock) {
    open({{"ChallangeMode", 1}, {"ChallangeLevel", 9}});
    scene->seconds(2.0);
    farStroke();
    const float left = scene->ui().timer2;
    scene->seconds(2.0);
    EXPECT_FLOAT_EQ(scene->ui().timer2, left);
    EXPECT_FALSE(scene->active("Canvas/HUD/Clock2"));
    EXPECT_TRUE(scene->active("Canvas/HUD/Clock"));
}

// The level's tune starts with the countdown at 0.5, and only while the player's music switch is on.
TEST_F(LevelFlow, TheMusicFollowsThePlayersSwitch) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "music on" : "music off");
        open();
        AudioManager& audio = *AudioManager::instance;
        if (!on) audio.TurnMusicOff();
        farStroke();
        scene->frames(2);
        AudioSource& music = *audio.musicSource;
        EXPECT_EQ(music.isPlaying(), on);
        if (on) {
            EXPECT_FLOAT_EQ(music.volume(), 0.5f);
        }
        EXPECT_TRUE(scene->ui().startClock) << "the countdown runs either way";
    }
}

// The skins the player chose in the store; a stored number outside the skins there are shows the first
// skin and is left as it is.
TEST(LevelSkins, DogsBeesAndHivesShowTheChosenSkin) {
    struct Case {
        int dog, bee, hive;
        int dogShown, beeShown, hiveShown;
    };
    const Case cases[] = {{2, 3, 1, 2, 3, 1}, {0, 0, 4, 0, 0, 4}, {9, -1, 7, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dog) + "/" + std::to_string(c.bee) + "/" + std::to_string(c.hive));
        // Fixture level 1: a hive beside one dog.
        LevelScene scene(
            {{"CurrentLevel", 0}, {"currentDog", c.dog}, {"currentBee", c.bee}, {"currentHive", c.hive}});
        ASSERT_TRUE(scene.ok());
        GameObject* holder = scene.find("Level1(Clone)/Actors/Dog");
        GameObject* hive = scene.find("Level1(Clone)/Actors/Hive");
        ASSERT_TRUE(holder && hive);
        for (size_t i = 0; i < holder->children().size(); ++i)
            EXPECT_EQ(holder->child(i)->activeSelf(), static_cast<int>(i) == c.dogShown) << "dog skin " << i;
        for (size_t i = 0; i < hive->children().size(); ++i)
            EXPECT_EQ(hive->child(i)->activeSelf(), static_cast<int>(i) == c.hiveShown) << "hive skin " << i;
        EXPECT_EQ(selectedDogOf(*holder, scene.world().log()),
                  holder->child(static_cast<size_t>(c.dogShown)));
        // Play starts: the dog in play falls, and the hive's first bee shows the chosen bee.
        scene.controller().activeDog = true;
        scene.controller().ActiveDog();
        EXPECT_TRUE(holder->child(static_cast<size_t>(c.dogShown))->getComponent<Rigidbody2D>()->isDynamic());
        scene.seconds(1.5);
        std::vector<GameObject*> bees;
        for (auto& o : scene.world().objects()) {
            if (!o->destroyed() && o->name() == "Bee(Clone)") bees.push_back(o.get());
        }
        ASSERT_FALSE(bees.empty());
        for (size_t i = 0; i < bees[0]->children().size(); ++i)
            EXPECT_EQ(bees[0]->child(i)->activeSelf(), static_cast<int>(i) == c.beeShown) << "bee skin " << i;
        EXPECT_EQ(Prefs::getInt("currentDog"), c.dog) << "nothing written back";
        EXPECT_EQ(Prefs::getInt("currentBee"), c.bee);
        EXPECT_EQ(Prefs::getInt("currentHive"), c.hive);
        // A damaged choice is reported, once, though every bee looks it up every physics step.
        for (const auto& [key, stored, shown] :
             {std::tuple{"currentDog", c.dog, c.dogShown}, std::tuple{"currentBee", c.bee, c.beeShown},
              std::tuple{"currentHive", c.hive, c.hiveShown}}) {
            const std::string line = std::string("Saved '") + key + "' is " + std::to_string(stored);
            long reports = 0;
            for (const auto& entry : scene.world().log().entries())
                reports += entry.message.rfind(line, 0) == 0 ? 1 : 0;
            EXPECT_EQ(reports, stored == shown ? 0 : 1) << line;
        }
    }
}

TEST(LevelSkins, BothDogsOfALevelFallTogether) {
    LevelScene scene({{"CurrentLevel", 6}, {"currentDog", 3}});  // fixture level 7: two dogs
    ASSERT_TRUE(scene.ok());
    ASSERT_EQ(scene.controller().currentLevel->dogList.size(), 2u);
    scene.controller().activeDog = true;
    scene.controller().ActiveDog();
    for (auto& holder : scene.controller().currentLevel->dogList) {
        EXPECT_TRUE(holder->child(3)->getComponent<Rigidbody2D>()->isDynamic());
        EXPECT_FALSE(holder->child(0)->getComponent<Rigidbody2D>()->isDynamic());
    }
}

}  // namespace
}  // namespace pawline::test
