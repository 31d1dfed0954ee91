// The shop in the real game window under a virtual X display, driven by xdotool as a mouse would: a tap on
// a lock opens the video offer, a drag that starts on another lock scrolls the grid and opens nothing.
// Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

TEST(StoreWindow, TapOnALockOffersTheVideoAndADragScrollsTheGridInstead) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(180)) << "cannot start Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("pawline_store_window_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    // How long this machine needs to build the scene, and how long a frame lasts: the waits below follow.
    const GamePace pace =
        measureGamePace(display.name, {PAWLINE_BINARY, "--data-dir", (dir / "pace-data").string()}, dir / "pace.json");
    const double loading = std::chrono::duration<double>(pace.loading).count();
    const auto started = std::chrono::steady_clock::now();
    const pid_t game = spawnOn({PAWLINE_BINARY, "--set", "coins=50", "--seconds", std::to_string(14 + loading),
                                "--dump-state", dump.string(), "--data-dir", dir.string()},
                               display.name);
    ASSERT_GT(game, 0);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = runOn(display.name, "xdotool search --name Pawline | head -n 1");
    }
    ASSERT_FALSE(window.empty()) << "the window did not open";
    // The scene is built (as long as the short run needed, and half as long again); the home screen then
    // opens under the advertising splash for its first 2 s, which takes no taps.
    std::this_thread::sleep_until(started + pace.loading * 3 / 2 + pace.play(3000ms));
    // Window pixels of the 540 x 960 window: half the canvas units, y from the top.
    auto to = [&](int x, int y) {
        runOn(display.name,
              "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    };
    auto tap = [&](int x, int y) {
        to(x, y);
        std::this_thread::sleep_for(pace.frames(4, 150ms));
        runOn(display.name, "xdotool mousedown 1");
        std::this_thread::sleep_for(pace.frames(4, 120ms));
        runOn(display.name, "xdotool mouseup 1");
        std::this_thread::sleep_for(pace.frames(12, 600ms));
    };
    tap(387, 52);   // the home screen's store button
    tap(379, 430);  // dog 1's lock: 100 coins, 50 in hand
    tap(270, 645);  // the offer's "no thanks"
    // A drag from dog 3's lock up by 260 pixels.
    to(379, 668);
    std::this_thread::sleep_for(pace.frames(4, 150ms));
    runOn(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(pace.frames(4, 100ms));
    for (int step = 1; step <= 13; ++step) {
        to(379, 668 - step * 20);
        std::this_thread::sleep_for(pace.frames(2, 40ms));
    }
    runOn(display.name, "xdotool mouseup 1");

    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no state dump";
    const auto doc = nlohmann::json::parse(in);
    const std::string shop = "Canvas/StoreSlot/StorePanel";
    auto clicks = [&](const std::string& path) {
        for (const auto& o : doc["objects"]) {
            if (o["path"] != path) continue;
            for (const auto& c : o["components"]) {
                if (c["type"] == "Button") return c["clicks"].get<int>();
            }
        }
        return -1;
    };
    auto find = [&](const std::string& path) -> const nlohmann::json* {
        for (const auto& o : doc["objects"]) {
            if (o["path"] == path) return &o;
        }
        return nullptr;
    };
    EXPECT_EQ(clicks(shop + "/Window/Grid/Content/Item1/DogLock"), 1);
    EXPECT_EQ(clicks(shop + "/AdPanel/Window/NoThanks"), 1);
    EXPECT_EQ(clicks(shop + "/Window/Grid/Content/Item3/DogLock"), 0)
        << "the drag pressed the lock it began on";
    const auto* offer = find(shop + "/AdPanel");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE((*offer)["activeInHierarchy"].get<bool>());
    const auto* grid = find(shop + "/Window/Grid");
    const auto* content = find(shop + "/Window/Grid/Content");
    ASSERT_TRUE(grid && content);
    // The content's top starts at the viewport's top (575 above its centre) and may rise by what the
    // grid is taller than the viewport.
    const float risen = (*content)["position"][1].get<float>() - (*grid)["position"][1].get<float>() - 575.0f;
    EXPECT_GT(risen, 200.0f);
    EXPECT_LE(risen, 302.0f + 0.01f);
    EXPECT_EQ(doc["prefs"].value("coins", 0), 50);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
