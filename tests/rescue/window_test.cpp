// Level 1 in a real window under a virtual X display: xdotool draws the solution's roof over the dog with
// the mouse, and the win panel comes up. Skipped where Xvfb or xdotool is missing.

#include <signal.h>

#include <chrono>
#include <thread>

#include "rescue_test_support.h"
#include "support/virtual_display.h"

namespace pawline::test {
namespace {

using namespace std::chrono_literals;
using namespace testing_support;

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// Window pixels of a world point: 540 x 960, 48 pixels per world unit, the camera at the origin.
Vec2 pixelOf(Vec2 world) {
    return {270.0f + world.x * 48.0f, 480.0f - world.y * 48.0f};
}

TEST(LevelWindow, TheMouseDrawsLevelOnesRoofAndTheWinPanelComes) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(170)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window");
    const fs::path dump = dir / "dump.json";
    const fs::path picture = fs::path(PAWLINE_TEST_OUTPUT_DIR) / "level1_window_win.png";
    const std::string data = (dir / "data").string();

    // A first second of level 1 tells how long this machine takes to build the scene and how fast it draws.
    const fs::path firstDump = dir / "first.json";
    const auto firstStart = std::chrono::steady_clock::now();
    const pid_t first = spawnOn({PAWLINE_BINARY, "--scene", "Level", "--set", "CurrentLevel=0", "--offline",
                                 "--seconds", "1", "--dump-state", firstDump.string(), "--data-dir", data},
                                display.name);
    ASSERT_GT(first, 0);
    ASSERT_EQ(waitFor(first), 0);
    const auto firstRun = std::chrono::steady_clock::now() - firstStart;
    const int framesInASecond = json::parse(readText(firstDump)).value("frame", 0);
    ASSERT_GT(framesInASecond, 0);
    const auto framePeriod =
        framesInASecond >= 10
            ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(1s) / framesInASecond
            : firstRun / framesInASecond;
    const auto loading = std::max<std::chrono::steady_clock::duration>(firstRun - 1s, 0s);
    const auto stepPause = std::max<std::chrono::steady_clock::duration>(50ms, framePeriod * 3);
    const auto beforeDrag = loading * 3 / 2 + 1s;

    // The roof of the level's solution, from the ground on the dog's left to the ground on its right.
    const std::vector<Vec2> roof = {
        {-1.9f, -7.85f}, {-1.3f, -6.1f}, {0.0f, -5.85f}, {1.3f, -6.1f}, {1.9f, -7.85f}};
    std::vector<Vec2> path;
    for (size_t i = 1; i < roof.size(); ++i) {
        const int steps = std::max(1, static_cast<int>(std::ceil(distance(roof[i - 1], roof[i]) / 0.12f)));
        for (int s = 1; s <= steps; ++s)
            path.push_back(roof[i - 1] + (roof[i] - roof[i - 1]) * (static_cast<float>(s) / steps));
    }
    // Play on through the countdown and the second before the win panel.
    const double countdown = countdownOf(1);
    const double playSeconds =
        std::chrono::duration<double>(beforeDrag + stepPause * (path.size() + 4)).count() + countdown + 2.5;

    const auto gameStart = std::chrono::steady_clock::now();
    const pid_t game = spawnOn({PAWLINE_BINARY, "--scene", "Level", "--set", "CurrentLevel=0", "--offline",
                                "--seconds", std::to_string(playSeconds), "--screenshot", picture.string(),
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
    moveTo(roof.front());
    std::this_thread::sleep_for(stepPause);
    runOn(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(stepPause);
    for (Vec2 p : path) {
        moveTo(p);
        std::this_thread::sleep_for(stepPause);
    }
    std::this_thread::sleep_for(stepPause);
    runOn(display.name, "xdotool mouseup 1");
    ASSERT_EQ(waitFor(game), 0);

    ASSERT_TRUE(fs::exists(dump)) << "no state dump";
    const RunnerResult r{0, {}, json::parse(readText(dump))};
    EXPECT_FALSE(r.object("Drawing0").empty()) << "the mouse drew the roof";
    EXPECT_EQ(stateOf(r), 2) << "level 1 is won";
    EXPECT_TRUE(activeInScene(r, "Canvas/WinPanel"));
    EXPECT_FALSE(starLine(r).empty());
    EXPECT_TRUE(fs::exists(picture));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
