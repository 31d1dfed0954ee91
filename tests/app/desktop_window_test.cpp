// The desktop window as a player lives with it, in a real window on a virtual X display driven by xdotool:
// F11 fills the screen and gives it back, a resized window opens at that size next time, a hidden window's
// game stands still, and the mouse wheel scrolls the store. Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_runs.h"
#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

// The window's size as xdotool reports it ("540x960").
std::string windowSize(const VirtualDisplay& display) {
    const std::string id = runOn(display.name, "xdotool search --name Pawline | head -n 1");
    const std::string geometry = runOn(display.name, "xdotool getwindowgeometry " + id);
    const size_t at = geometry.find("Geometry: ");
    return at == std::string::npos ? geometry : geometry.substr(at + 10);
}

// A window manager on the display, as every desktop has: fullscreen is a request to it.
struct WindowManager {
    pid_t pid = -1;
    explicit WindowManager(const VirtualDisplay& display) {
        pid = spawnOn({"openbox", "--sm-disable"}, display.name);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    ~WindowManager() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(DesktopWindow, F11FillsTheScreenAndAResizedWindowOpensAtItsSizeNextTime) {
    if (!canDriveWindows() || !onPath("openbox")) GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(250)) << "cannot start Xvfb";
    WindowManager manager(display);
    const fs::path dir = scratchDir("desktop_window");
    const std::string data = (dir / "data").string();
    GameWindow game(display);
    const GamePace& pace =
        game.measurePace({PAWLINE_BINARY, "--data-dir", (dir / "pace").string()}, dir / "p.json");
    const double loading = std::chrono::duration<double>(pace.loading).count();
    ASSERT_TRUE(game.open({PAWLINE_BINARY, "--data-dir", data, "--seconds", std::to_string(5 + loading)}));
    game.waitUntilPlayed(1000ms);
    EXPECT_EQ(windowSize(display), "540x960");
    game.key("F11");
    game.waitFrames(20, 700ms);
    EXPECT_EQ(windowSize(display), "1024x1280") << "the virtual screen is 1024 x 1280";
    game.key("F11");
    game.waitFrames(20, 700ms);
    EXPECT_EQ(windowSize(display), "540x960");
    runOn(display.name, "xdotool search --name Pawline windowsize --sync %1 405 720");
    game.waitFrames(20, 700ms);
    EXPECT_EQ(windowSize(display), "405x720");
    ASSERT_EQ(game.finish(), 0);
    EXPECT_TRUE(fs::exists(dir / "data/window.json"));

    GameWindow again(display);
    again.measurePace({PAWLINE_BINARY, "--data-dir", (dir / "pace").string()}, dir / "p.json");
    ASSERT_TRUE(again.open({PAWLINE_BINARY, "--data-dir", data, "--seconds", std::to_string(2 + loading)}));
    again.waitUntilPlayed(1000ms);
    EXPECT_EQ(windowSize(display), "405x720") << "the window did not come back at the size it was left";
    ASSERT_EQ(again.finish(), 0);
    fs::remove_all(dir);
}

TEST(DesktopWindow, AMinimisedWindowsGameStandsStillAndTheWheelScrollsTheStore) {
    if (!canDriveWindows() || !onPath("openbox")) GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(260)) << "cannot start Xvfb";
    WindowManager manager(display);
    const fs::path dir = scratchDir("desktop_window_still");
    const fs::path dump = dir / "dump.json";
    GameWindow game(display);
    const GamePace& pace =
        game.measurePace({PAWLINE_BINARY, "--data-dir", (dir / "pace").string()}, dir / "p.json");
    const double loading = std::chrono::duration<double>(pace.loading).count();
    constexpr double playSeconds = 7.0;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.open({PAWLINE_BINARY, "--data-dir", (dir / "data").string(), "--seconds",
                           std::to_string(playSeconds + loading), "--dump-state", dump.string()}));
    // Past the splash, the store: three notches of the wheel down over its grid.
    game.waitUntilPlayed(3000ms);
    game.tap({387, 52}, 600ms);
    game.moveTo({270, 600});
    for (int notch = 0; notch < 3; ++notch) {
        runOn(display.name, "xdotool click 5");
        game.waitFrames(3, 60ms);
    }
    // Minimised for three seconds: the game's clock waits until the window is back in front.
    game.command("windowminimize --sync");
    std::this_thread::sleep_for(3000ms);
    game.command("windowactivate --sync");
    ASSERT_EQ(game.finish(), 0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(wall, playSeconds + loading + 2.5) << "the game's time ran on while its window was minimised";

    const RunnerResult r = readDump(dump);
    ASSERT_TRUE(r.dump.is_object()) << "no state dump";
    const std::string shop = "Canvas/StoreSlot/StorePanel/Window/Grid";
    const auto& grid = r.object(shop);
    const auto& content = r.object(shop + "/Content");
    ASSERT_TRUE(!grid.empty() && !content.empty());
    const float risen = content["position"][1].get<float>() - grid["position"][1].get<float>() - 575.0f;
    EXPECT_GT(risen, 200.0f) << "the wheel did not scroll the grid";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
