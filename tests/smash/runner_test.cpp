// The runner's contract for Vidu Re Rivar: `pawline --headless --scene ViduReRivar --set SmashLevels=N`
// plays level N, and the state dump shows its HUD.

#include <nlohmann/json.hpp>
#include <string>

#include "smash_test_support.h"

namespace pawline::test {
namespace {

RunnerResult runLevel(const fs::path& dir, int level, const std::string& extra = "") {
    return runHeadless(
        dir, nlohmann::json::array(),
        "--scene ViduReRivar --set SmashLevels=" + std::to_string(level) + " " + extra + " --seconds 3");
}

TEST(SmashRunner, PlaysTheSavedLevelWithItsHudAndNoErrors) {
    struct Case {
        int level;
        const char* title;
        bool twoStrokes;
    };
    for (const Case c : {Case{1, "Level 1", false}, Case{4, "Level 4", true}}) {
        SCOPED_TRACE(c.level);
        const fs::path dir = scratchDir("runner_" + std::to_string(c.level));
        const RunnerResult r = runLevel(dir, c.level);
        ASSERT_EQ(r.status, 0);
        ASSERT_TRUE(r.dump.is_object());
        EXPECT_EQ(r.dump["scene"]["name"], "ViduReRivar");
        EXPECT_EQ(r.dump["scene"]["index"], 3);
        for (const auto& line : r.dump["log"]) EXPECT_NE(line["level"], "error") << line["message"];
        EXPECT_EQ(r.component("Canvas/HUD/TopBar/LevelText", "UIText")["text"], c.title);
        const nlohmann::json& holder = r.object("Canvas/HUD/LineHolder");
        EXPECT_EQ(holder["activeInHierarchy"], c.twoStrokes);
        EXPECT_EQ(RunnerResult::componentOf(holder, "UIImage")["sprite"],
                  c.twoStrokes ? "icon/line/two" : "icon/line/one");
        const nlohmann::json& ui = r.component("Main Camera", "SmashUIManager");
        EXPECT_EQ(ui["level"], "Level" + std::to_string(c.level) + "(Clone)");
        EXPECT_EQ(ui["numberOfLine"], c.twoStrokes ? 2 : 1);
        EXPECT_EQ(r.dump["statics"]["GlobalValues.smashCurrentLevel"], c.level);
        fs::remove_all(dir);
    }
}

// A phone with a notch: the HUD sits below it, every control moved down by the notch and no more (the
// window is 960 pixels tall, the canvas 1920 units).
TEST(SmashRunner, WithANotchTheHudSitsBelowIt) {
    const fs::path dir = scratchDir("runner_notch");
    const RunnerResult plain = runLevel(dir, 1);
    const RunnerResult notched = runLevel(dir, 1, "--safe-area-top 120");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(notched.status, 0);
    for (const char* path : {"Canvas/HUD/TopBar", "Canvas/HUD/TopBar/LevelText", "Canvas/HUD/HintButton",
                             "Canvas/HUD/SkipButton", "Canvas/HUD/ReplayLevel"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(plain.object(path).contains("position"));
        const double before = plain.object(path)["position"][1].get<double>();
        const double after = notched.object(path)["position"][1].get<double>();
        EXPECT_DOUBLE_EQ(before - after, 240.0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
