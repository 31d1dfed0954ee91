// In a real window under a virtual display: xdotool draws the solution of level 1 with the mouse and the
// win screen opens.

#include <signal.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "smash_test_support.h"
#include "support/virtual_display.h"

namespace pawline::test {
namespace {

using namespace std::chrono_literals;
using namespace pawline::testing_support;

const fs::path pictures = PAWLINE_TEST_OUTPUT_DIR;

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// Window pixels of a world point: the 540 x 960 window shows 20 world units of height.
Vec2 pixelOf(Vec2 world) {
    constexpr float ppu = 960.0f / 20.0f;
    return {(world.x + 270.0f / ppu) * ppu, (10.0f - world.y) * ppu};
}

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) return &o;
    }
    return nullptr;
}

TEST(SmashWindow, MouseDrawsTheSolutionOfLevelOneAndTheWinScreenOpens) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(230)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window");
    const fs::path shot = pictures / "smash_window_win.png";
    const fs::path dump = dir / "dump.json";
    const std::string data = (dir / "data").string();

    // A first short run tells how long this machine takes to build the scene.
    const auto firstStart = std::chrono::steady_clock::now();
    const pid_t first = spawnOn({PAWLINE_BINARY, "--scene", "ViduReRivar", "--set", "SmashLevels=1",
                                 "--seconds", "1", "--data-dir", data},
                                display.name);
    ASSERT_GT(first, 0);
    ASSERT_EQ(waitFor(first), 0);
    const auto loading =
        std::max<std::chrono::steady_clock::duration>(std::chrono::steady_clock::now() - firstStart - 1s, 0s);
    constexpr int steps = 24;
    const auto stepPause = 80ms;
    const auto beforeDrag = loading * 3 / 2 + 1s;
    // Play on until the chain has fallen and the win screen has been open a while.
    const double playSeconds =
        std::chrono::duration<double>(beforeDrag + stepPause * (steps + 4)).count() + 5.0;

    const auto gameStart = std::chrono::steady_clock::now();
    const pid_t game = spawnOn({PAWLINE_BINARY, "--scene", "ViduReRivar", "--set", "SmashLevels=1",
                                "--seconds", std::to_string(playSeconds), "--screenshot", shot.string(),
                                "--dump-state", dump.string(), "--data-dir", data},
                               display.name);
    ASSERT_GT(game, 0);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = runOn(display.name, "xdotool search --name Pawline | head -n 1");
    }
    if (window.empty()) kill(game, SIGTERM);
    ASSERT_FALSE(window.empty()) << "the window did not open";
    std::this_thread::sleep_until(gameStart + beforeDrag);
    auto moveTo = [&](Vec2 world) {
        const Vec2 p = pixelOf(world);
        runOn(display.name, "xdotool mousemove --window " + window + " " +
                                std::to_string(static_cast<int>(p.x)) + " " +
                                std::to_string(static_cast<int>(p.y)));
    };
    // The solution of level 1: a bar over the enemy.
    const Vec2 from{1.6f, 3.0f}, to{3.4f, 3.0f};
    moveTo(from);
    std::this_thread::sleep_for(stepPause);
    runOn(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(stepPause);
    for (int step = 1; step <= steps; ++step) {
        moveTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        std::this_thread::sleep_for(stepPause);
    }
    runOn(display.name, "xdotool mouseup 1");
    ASSERT_EQ(waitFor(game), 0);

    const nlohmann::json d = readJson(dump);
    ASSERT_TRUE(d.is_object()) << "no state dump";
    const nlohmann::json* win = objectAt(d, "Canvas/WinPanel");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE((*win)["activeInHierarchy"].get<bool>()) << "the win screen did not open";
    const nlohmann::json* stroke = objectAt(d, "lineManager");
    ASSERT_NE(stroke, nullptr);
    int bubbles = 0;
    for (const auto& o : d["objects"]) bubbles += o["path"] == "lineManager/Bubble" ? 1 : 0;
    EXPECT_GT(bubbles, 5) << "the mouse drew no chain";
    EXPECT_TRUE(fs::exists(shot));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
