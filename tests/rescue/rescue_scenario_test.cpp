// Rescue level scenarios on small fixture maps (tests/rescue/assets): stings, hazards, the Love meeting,
// glass and the spider, each read from the runner's state dump.

#include "rescue_test_support.h"

namespace pawline::test {
namespace {

// Plays small fixture levels in headless runs of the real game and checks rules of winning and
// losing in the state dump of the last frame. Most tests go through play(), which draws a harmless
// stroke to start the level and stops the run a chosen time after the finger lifts. A dump shows
// one moment only, so a test that follows a change over time starts a new run for each moment. The
// spider and notch tests build their own LevelRun, because they need another stroke or the shipped
// level with a runner option.
class RescueScenario : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("rescue"); }
    void TearDown() override { fs::remove_all(dir); }

    /// Fixture level `number` with a stroke far from the dogs, for `after` seconds past the lift.
    RunnerResult play(int number, double after, std::map<std::string, int> presets = {}) {
        // A Love caller must pass LoveLevel itself, counted from 0, because number then selects
        // nothing: only without LoveMode does it become CurrentLevel, so fixture 7 is preset as 6.
        LevelRun run;
        run.fixtures = true;
        run.presets = std::move(presets);
        // The check reads run.presets because the parameter was moved from on the line before.
        if (!run.presets.count("LoveMode")) run.presets["CurrentLevel"] = number - 1;
        lift = farStroke(run.events);
        run.seconds = lift + after;
        RunnerResult r = runLevel(dir, run);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a result.
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }

    fs::path dir;
    // Script time of the last lift, in seconds; each new run in a test overwrites it.
    double lift = 0.0;
};

TEST_F(RescueScenario, ABeeThatReachesTheDogLosesAtOnce) {
    const RunnerResult r = play(1, 3.0);
    EXPECT_EQ(stateOf(r), 3) << "GAMEOVER";
    const json& dog = r.object("Level1(Clone)/Actors/Dog/Dog0");
    ASSERT_FALSE(dog.empty()) << "a stung dog stays";
    EXPECT_NE(RunnerResult::componentOf(dog, "Animator")["parameters"].get<std::string>().find("Hurt=true"),
              std::string::npos);
    EXPECT_GE(soundsPlayed(r, "AudioManager/DogHurt"), 1);
    EXPECT_GE(soundsPlayed(r, "AudioManager/Fail"), 1);
    // The fail sequence began long before the countdown could run out.
    EXPECT_TRUE(activeInScene(r, "Canvas/Fail"));
    EXPECT_FALSE(activeInScene(r, "Canvas/HUD/Clock"));
    EXPECT_FALSE(hud(r)["startClock"].get<bool>());
    // Time left on the timer, together with the stopped clock, shows that the sting ended the
    // level and not the countdown.
    EXPECT_GT(hud(r)["timer"].get<double>(), 2.0);
    EXPECT_EQ(r.dump["statics"]["UIManager.gameEnded"], true);
    EXPECT_EQ(starLine(r), "");
}

// Two separate runs of the same level with the same default seed, read 1.6 and 6 seconds after the
// lift.
TEST_F(RescueScenario, BeesLeaveOneSecondAfterTheEnd) {
    const RunnerResult early = play(1, 1.6);
    const RunnerResult late = play(1, 6.0);
    EXPECT_EQ(stateOf(late), 3);
    EXPECT_TRUE(late.named("Bee").empty()) << "every bee is gone a second after the fail sequence began";
    // Fails only if the early run has no bees and is not lost yet; either bees or a loss by then
    // is accepted.
    EXPECT_FALSE(early.named("Bee").empty() && stateOf(early) != 3) << "bees were out before the sting";
}

// The fixture number picks the level and also builds its root path in the scene. The name becomes
// the test's suffix, so it must be unique and made of letters and digits.
struct Hazard {
    int fixture;
    const char* name;
};

class HazardScenario : public RescueScenario, public ::testing::WithParamInterface<Hazard> {};

