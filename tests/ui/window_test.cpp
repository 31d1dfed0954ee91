// The real window under a virtual X display, driven by xdotool: the window opens, a mouse drag draws a
// polyline, a click on a button runs its actions. Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_runs.h"
#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

TEST(Window, OpensDrawsWithADragAndRunsAButtonClick) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(93)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window");
    const fs::path dump = dir / "dump.json";
    const std::string assets = std::string(PAWLINE_TEST_DATA_DIR) + "/assets";
    // How long this machine needs to build the scene, and how long a frame lasts: the waits below follow.
    GameWindow game(display);
    const GamePace& pace = game.measurePace({PAWLINE_BINARY, "--scene", "WindowTest", "--assets", assets,
                                             "--data-dir", (dir / "pace-data").string()},
                                            dir / "pace.json");
    const double loading = std::chrono::duration<double>(pace.loading).count();
    ASSERT_TRUE(
        game.open({PAWLINE_BINARY, "--scene", "WindowTest", "--assets", assets, "--seconds",
                   std::to_string(12 + loading), "--dump-state", dump.string(), "--data-dir", dir.string()}))
        << "the window did not open";
    game.waitUntilPlayed(700ms);
    // The window is 540 x 960, 48 pixels per world unit, the camera at the origin. Each step waits a few of
    // the game's frames: calls sent without pauses would land in one frame.
    std::vector<Pixel> path;
    for (int step = 0; step <= 12; ++step) path.push_back({126 + step * 24, 384 - step * 8});
    game.drag(path, pace.frames(4, 150ms), pace.frames(3, 60ms));
    game.waitFrames(4, 200ms);
    game.tap({270, 860}, 150ms);  // the Go button

    EXPECT_EQ(game.finish(), 0);
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no state dump";
    const auto doc = nlohmann::json::parse(in);
    int points = 0;
    float firstX = 0, lastX = 0;
    bool clicked = false, bannerHidden = false;
    for (const auto& o : doc["objects"]) {
        for (const auto& c : o["components"]) {
            if (o["name"] == "Trail" && c["type"] == "LineRenderer") {
                points = c["positionCount"];
                if (points > 1) {
                    firstX = c["positions"].front()[0];
                    lastX = c["positions"].back()[0];
                }
            }
            if (o["name"] == "Go" && c["type"] == "Button") clicked = c["clicks"] == 1;
        }
        if (o["path"] == "Canvas/Banner") bannerHidden = o["active"] == false;
    }
    EXPECT_GT(points, 8);
    EXPECT_NEAR(firstX, -3.0f, 0.3f);
    EXPECT_NEAR(lastX, 3.0f, 0.3f);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(bannerHidden);
    bool logged = false;
    for (const auto& e : doc["log"]) logged = logged || e["message"] == "Go clicked";
    EXPECT_TRUE(logged);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
