// The game in a real window under a virtual X display: hiding the window and showing it again, and its
// focus going and coming, reach the AdsManager as the phone's pause and focus reports. Skipped where Xvfb or
// xdotool is missing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

TEST(WindowEvents, HidingAndShowingTheWindowPauseAndResumeTheGame) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(153)) << "cannot start Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("pawline_window_events_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const pid_t game = spawnOn({PAWLINE_BINARY, "--scene", "Sandbox", "--seconds", "5", "--dump-state",
                                dump.string(), "--data-dir", dir.string()},
                               display.name);
    ASSERT_GT(game, 0);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = runOn(display.name, "xdotool search --name Pawline | head -n 1");
    }
    ASSERT_FALSE(window.empty()) << "the window did not open";
    std::this_thread::sleep_for(1500ms);
    runOn(display.name, "xdotool windowfocus --sync " + window);
    std::this_thread::sleep_for(300ms);
    runOn(display.name, "xdotool windowunmap --sync " + window);
    std::this_thread::sleep_for(400ms);
    runOn(display.name, "xdotool windowmap --sync " + window);
    std::this_thread::sleep_for(300ms);
    runOn(display.name, "xdotool windowfocus --sync " + window);

    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
