// Every shipped level is proven: its solution wins under five seeds, a weak attempt does not, and the
// win panel's "next" pays the level's reward once and moves the level counter on. The Challange set
// plays the classic levels against a drawing clock: each classic solution wins there too.

#include "rescue_test_support.h"

namespace pawline::test {
namespace {

struct Shipped {
    const char* set;  // "classic", "love", or "challange" (the classic levels and their solutions)
    int number;       // counted from 1
};

std::string nameOf(const Shipped& level) {
    return std::string(level.set) + std::to_string(level.number);
}

/// Every level with a solution under tests/levels, from 1 up to the first number without one, so a
/// level added with its solution is proven without touching this list.
std::vector<Shipped> shippedLevels() {
    std::vector<Shipped> out;
    for (const char* set : {"classic", "love"}) {
        const fs::path dir = fs::path(PAWLINE_SOLUTIONS_DIR) / set;
        for (int n = 1; fs::exists(dir / (std::to_string(n) + ".json")); ++n) out.push_back({set, n});
    }
    return out;
}

/// The classic levels played as the Challange set.
std::vector<Shipped> challangeLevels() {
    std::vector<Shipped> out;
    for (const Shipped& level : shippedLevels()) {
        if (std::string(level.set) == "classic") out.push_back({"challange", level.number});
    }
    return out;
}

/// Where a set's solutions are kept: the Challange set replays the classic ones.
const char* solutionSetOf(const Shipped& level) {
    return std::string(level.set) == "challange" ? "classic" : level.set;
}

/// The Challange drawing clock, in seconds.
constexpr double challangeClock = 40.0;

/// The presets that choose the level, as the home screen would leave them.
std::map<std::string, int> presetsOf(const Shipped& level) {
    if (std::string(level.set) == "love") return {{"LoveMode", 1}, {"LoveLevel", level.number - 1}};
    if (std::string(level.set) == "challange")
        return {{"ChallangeMode", 1}, {"ChallangeLevel", level.number - 1}};
    return {{"CurrentLevel", level.number - 1}};
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("levels"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

class SolutionWins : public LevelTest, public ::testing::WithParamInterface<std::tuple<Shipped, int>> {};

TEST_P(SolutionWins, UnderThisSeed) {
    const auto [level, seed] = GetParam();
    const json solution = solutionOf(solutionSetOf(level), level.number);
    ASSERT_TRUE(solution.contains("events"));
    const Shipped own{solutionSetOf(level), level.number};
    for (auto& [key, value] : presetsOf(own)) {
        EXPECT_EQ(solution["set"].value(key, -999), value) << "the solution presets " << key;
    }
    LevelRun run;
    run.events = solution["events"];
    run.presets = presetsOf(level);
    if (std::string(level.set) == "challange") {
        // The finger lifts with most of the drawing clock left: a player needs the time to aim.
        EXPECT_LT(liftOf(run.events), challangeClock / 2) << "the stroke is finished well within the clock";
    }
    run.seed = seed;
    // The stroke, the countdown, and the second before the stars are given.
    run.seconds = liftOf(run.events) + countdownOf(level.number) + 1.6;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(stateOf(r), 2) << "the level is won (FINISH)";
    EXPECT_FALSE(starLine(r).empty()) << "the stars of the win are logged";
    EXPECT_TRUE(activeInScene(r, "Canvas/WinPanel"));
    EXPECT_FALSE(activeInScene(r, "Canvas/Fail"));
    EXPECT_EQ(unexpectedErrors(r), std::vector<std::string>{});
    if (std::string(level.set) == "challange") {
        // The set's counter chose the classic level, and its clock stopped at the lift with time to spare.
        EXPECT_TRUE(activeInScene(r, "Level" + std::to_string(level.number) + "(Clone)"));
        EXPECT_GT(r.component("GameManager", "UIManager")["timer2"].get<double>(), challangeClock / 2);
    }
}

std::string seededName(const ::testing::TestParamInfo<std::tuple<Shipped, int>>& p) {
    return nameOf(std::get<0>(p.param)) + "_seed" + std::to_string(std::get<1>(p.param));
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionWins,
                         ::testing::Combine(::testing::ValuesIn(shippedLevels()), ::testing::Range(1, 6)),
                         seededName);
// The seeds are proven on the classic set; one is enough to show the clock changes nothing else.
INSTANTIATE_TEST_SUITE_P(Challange, SolutionWins,
                         ::testing::Combine(::testing::ValuesIn(challangeLevels()), ::testing::Values(1)),
                         seededName);

class WeakAttemptLoses : public LevelTest, public ::testing::WithParamInterface<Shipped> {};

TEST_P(WeakAttemptLoses, NoStrokeAndAStrokeFarFromTheDogs) {
    const Shipped level = GetParam();
    const double length = 3.0 + countdownOf(level.number) + 1.6;
    {
        LevelRun run;
        run.presets = presetsOf(level);
        run.seconds = length;
        const RunnerResult r = runLevel(dir, run);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(stateOf(r), 0) << "without a stroke the level waits for one";
        EXPECT_EQ(starLine(r), "");
    }
    {
        LevelRun run;
        run.presets = presetsOf(level);
        run.seconds = farStroke(run.events) + countdownOf(level.number) + 1.6;
        const RunnerResult r = runLevel(dir, run);
        ASSERT_EQ(r.status, 0) << r.err;
        // Love dogs that meet after a sting leave the state at FINISH on a lost level, so there the
        // missing stars and the Fail card tell the loss.
        if (std::string(level.set) != "love") {
            EXPECT_NE(stateOf(r), 2) << "a stroke that shields nothing does not win";
        }
        EXPECT_EQ(starLine(r), "");
        EXPECT_TRUE(activeInScene(r, "Canvas/Fail"));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WeakAttemptLoses, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& p) { return nameOf(p.param); });

class NextLevelPays : public LevelTest, public ::testing::WithParamInterface<Shipped> {};

TEST_P(NextLevelPays, TheRewardOnceAndTheCounterMovesOn) {
    const Shipped level = GetParam();
    const json solution = solutionOf(level.set, level.number);
    LevelRun run;
    run.events = solution["events"];
    run.presets = presetsOf(level);
    run.presets["coins"] = 7;
    run.extra = "--offline";  // no interstitial comes between the result and the panel's buttons
    // The buttons come eight seconds after the result.
    const double result = liftOf(run.events) + countdownOf(level.number);
    run.events.push_back({{"t", result + 8.6}, {"type", "click"}, {"object", "Canvas/WinPanel/Panel/Next"}});
    run.seconds = result + 9.2;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(stateOf(r), 2);
    const int reward = (level.number - 1) / 10 * 10 + 20;  // 20 for levels 1 to 10, 30 from 11 to 20
    EXPECT_EQ(r.component("Canvas/WinPanel/Panel/RewardRow/Reward", "UIText")["text"],
              std::to_string(reward));
    EXPECT_EQ(r.component("Canvas/WinPanel/Panel/Bonus/Reward3x", "UIText")["text"],
              std::to_string(3 * reward));
    EXPECT_EQ(prefOf(r, "coins"), 7 + reward) << "paid in full at the click";
    if (std::string(level.set) == "love") {
        EXPECT_EQ(prefOf(r, "LoveLevel"), level.number);
        EXPECT_EQ(prefOf(r, "UnlockLevel"), 0);
    } else {
        EXPECT_EQ(prefOf(r, "CurrentLevel"), level.number);
        EXPECT_EQ(prefOf(r, "UnlockLevel"), level.number) << "opened up to the level after the one won";
    }
    EXPECT_EQ(r.dump["statics"]["UIManager.sceneIndex"], 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, NextLevelPays, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& p) { return nameOf(p.param); });

// After the Love set's last level, "next" goes through the loading screen to Love level 1.
TEST_F(LevelTest, TheLastLoveLevelLeadsToLoveLevelOne) {
    const int n = levelSceneController("GameController")["maxLoveLevel"].get<int>();
    const Shipped last{"love", n};
    const json solution = solutionOf(last.set, last.number);
    LevelRun run;
    run.events = solution["events"];
    run.presets = presetsOf(last);
    run.extra = "--offline";  // the loading screen waits 4 seconds
    const double result = liftOf(run.events) + countdownOf(last.number);
    run.events.push_back({{"t", result + 8.6}, {"type", "click"}, {"object", "Canvas/WinPanel/Panel/Next"}});
    // The scene changes 3 seconds after the click, and the loading screen opens the level 4 seconds on.
    run.seconds = result + 8.6 + 3.0 + 4.0 + 1.5;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(prefOf(r, "LoveLevel"), n) << "the counter after the last level";
    EXPECT_EQ(controller(r)["levelIndex"], 0);
    EXPECT_EQ(stateOf(r), 0) << "the new level waits for a stroke";
    EXPECT_TRUE(activeInScene(r, "Level1(Clone)"));
    EXPECT_TRUE(objectEndingWith(r, "Level" + std::to_string(n) + "(Clone)").empty());
    EXPECT_EQ(r.component("Canvas/HUD/LevelText", "UIText")["text"], "LOVE 1") << "the Love set's level 1";
    for (const auto& m : messages(r))
        EXPECT_EQ(m.find("no level"), std::string::npos) << "a wrap, not a missing map: " << m;
    EXPECT_EQ(unexpectedErrors(r), std::vector<std::string>{});
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// The simulated ad network fills every request and closes its ads by themselves: an interstitial after
// a second, a rewarded ad after it has been watched for a second.
constexpr const char* watchedAds =
    "--app ads.fill-rate=1 --app ads.auto-close=true --app ads.rewarded-seconds=1 --app "
    "ads.interstitial-seconds=1";

class RewardedAds : public LevelTest {};

TEST_F(RewardedAds, TheBonusTriplesTheReward) {
    for (const Shipped level : {Shipped{"classic", 1}, Shipped{"love", 2}}) {
        SCOPED_TRACE(nameOf(level));
        const json solution = solutionOf(level.set, level.number);
        LevelRun run;
        run.events = solution["events"];
        run.presets = presetsOf(level);
        run.presets["coins"] = 7;
        run.extra = watchedAds;
        // The interstitial of the result pauses the game for a while; the buttons come after it.
        const double result = liftOf(run.events) + countdownOf(level.number);
        run.events.push_back(
            {{"t", result + 12.0}, {"type", "click"}, {"object", "Canvas/WinPanel/Panel/Bonus"}});
        run.seconds = result + 16.0;
        const RunnerResult r = runLevel(dir, run);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(prefOf(r, "coins"), 7 + 3 * 20);
        const std::string counter = std::string(level.set) == "love" ? "LoveLevel" : "CurrentLevel";
        EXPECT_EQ(prefOf(r, counter), level.number);
        EXPECT_EQ(r.dump["statics"]["UIManager.sceneIndex"], 1);
    }
}

TEST_F(RewardedAds, SkippingALostLevelMovesOnWithoutCoins) {
    LevelRun run;
    run.presets = {{"CurrentLevel", 2}, {"coins", 7}};
    run.extra = watchedAds;
    const double result = farStroke(run.events) + 0.5;  // bees sting soon after the lift
    run.events.push_back(
        {{"t", result + 14.0}, {"type", "click"}, {"object", "Canvas/FailPanel/Panel/Skip"}});
    run.events.push_back(
        {{"t", result + 14.5}, {"type", "click"}, {"object", "Canvas/SkipPanel/Panel/Watch"}});
    run.seconds = result + 19.0;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(prefOf(r, "CurrentLevel"), 3);
    EXPECT_EQ(prefOf(r, "UnlockLevel"), 3) << "open up to the level after the one skipped";
    EXPECT_EQ(prefOf(r, "coins"), 7) << "a skip pays nothing";
    EXPECT_EQ(r.dump["statics"]["UIManager.sceneIndex"], 1);
}

TEST_F(RewardedAds, WithoutAFilledAdTheBonusChangesNothing) {
    const json solution = solutionOf("classic", 1);
    LevelRun run;
    run.events = solution["events"];
    run.presets = {{"CurrentLevel", 0}, {"coins", 7}};
    run.extra = "--offline";
    const double result = liftOf(run.events) + countdownOf(1);
    run.events.push_back({{"t", result + 8.6}, {"type", "click"}, {"object", "Canvas/WinPanel/Panel/Bonus"}});
    run.seconds = result + 12.0;
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(prefOf(r, "coins"), 7);
    EXPECT_EQ(prefOf(r, "CurrentLevel"), 0);
    EXPECT_TRUE(activeInScene(r, "Canvas/WinPanel/Panel/Next")) << "the player stays on the panel";
}

}  // namespace
}  // namespace pawline::test
