// Level 1 in a real window under a virtual X display: xdotool draws the solution's roof over the dog with
// the mouse, and the win panel comes up. Skipped where Xvfb or xdotool is missing.

#include <algorithm>
#include <chrono>

#include "rescue_test_support.h"
#include "support/virtual_display.h"

namespace pawline::test {
namespace {

using namespace std::chrono_literals;

/// Window pixels of a world point: 540 x 960, 48 pixels per world unit, the camera at the origin.
Pixel pixelOf(Vec2 world) {
    return {static_cast<int>(270.0f + world.x * 48.0f), static_cast<int>(480.0f - world.y * 48.0f)};
}

TEST(LevelWindow, TheMouseDrawsLevelOnesRoofAndTheWinPanelComes) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(170)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window");
    const fs::path dump = dir / "dump.json";
    const fs::path picture = fs::path(PAWLINE_TEST_OUTPUT_DIR) / "level1_window_win.png";
    const std::string data = (dir / "data").string();

    // A first second of level 1 tells how long this machine takes to build the scene and how fast it draws.
    GameWindow game(display);
    const GamePace& pace = game.measurePace(
        {PAWLINE_BINARY, "--scene", "Level", "--set", "CurrentLevel=0", "--offline", "--data-dir", data},
        dir / "first.json");
    ASSERT_EQ(pace.status, 0);
    ASSERT_GT(pace.framesInASecond, 0);
    // Each move waits for three frames, so that every one is seen in a frame of its own.
    const auto stepPause = pace.frames(3, 50ms);
    const auto beforeDrag = pace.ready(1s);

    // The roof of the level's solution, from the ground on the dog's left to the ground on its right.
    const std::vector<Vec2> roof = {
        {-1.9f, -7.85f}, {-1.3f, -6.1f}, {0.0f, -5.85f}, {1.3f, -6.1f}, {1.9f, -7.85f}};
    std::vector<Pixel> path = {pixelOf(roof.front())};
    for (size_t i = 1; i < roof.size(); ++i) {
        const int steps = std::max(1, static_cast<int>(std::ceil(distance(roof[i - 1], roof[i]) / 0.12f)));
        for (int s = 1; s <= steps; ++s)
            path.push_back(pixelOf(roof[i - 1] + (roof[i] - roof[i - 1]) * (static_cast<float>(s) / steps)));
    }
    // Play on through the countdown and the second before the win panel.
    const double countdown = countdownOf(1);
    const double playSeconds =
        std::chrono::duration<double>(beforeDrag + stepPause * (path.size() + 3)).count() + countdown + 2.5;

    // The bees' paths follow the seed; the one stroke this test draws is proven under seed 1.
    ASSERT_TRUE(game.open({PAWLINE_BINARY, "--scene", "Level", "--set", "CurrentLevel=0", "--offline",
                           "--seed", "1", "--seconds", std::to_string(playSeconds), "--screenshot",
                           picture.string(), "--dump-state", dump.string(), "--data-dir", data}))
        << "the window did not open";
    game.waitUntilPlayed(1s);
    game.drag(path, stepPause, stepPause);
    ASSERT_EQ(game.finish(), 0);

    ASSERT_TRUE(fs::exists(dump)) << "no state dump";
    const RunnerResult r = readDump(dump);
    EXPECT_FALSE(r.object("Drawing0").empty()) << "the mouse drew the roof";
    EXPECT_EQ(stateOf(r), 2) << "level 1 is won";
    EXPECT_TRUE(activeInScene(r, "Canvas/WinPanel"));
    EXPECT_FALSE(starLine(r).empty());
    EXPECT_TRUE(fs::exists(picture));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// The phone's back key (Escape) while the HUD's skip video plays, in a real window: the video's screen
// takes it and closes, without the skip, and the level it covered is still there to be played.
TEST(LevelWindow, TheBackKeyDuringAVideoClosesTheVideoAndTheLevelStays) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(200)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window_back");
    const fs::path dump = dir / "dump.json";
    const std::string data = (dir / "data").string();
    GameWindow game(display);
    const GamePace& pace = game.measurePace(
        {PAWLINE_BINARY, "--scene", "Level", "--set", "CurrentLevel=0", "--offline", "--data-dir", data},
        dir / "first.json");
    ASSERT_EQ(pace.status, 0);
    // Without --seed a window takes its seed from the clock, so launches differ.
    const RunnerResult first = readDump(dir / "first.json");
    std::string seedLine;
    for (const auto& e : first.dump["log"]) {
        if (e["message"].get<std::string>().rfind("Random seed ", 0) == 0) seedLine = e["message"];
    }
    EXPECT_FALSE(seedLine.empty());
    EXPECT_NE(seedLine, "Random seed 1");
    // The script opens the skip offer and starts the video once the start-up pass has loaded it.
    const fs::path script = dir / "script.json";
    std::ofstream(script)
        << json{{"set", {{"CurrentLevel", 0}}},
                {"events",
                 {{{"t", 1.0}, {"type", "click"}, {"object", "Canvas/HUD/Skip"}},
                  {{"t", 7.0}, {"type", "click"}, {"object", "Canvas/SkipPanel/Panel/Watch"}}}}}
               .dump();
    ASSERT_TRUE(
        game.open({PAWLINE_BINARY, "--scene", "Level", "--app", "ads.fill-rate=1", "--script",
                   script.string(), "--seconds", "16", "--dump-state", dump.string(), "--data-dir", data}))
        << "the window did not open";
    // Well inside the video's fifteen seconds (7 to 22), however slow this machine is today.
    game.waitUntilPlayed(std::chrono::milliseconds(12000));
    game.command("windowfocus --sync");
    game.key("Escape");
    ASSERT_EQ(game.finish(), 0);

    const RunnerResult r = readDump(dump);
    ASSERT_FALSE(r.dump.is_null()) << "no state dump";
    std::vector<std::string> events;
    for (const auto& a : r.dump["ads"]) {
        if (a.value("format", "") == "rewarded")
            events.push_back(a["event"].get<std::string>() + " " + a.value("detail", ""));
    }
    auto has = [&](const std::string& line) {
        return std::find(events.begin(), events.end(), line) != events.end();
    };
    EXPECT_TRUE(has("closed closed early, no reward")) << ::testing::PrintToString(events);
    EXPECT_EQ(r.dump["scene"].value("name", ""), "Level") << "the level is still there";
    EXPECT_EQ(prefOf(r, "CurrentLevel"), 0) << "no skip for a video closed early";
    EXPECT_EQ(stateOf(r), 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
