// Every shipped level is proven: its solution wins under five seeds, a weak attempt does not, and the
// win panel's "next" pays the level's reward once and moves the level counter on.

#include "rescue_test_support.h"

namespace pawline::test {
namespace {

struct Shipped {
    const char* set;  // "classic" or "love"
    int number;       // counted from 1
};

std::string nameOf(const Shipped& level) {
    return std::string(level.set) + std::to_string(level.number);
}

std::vector<Shipped> shippedLevels() {
    std::vector<Shipped> out;
    for (int n = 1; n <= 10; ++n) out.push_back({"classic", n});
    for (int n = 1; n <= 4; ++n) out.push_back({"love", n});
    return out;
}

/// The presets that choose the level, as the home screen would leave them.
std::map<std::string, int> presetsOf(const Shipped& level) {
    if (std::string(level.set) == "love") return {{"LoveMode", 1}, {"LoveLevel", level.number - 1}};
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
    const json solution = solutionOf(level.set, level.number);
    ASSERT_TRUE(solution.contains("events"));
    for (auto& [key, value] : presetsOf(level)) {
        EXPECT_EQ(solution["set"].value(key, -999), value) << "the solution presets " << key;
    }
    LevelRun run;
    run.events = solution["events"];
    run.presets = presetsOf(level);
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
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionWins,
                         ::testing::Combine(::testing::ValuesIn(shippedLevels()), ::testing::Range(1, 6)),
                         [](const auto& p) {
                             return nameOf(std::get<0>(p.param)) + "_seed" +
                                    std::to_string(std::get<1>(p.param));
                         });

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
        EXPECT_NE(stateOf(r), 2) << "a stroke that shields nothing does not win";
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
    const int reward = 20;  // levels 1 to 10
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
        EXPECT_EQ(prefOf(r, "UnlockLevel"), 1);
    }
    EXPECT_EQ(r.dump["statics"]["UIManager.sceneIndex"], 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, NextLevelPays, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& p) { return nameOf(p.param); });

}  // namespace
}  // namespace pawline::test
