// The home screen in a real window on a virtual display, pressed with the mouse and the keyboard through
// xdotool, as a player on the desktop would.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/virtual_display.h"

namespace pawline {
namespace {

using namespace std::chrono_literals;
using namespace testing_support;
namespace fs = std::filesystem;

class HomeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(display.start(210)) << "cannot start Xvfb";
        dir = fs::temp_directory_path() / ("pawline_home_window_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    /// Starts the game in a window for `seconds` of play and waits for it to show, to build its scene
    /// (as long as a first short run took, and half as long again) and for the advertising splash to go.
    bool open(double seconds, std::vector<std::string> extra) {
        // The short run keeps its saved progress apart: the real one starts as a first launch does.
        pace = measureGamePace(display.name, {PAWLINE_BINARY, "--data-dir", (dir / "pace-data").string()},
                               dir / "pace.json");
        const double loading = std::chrono::duration<double>(pace.loading).count();
        std::vector<std::string> args = {PAWLINE_BINARY, "--data-dir", (dir / "data").string()};
        args.insert(args.end(), {"--dump-state", (dir / "dump.json").string(), "--seconds",
                                 std::to_string(seconds + loading)});
        args.insert(args.end(), extra.begin(), extra.end());
        const auto started = std::chrono::steady_clock::now();
        game = spawnOn(args, display.name);
        if (game <= 0) return false;
        for (int i = 0; i < 100 && window.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            window = runOn(display.name, "xdotool search --name Pawline | head -n 1");
        }
        std::this_thread::sleep_until(started + pace.loading * 3 / 2 + pace.play(3000ms));
        return !window.empty();
    }
    /// A mouse click at window pixels of the 540 x 960 window (half the canvas units, y from the top),
    /// each step held for a few frames so that the game sees it.
    void tap(int x, int y) {
        runOn(display.name,
              "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(pace.frames(4, 150ms));
        runOn(display.name, "xdotool mousedown 1");
        std::this_thread::sleep_for(pace.frames(4, 120ms));
        runOn(display.name, "xdotool mouseup 1");
        std::this_thread::sleep_for(pace.frames(12, 700ms));
    }
    void key(const std::string& name) {
        runOn(display.name, "xdotool key --window " + window + " " + name);
        std::this_thread::sleep_for(pace.frames(10, 500ms));
    }
    /// Waits for the game to end; its exit status.
    int finish() {
        int status = 0;
        if (waitpid(game, &status, 0) != game || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    nlohmann::json dump() {
        std::ifstream in(dir / "dump.json");
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }
    static bool shown(const nlohmann::json& doc, const std::string& path) {
        for (const auto& o : doc["objects"]) {
            if (o["path"] == path) return o["activeInHierarchy"].get<bool>();
        }
        return false;
    }

    VirtualDisplay display;
    fs::path dir;
    pid_t game = -1;
    std::string window;
    GamePace pace;
};

TEST_F(HomeWindow, AClickOnSettingsOpensItsPanelAndTheToggleSwitchesMusicOff) {
    const fs::path picture = dir / "settings.png";
    ASSERT_TRUE(open(7, {"--screenshot", picture.string()})) << "the window did not open";
    tap(483, 52);   // the settings button, top right
    tap(357, 418);  // the music toggle
    ASSERT_EQ(finish(), 0);
    const auto doc = dump();
    EXPECT_TRUE(shown(doc, "Canvas/SettingPanel"));
    EXPECT_FALSE(shown(doc, "Canvas/Home/Logo"));
    EXPECT_EQ(doc["prefs"].value("Music", -1), 1);
    EXPECT_TRUE(fs::exists(picture) && fs::file_size(picture) > 10000) << "the last frame is saved";
}

TEST_F(HomeWindow, RateOpensTheStorePageThroughTheBrowserAndEscapeThenYesQuits) {
    // The browser is `true`: it takes the address as its one argument and ends at once.
    ASSERT_TRUE(open(30, {"--app", "browser=true", "--app", "package=com.pawline.game"}))
        << "the window did not open";
    tap(105, 810);  // the rate button, bottom left, above the banner
    tap(185, 595);  // the dialog's yes
    key("Escape");  // nothing is open now: the back button asks whether to quit
    tap(185, 595);  // the exit question's yes
    ASSERT_EQ(finish(), 0) << "quitting from the exit question is a clean end";
    const auto doc = dump();
    ASSERT_EQ(doc["addresses"].size(), 1u);
    EXPECT_EQ(doc["addresses"][0]["address"],
              "https://play.google.com/store/apps/details?id=com.pawline.game");
    EXPECT_EQ(doc["addresses"][0]["outcome"], "opened");
    EXPECT_TRUE(shown(doc, "Canvas/ExitPanel"));
    EXPECT_LT(doc["time"].get<double>(), 25.0 + std::chrono::duration<double>(pace.loading).count())
        << "the game ended at the yes, not at the end of its play time";
}

}  // namespace
}  // namespace pawline