TEST_P(HazardScenario, ADogThatFallsOnItIsLost) {
    const Hazard h = GetParam();
    // The dog lands about 0.7 s after the lift; its death effect lasts under a second.
    const RunnerResult r = play(h.fixture, 1.3);
    const std::string root = "Level" + std::to_string(h.fixture) + "(Clone)";
    EXPECT_EQ(stateOf(r), 3) << h.name << ": GAMEOVER";
    EXPECT_TRUE(r.object(root + "/Actors/Dog/Dog0").empty()) << "the dog is replaced by its death effect";
    // Finding the holder also proves the path right, so the missing Dog0 above is not just a wrong
    // level name.
    EXPECT_FALSE(r.object(root + "/Actors/Dog").empty()) << "its holder stays";
    EXPECT_FALSE(r.named("DogDeath").empty());
    EXPECT_TRUE(activeInScene(r, "Canvas/Fail"));
    EXPECT_EQ(starLine(r), "");
}

INSTANTIATE_TEST_SUITE_P(Hazards, HazardScenario,
                         ::testing::Values(Hazard{2, "lava"}, Hazard{3, "water"}, Hazard{4, "spikes"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RescueScenario, ADogThatFallsOutOfTheLevelIsLost) {
    // Fixture 12: the ground covers only the right half; the dog waits over the empty left half, where
    // no bee can reach it once it has fallen out of sight.
    const RunnerResult r = play(12, 2.5);
    EXPECT_EQ(stateOf(r), 3) << "GAMEOVER, not a rescue";
    EXPECT_LT(r.object("Level12(Clone)/Actors/Dog/Dog0")["position"][1].get<double>(), -11.0);
    EXPECT_EQ(soundsPlayed(r, "AudioManager/DogHurt"), 1);
    EXPECT_TRUE(activeInScene(r, "Canvas/Fail"));
    bool said = false;
    for (const json& line : r.dump["log"])
        said = said || line["message"].get<std::string>().find("Dog0 fell out of the level") != std::string::npos;
    EXPECT_TRUE(said) << "the log says why the level was lost";
    EXPECT_EQ(starLine(r), "");
}

TEST_F(RescueScenario, LoveDogsThatMeetWinAtTheEndOfTheCountdown) {
    const double countdown = countdownOf(1);
    // One second before the countdown ends, the state is already FINISH but the panel is not up,
    // which separates the meeting from the win it leads to.
    const RunnerResult met = play(1, countdown - 1.0, {{"LoveMode", 1}, {"LoveLevel", 0}});
    EXPECT_EQ(stateOf(met), 2) << "the meeting sets FINISH";
    EXPECT_FALSE(activeInScene(met, "Canvas/WinPanel")) << "the win waits for the countdown";
    for (const char* side : {"DogLeft", "DogRight"}) {
        const json& dog = met.object(std::string("Level1(Clone)/Actors/") + side + "/Dog0");
        EXPECT_NE(
            RunnerResult::componentOf(dog, "Animator")["parameters"].get<std::string>().find("Love=true"),
            std::string::npos)
            << side;
        EXPECT_EQ(RunnerResult::componentOf(dog, "DogController")["isPlayed"], true) << side;
    }
    EXPECT_EQ(soundsPlayed(met, "AudioManager/Love"), 2) << "each dog plays its meeting once";
    EXPECT_EQ(soundsPlayed(met, "AudioManager/Kiss"), 2);

    // The 1.6 s past the countdown leave room for the short delay before the stars and the panel.
    const RunnerResult won = play(1, countdown + 1.6, {{"LoveMode", 1}, {"LoveLevel", 0}});
    EXPECT_EQ(stateOf(won), 2);
    EXPECT_FALSE(starLine(won).empty());
    EXPECT_TRUE(activeInScene(won, "Canvas/WinPanel"));
    EXPECT_EQ(soundsPlayed(won, "AudioManager/Love"), 2) << "touching again plays nothing more";
}

TEST_F(RescueScenario, LoveDogsThatNeverMeetLose) {
    const RunnerResult r = play(2, countdownOf(2) + 1.6, {{"LoveMode", 1}, {"LoveLevel", 1}});
    // Only a win is ruled out here; the fail screen and its sound below show the loss.
    EXPECT_NE(stateOf(r), 2);
    EXPECT_EQ(starLine(r), "");
    EXPECT_TRUE(activeInScene(r, "Canvas/Fail"));
    EXPECT_GE(soundsPlayed(r, "AudioManager/Fail"), 1);
}

// Without LoveMode in the presets the same contact must leave isPlayed false, so the win can come
// from the countdown alone.
TEST_F(RescueScenario, ClassicDogsThatTouchDoNothingAndTheCountdownWins) {
    const RunnerResult r = play(7, countdownOf(7) + 1.6);
    EXPECT_EQ(stateOf(r), 2) << "won by the countdown";
    EXPECT_EQ(soundsPlayed(r, "AudioManager/Love"), 0);
    const json& dog = r.object("Level7(Clone)/Actors/DogLeft/Dog0");
    EXPECT_EQ(RunnerResult::componentOf(dog, "DogController")["isPlayed"], false);
}

// A bar dropped onto water, read some seconds after the lift: how far it went and where it lies.
struct Float {
    int fixture;
    const char* name;
    double after;
    double minMove, maxMove;  ///< its sideways travel
};

class FloatScenario : public RescueScenario, public ::testing::WithParamInterface<Float> {};

TEST_P(FloatScenario, ALineOnWaterFloatsAndTheCurrentCarriesIt) {
    const Float f = GetParam();
    LevelRun run;
    run.fixtures = true;
    run.presets = {{"CurrentLevel", f.fixture - 1}};
    // Fixture 11: a river (surface at y -7) running right at 1.5 a second, a rock standing in it from
    // x 2.5; fixture 3: a still pool (surface at y -7.2).
    lift = scriptDrag(run.events, 0.5, {-3.0f, -6.6f}, {-1.0f, -6.6f});
    run.seconds = lift + f.after;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string root = "Level" + std::to_string(f.fixture) + "(Clone)";
    const auto lines = r.drawnBodies();
    ASSERT_EQ(lines.size(), 1u);
    const json& line = r.object(lines[0]);
    const double moved = line["position"][0].get<double>();
    EXPECT_GE(moved, f.minMove) << f.name;
    EXPECT_LE(moved, f.maxMove) << f.name;
    // It lies on the surface, flat: it neither sinks nor tips over.
    EXPECT_NEAR(line["position"][1].get<double>(), -0.4, 0.25) << f.name;
    EXPECT_NEAR(line["rotation"].get<double>(), 0.0, 0.1) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    Water, FloatScenario,
    ::testing::Values(Float{11, "carried", 1.5, 0.8, 2.2},  // on its way, not yet at the current's speed
                      Float{11, "stoppedByTheRock", 6.0, 3.3, 3.7},  // its right end against the rock
                      Float{3, "stillWater", 2.0, -0.05, 0.05}),
    [](const auto& p) { return std::string(p.param.name); });

// Three runs sample one breaking sequence at 0.6, 1.5 and 2.5 s after the lift: intact but already
// breaking, cracked, then gone.
TEST_F(RescueScenario, GlassCracksAfterOneSecondAndBreaksAfterTwo) {
    const std::string pane = "Level5(Clone)/Scenery/Pane";
    const RunnerResult before = play(5, 0.6);
    ASSERT_FALSE(before.object(pane).empty());
    EXPECT_EQ(before.component(pane, "Glass")["isBreaking"], true) << "the dog's weight starts it";
    EXPECT_EQ(before.component(pane, "SpriteRenderer")["sprite"], "glass");

    const RunnerResult cracked = play(5, 1.5);
    ASSERT_FALSE(cracked.object(pane).empty()) << "it keeps blocking while it breaks";
    EXPECT_EQ(cracked.component(pane, "SpriteRenderer")["sprite"], "glass/broken");
    EXPECT_EQ(soundsPlayed(cracked, "AudioManager/GlassBreak"), 1);

    const RunnerResult gone = play(5, 2.5);
    EXPECT_TRUE(gone.object(pane).empty());
    EXPECT_FALSE(gone.named("GlassBreak").empty());
    // One sound for the crack and one for the break make two; a sequence restarted by the dog's
    // lasting contact would add more.
    EXPECT_EQ(soundsPlayed(gone, "AudioManager/GlassBreak"), 2) << "one breaking sequence only";
}

TEST_F(RescueScenario, TheSpiderCarriesTheLineAway) {
    LevelRun run;
    run.fixtures = true;
    run.presets = {{"CurrentLevel", 5}};
    // Through the spider hanging at (0, -3).
    lift = scriptDrag(run.events, 0.5, {-2.0f, -3.0f}, {2.0f, -3.0f});
    run.seconds = lift + 2.0;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string spider = "Level6(Clone)/Actors/Spider";
    // The path itself is the proof of the catch: the line is found only if it has become a child
    // of the spider.
    const json& line = r.object(spider + "/Drawing0");
    ASSERT_FALSE(line.empty()) << "the line hangs from the spider";
    EXPECT_EQ(RunnerResult::componentOf(line, "Rigidbody2D")["gravityScale"], 0.0);
    // Compared as floats because -0.1 has no exact binary form; the 0.0 and 1.0 scales are exact
    // and can use plain equality.
    EXPECT_FLOAT_EQ(r.component(spider, "Rigidbody2D")["gravityScale"].get<float>(), -0.1f);
    // It hung at y = -3, so passing -2 means a climb of more than one unit within two seconds.
    EXPECT_GT(r.object(spider)["position"][1].get<float>(), -2.0f) << "the spider rises";
    EXPECT_GT(line["position"][1].get<float>(), 0.5f) << "and takes the line along";
    // The dog is not pulled down when the spider takes the line; in the next test, where the
    // stroke goes free, its scale is 1.
    EXPECT_EQ(r.component("Level6(Clone)/Actors/Dog/Dog0", "Rigidbody2D")["gravityScale"], 0.0);
    EXPECT_TRUE(logged(r, "spiderDrawing0"));
}

TEST_F(RescueScenario, OnlyTheLineIsCaughtByTheSpider) {
    // A stroke beside the spider: the drawn body never enters it; the pointer that passed is only logged.
    LevelRun run;
    run.fixtures = true;
    run.presets = {{"CurrentLevel", 5}};
    lift = scriptDrag(run.events, 0.5, {-4.0f, 2.0f}, {-2.5f, 2.0f});
    run.seconds = lift + 1.0;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FLOAT_EQ(r.component("Level6(Clone)/Actors/Spider", "Rigidbody2D")["gravityScale"].get<float>(),
                    0.0f);
    EXPECT_EQ(r.component("Level6(Clone)/Actors/Dog/Dog0", "Rigidbody2D")["gravityScale"], 1.0);
}

// A phone with a notch: the HUD sits below it, every control moved down by the notch and no more (the
// window is 960 pixels tall, the canvas 1920 units).
TEST_F(RescueScenario, WithANotchTheHudSitsBelowIt) {
    // Runs without fixtures, presets or a stroke, so the two runs differ only in the runner
    // option; 0.2 s is enough to read the layout.
    const auto positions = [&](const std::string& extra) {
        LevelRun run;
        run.seconds = 0.2;
        run.extra = extra;
        RunnerResult r = runLevel(dir, run);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    };
    const RunnerResult plain = positions("");
    const RunnerResult notched = positions("--safe-area-top 120");
    for (const char* path : {"Canvas/HUD/Replay", "Canvas/HUD/Skip", "Canvas/HUD/LevelText",
                             "Canvas/HUD/Coins", "Canvas/HUD/InkBar", "Canvas/HUD/Clock"}) {
        SCOPED_TRACE(path);
        // Checked first because reading a missing key from a const json object is undefined
        // behaviour.
        ASSERT_TRUE(plain.object(path).contains("position"));
        const double before = plain.object(path)["position"][1].get<double>();
        const double after = notched.object(path)["position"][1].get<double>();
        // The notch is given in window pixels and positions are in canvas units, two to a pixel
        // here (1920 / 960), so 120 becomes 240. Y grows upward, so moving down makes the later
        // value smaller.
        EXPECT_DOUBLE_EQ(before - after, 240.0);
    }
}

}  // namespace
}  // namespace pawline::test
