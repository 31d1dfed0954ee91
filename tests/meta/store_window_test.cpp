// The shop in the real game window under a virtual X display, driven by xdotool as a mouse would: a tap on
// a lock opens the video offer, a drag that starts on another lock scrolls the grid and opens nothing.
// Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_runs.h"
#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

TEST(StoreWindow, TapOnALockOffersTheVideoAndADragScrollsTheGridInstead) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(180)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("store_window");
    const fs::path dump = dir / "dump.json";
    // How long this machine needs to build the scene, and how long a frame lasts: the waits below follow.
    GameWindow game(display);
    const GamePace& pace =
        game.measurePace({PAWLINE_BINARY, "--data-dir", (dir / "pace-data").string()}, dir / "pace.json");
    const double loading = std::chrono::duration<double>(pace.loading).count();
    ASSERT_TRUE(game.open({PAWLINE_BINARY, "--set", "coins=50", "--seconds", std::to_string(14 + loading),
                           "--dump-state", dump.string(), "--data-dir", dir.string()}))
        << "the window did not open";
    // The home screen opens under the advertising splash for its first 2 s, which takes no taps.
    game.waitUntilPlayed(3000ms);
    // Window pixels of the 540 x 960 window: half the canvas units, y from the top.
    game.tap({387, 52}, 600ms);   // the home screen's store button
    game.tap({379, 430}, 600ms);  // dog 1's lock: 100 coins, 50 in hand
    game.tap({270, 645}, 600ms);  // the offer's "no thanks"
    // A drag from dog 3's lock up by 260 pixels.
    std::vector<Pixel> upward;
    for (int step = 0; step <= 13; ++step) upward.push_back({379, 668 - step * 20});
    game.drag(upward, pace.frames(4, 150ms), pace.frames(2, 40ms));

    ASSERT_EQ(game.finish(), 0);
    const RunnerResult r = readDump(dump);
    ASSERT_TRUE(r.dump.is_object()) << "no state dump";
    const std::string shop = "Canvas/StoreSlot/StorePanel";
    auto clicks = [&](const std::string& path) { return r.component(path, "Button").value("clicks", -1); };
    EXPECT_EQ(clicks(shop + "/Window/Grid/Content/Item1/DogLock"), 1);
    EXPECT_EQ(clicks(shop + "/AdPanel/Window/NoThanks"), 1);
    EXPECT_EQ(clicks(shop + "/Window/Grid/Content/Item3/DogLock"), 0)
        << "the drag pressed the lock it began on";
    const auto& offer = r.object(shop + "/AdPanel");
    ASSERT_FALSE(offer.empty());
    EXPECT_FALSE(offer["activeInHierarchy"].get<bool>());
    const auto& grid = r.object(shop + "/Window/Grid");
    const auto& content = r.object(shop + "/Window/Grid/Content");
    ASSERT_TRUE(!grid.empty() && !content.empty());
    // The content's top starts at the viewport's top (575 above its centre) and may rise by what the
    // grid is taller than the viewport.
    const float risen = content["position"][1].get<float>() - grid["position"][1].get<float>() - 575.0f;
    EXPECT_GT(risen, 200.0f);
    EXPECT_LE(risen, 302.0f + 0.01f);
    EXPECT_EQ(r.dump["prefs"].value("coins", 0), 50);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
