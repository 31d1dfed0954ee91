// In a real window under a virtual display: xdotool draws the solution of level 1 with the mouse and the
// win screen opens.

#include <chrono>

#include "smash_test_support.h"
#include "support/virtual_display.h"

namespace pawline::test {
namespace {

using namespace std::chrono_literals;

const fs::path pictures = PAWLINE_TEST_OUTPUT_DIR;

/// Window pixels of a world point: the 540 x 960 window shows 20 world units of height.
Pixel pixelOf(Vec2 world) {
    constexpr float ppu = 960.0f / 20.0f;
    return {static_cast<int>((world.x + 270.0f / ppu) * ppu), static_cast<int>((10.0f - world.y) * ppu)};
}

TEST(SmashWindow, MouseDrawsTheSolutionOfLevelOneAndTheWinScreenOpens) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(230)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window");
    const fs::path shot = pictures / "smash_window_win.png";
    const fs::path dump = dir / "dump.json";
    const std::string data = (dir / "data").string();

    // A first short run tells how long this machine takes to build the scene and how fast it draws.
    GameWindow game(display);
    const GamePace& pace = game.measurePace(
        {PAWLINE_BINARY, "--scene", "ViduReRivar", "--set", "SmashLevels=1", "--data-dir", data},
        dir / "first.json");
    ASSERT_EQ(pace.status, 0);
    // The solution of level 1: a short bar over the enemy in its cup.
    constexpr int steps = 24;
    const Vec2 from{2.1f, 3.0f}, to{3.1f, 3.0f};
    std::vector<Pixel> path;
    for (int step = 0; step <= steps; ++step)
        path.push_back(pixelOf(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps))));
    const auto stepPause = pace.frames(3, 80ms);
    const auto beforeDrag = pace.ready(1s);
    // Play on until the chain has fallen and the win screen has been open a while.
    const double playSeconds =
        std::chrono::duration<double>(beforeDrag + stepPause * (steps + 4)).count() + 5.0;

    ASSERT_TRUE(game.open({PAWLINE_BINARY, "--scene", "ViduReRivar", "--set", "SmashLevels=1", "--seconds",
                           std::to_string(playSeconds), "--screenshot", shot.string(), "--dump-state",
                           dump.string(), "--data-dir", data}))
        << "the window did not open";
    game.waitUntilPlayed(1s);
    game.drag(path, stepPause, stepPause);
    ASSERT_EQ(game.finish(), 0);

    const RunnerResult r = readDump(dump);
    ASSERT_TRUE(r.dump.is_object()) << "no state dump";
    const nlohmann::json& win = r.object("Canvas/WinPanel");
    ASSERT_FALSE(win.empty());
    EXPECT_TRUE(win["activeInHierarchy"].get<bool>()) << "the win screen did not open";
    ASSERT_FALSE(r.object("lineManager").empty());
    int bubbles = 0;
    for (const auto& o : r.dump["objects"]) bubbles += o["path"] == "lineManager/Bubble" ? 1 : 0;
    EXPECT_GT(bubbles, 5) << "the mouse drew no chain";
    EXPECT_TRUE(fs::exists(shot));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
