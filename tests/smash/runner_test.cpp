// The runner's contract for Vidu Re Rivar: `pawline --headless --scene ViduReRivar --set SmashLevels=N`
// plays level N, and the state dump shows its HUD.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "smash_test_support.h"

namespace pawline::test {
namespace {

struct RunResult {
    int status = -1;
    nlohmann::json dump;
};

RunResult runLevel(const fs::path& dir, int level, const std::string& extra = "") {
    const fs::path dump = dir / "s.json";
    std::ostringstream command;
    command << PAWLINE_BINARY << " --headless --scene ViduReRivar --set SmashLevels=" << level << " " << extra
            << " --seconds 3 --dump-state " << dump.string() << " --data-dir " << (dir / "data").string()
            << " 2>" << (dir / "stderr.txt").string();
    const int raw = std::system(command.str().c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dump);
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

const nlohmann::json& objectAt(const nlohmann::json& dump, const std::string& path) {
    static const nlohmann::json none = nlohmann::json::object();
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) return o;
    }
    return none;
}

const nlohmann::json& componentOf(const nlohmann::json& object, const std::string& type) {
    static const nlohmann::json none = nlohmann::json::object();
    if (!object.contains("components")) return none;
    for (const auto& c : object["components"]) {
        if (c["type"] == type) return c;
    }
    return none;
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
        const RunResult r = runLevel(dir, c.level);
        ASSERT_EQ(r.status, 0);
        ASSERT_TRUE(r.dump.is_object());
        EXPECT_EQ(r.dump["scene"]["name"], "ViduReRivar");
        EXPECT_EQ(r.dump["scene"]["index"], 3);
        for (const auto& line : r.dump["log"]) EXPECT_NE(line["level"], "error") << line["message"];
        EXPECT_EQ(componentOf(objectAt(r.dump, "Canvas/HUD/TopBar/LevelText"), "UIText")["text"], c.title);
        const nlohmann::json& holder = objectAt(r.dump, "Canvas/HUD/LineHolder");
        EXPECT_EQ(holder["activeInHierarchy"], c.twoStrokes);
        EXPECT_EQ(componentOf(holder, "UIImage")["sprite"], c.twoStrokes ? "icon/line/two" : "icon/line/one");
        const nlohmann::json& ui = componentOf(objectAt(r.dump, "Main Camera"), "SmashUIManager");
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
    const RunResult plain = runLevel(dir, 1);
    const RunResult notched = runLevel(dir, 1, "--safe-area-top 120");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(notched.status, 0);
    for (const char* path : {"Canvas/HUD/TopBar", "Canvas/HUD/TopBar/LevelText", "Canvas/HUD/HintButton",
                             "Canvas/HUD/SkipButton", "Canvas/HUD/ReplayLevel"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(objectAt(plain.dump, path).contains("position"));
        const double before = objectAt(plain.dump, path)["position"][1].get<double>();
        const double after = objectAt(notched.dump, path)["position"][1].get<double>();
        EXPECT_DOUBLE_EQ(before - after, 240.0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
