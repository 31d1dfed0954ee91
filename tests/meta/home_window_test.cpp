// The home screen in a real window on a virtual display, pressed with the mouse and the keyboard through
// xdotool, as a player on the desktop would.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/game_runs.h"
#include "support/virtual_display.h"

namespace pawline {
namespace {

using namespace std::chrono_literals;
using namespace testing_support;
namespace fs = std::filesystem;

class HomeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(display.start(210)) << "cannot start Xvfb";
        dir = scratchDir("home_window");
        game = std::make_unique<GameWindow>(display);
    }
    void TearDown() override {
        game.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }

    /// Starts the game in a window for `seconds` of play and waits for it to show, to build its scene
    /// and for the advertising splash to go.
    bool open(double seconds, std::vector<std::string> extra) {
        // The short run keeps its saved progress apart: the real one starts as a first launch does.
        const GamePace& pace = game->measurePace({PAWLINE_BINARY, "--data-dir", (dir / "pace-data").string()},
                                                 dir / "pace.json");
        const double loading = std::chrono::duration<double>(pace.loading).count();
        std::vector<std::string> args = {PAWLINE_BINARY, "--data-dir", (dir / "data").string()};
        args.insert(args.end(), {"--dump-state", (dir / "dump.json").string(), "--seconds",
                                 std::to_string(seconds + loading)});
        args.insert(args.end(), extra.begin(), extra.end());
        if (!game->open(args)) return false;
        game->waitUntilPlayed(3000ms);
        return true;
    }
    /// A mouse click at window pixels of the 540 x 960 window (half the canvas units, y from the top).
    void tap(int x, int y) { game->tap({x, y}, 700ms); }
    void key(const std::string& name) {
        game->key(name);
        game->waitFrames(10, 500ms);
    }
    RunnerResult dump() const { return readDump(dir / "dump.json"); }
    static bool shown(const RunnerResult& r, const std::string& path) {
        return r.object(path).value("activeInHierarchy", false);
    }

    VirtualDisplay display;
    fs::path dir;
    std::unique_ptr<GameWindow> game;
};

TEST_F(HomeWindow, AClickOnSettingsOpensItsPanelAndTheToggleSwitchesMusicOff) {
    const fs::path picture = dir / "settings.png";
    ASSERT_TRUE(open(7, {"--screenshot", picture.string()})) << "the window did not open";
    tap(483, 52);   // the settings button, top right
    tap(357, 418);  // the music toggle
    ASSERT_EQ(game->finish(), 0);
    const RunnerResult r = dump();
    EXPECT_TRUE(shown(r, "Canvas/SettingPanel"));
    EXPECT_FALSE(shown(r, "Canvas/Home/Logo"));
    EXPECT_EQ(r.dump["prefs"].value("Music", -1), 1);
    EXPECT_TRUE(fs::exists(picture) && fs::file_size(picture) > 10000) << "the last frame is saved";
}

TEST_F(HomeWindow, RateOpensTheStorePageThroughTheBrowserAndEscapeThenYesQuits) {
    // The browser is `true`: it takes the address as its one argument and ends at once.
    ASSERT_TRUE(open(30, {"--app", "browser=true", "--app", "package=com.pawline.game"}))
        << "the window did not open";
    tap(105, 830);  // the rate button, bottom left, above the banner
    tap(185, 595);  // the dialog's yes
    key("Escape");  // nothing is open now: the back button asks whether to quit
    tap(185, 720);  // the exit question's yes, under the medium rectangle's place
    ASSERT_EQ(game->finish(), 0) << "quitting from the exit question is a clean end";
    const RunnerResult r = dump();
    const nlohmann::json& doc = r.dump;
    ASSERT_EQ(doc["addresses"].size(), 1u);
    EXPECT_EQ(doc["addresses"][0]["address"],
              "https://play.google.com/store/apps/details?id=com.pawline.game");
    EXPECT_EQ(doc["addresses"][0]["outcome"], "opened");
    EXPECT_TRUE(shown(r, "Canvas/ExitPanel"));
    EXPECT_LT(doc["time"].get<double>(), 25.0 + std::chrono::duration<double>(game->pace().loading).count())
        << "the game ended at the yes, not at the end of its play time";
}

}  // namespace
}  // namespace pawline
