// The game in a real window under a virtual X display: hiding the window and showing it again, and its
// focus going and coming, reach the AdsManager as the phone's pause and focus reports. Skipped where Xvfb or
// xdotool is missing.

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(WindowEvents, HidingAndShowingTheWindowPauseAndResumeTheGame) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(153)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window_events");
    const fs::path dump = dir / "dump.json";
    // How long this machine needs to build the scene, and how long a frame lasts: the waits below follow.
    GameWindow game(display);
    const GamePace& pace =
        game.measurePace({PAWLINE_BINARY, "--scene", "Sandbox", "--data-dir", (dir / "pace-data").string()},
                         dir / "pace.json");
    const double loading = std::chrono::duration<double>(pace.loading).count();
    ASSERT_TRUE(game.open({PAWLINE_BINARY, "--scene", "Sandbox", "--seconds", std::to_string(5 + loading),
                           "--dump-state", dump.string(), "--data-dir", dir.string()}))
        << "the window did not open";
    game.waitUntilPlayed(1500ms);
    game.command("windowfocus --sync");
    game.waitFrames(10, 300ms);
    game.command("windowunmap --sync");
    game.waitFrames(10, 400ms);
    game.command("windowmap --sync");
    game.waitFrames(10, 300ms);
    game.command("windowfocus --sync");

    EXPECT_EQ(game.finish(), 0);
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no state dump";
    const auto doc = nlohmann::json::parse(in);
    auto logged = [&](const std::string& line) {
        for (const auto& e : doc["log"]) {
            if (e["message"] == line) return true;
        }
        return false;
    };
    EXPECT_TRUE(logged("On Pause called")) << "hidden: the app went to the background";
    std::vector<std::string> reports;
    for (const auto& r : doc["lifecycle"]) reports.push_back(r["report"]);
    const auto pause = std::find(reports.begin(), reports.end(), "pause");
    ASSERT_NE(pause, reports.end()) << doc["lifecycle"].dump();
    EXPECT_NE(std::find(pause, reports.end(), "resume"), reports.end()) << "shown again, it came back";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
