// The real window under a virtual X display, driven by xdotool: the window opens, a mouse drag draws a
// polyline, a click on a button runs its actions. Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

TEST(Window, OpensDrawsWithADragAndRunsAButtonClick) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(93)) << "cannot start Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("pawline_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const pid_t game = spawnOn(
        {PAWLINE_BINARY, "--scene", "WindowTest", "--assets", std::string(PAWLINE_TEST_DATA_DIR) + "/assets",
         "--seconds", "12", "--dump-state", dump.string(), "--data-dir", dir.string()},
        display.name);
    ASSERT_GT(game, 0);

    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = runOn(display.name, "xdotool search --name Pawline | head -n 1");
    }
    ASSERT_FALSE(window.empty()) << "the window did not open";
    std::this_thread::sleep_for(700ms);
    // The window is 540 x 960, 48 pixels per world unit, the camera at the origin.
    auto to = [&](int x, int y) {
        runOn(display.name,
            "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    };
    // Calls sent without pauses would land in one frame; each waits a little.
    to(126, 384);
    std::this_thread::sleep_for(150ms);
    runOn(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(150ms);
    for (int step = 1; step <= 12; ++step) {
        to(126 + step * 24, 384 - step * 8);
        std::this_thread::sleep_for(60ms);
    }
    runOn(display.name, "xdotool mouseup 1");
    std::this_thread::sleep_for(200ms);
    to(270, 860);  // the Go button
    std::this_thread::sleep_for(200ms);
    runOn(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(150ms);
    runOn(display.name, "xdotool mouseup 1");

    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
