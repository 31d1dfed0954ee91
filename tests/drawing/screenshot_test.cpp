// What the player sees: a stroke drawn with the mouse in a real window (under a virtual X display, driven
// by xdotool) becomes a falling body in the sandbox, and a headless screenshot of a scripted stroke shows
// the line where it was drawn. The pictures are kept in the build folder for a person to look at.

#include <chrono>

#include "support/drawing_scene.h"
#include "support/saved_picture.h"
#include "support/virtual_display.h"

namespace pawline::test {
namespace {

using namespace std::chrono_literals;

const fs::path pictures = PAWLINE_TEST_OUTPUT_DIR;

/// Window pixels of a world point: 540 x 960, 48 pixels per world unit, the camera at the origin.
Vec2 pixelOf(Vec2 world) {
    return {270.0f + 48.0f * world.x, 480.0f - 48.0f * world.y};
}

TEST(Screenshots, AScriptedStrokeShowsWhereItWasDrawn) {
    const fs::path dir = scratchDir("screenshot");
    nlohmann::json script = nlohmann::json::array();
    const Vec2 from{-2.5f, 4.5f}, to{2.5f, 4.0f};
    const double end = scriptDrag(script, 0.2, from, to, false);
    const fs::path held = pictures / "drawing_headless_held.png";
    const fs::path fallen = pictures / "drawing_headless_fallen.png";
    const RunnerResult drawing =
        runScenario(dir, "Sandbox", script, end + 0.2, "--screenshot " + held.string());
    ASSERT_EQ(drawing.status, 0) << drawing.err;
    script.push_back(event(end + 0.2, "up", to));
    const RunnerResult after =
        runScenario(dir, "Sandbox", script, end + 3.0, "--screenshot " + fallen.string());
    ASSERT_EQ(after.status, 0) << after.err;

    Picture picture(held);
    ASSERT_TRUE(picture.ok()) << held;
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    // The black line runs where the finger went; the sky around it stays light.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const Vec2 p = pixelOf(from + (to - from) * t);
        EXPECT_LT(picture.darkestNear(static_cast<int>(p.x), static_cast<int>(p.y), 3), 60)
            << "on the line at " << t;
        EXPECT_GT(picture.brightness(static_cast<int>(p.x), static_cast<int>(p.y) - 40), 150)
            << "sky above it at " << t;
    }
    Picture later(fallen);
    ASSERT_TRUE(later.ok()) << fallen;
    const Vec2 middle = pixelOf((from + to) * 0.5f);
    EXPECT_GT(later.darkestNear(static_cast<int>(middle.x), static_cast<int>(middle.y), 3), 150)
        << "the line has fallen away from where it was drawn";
    fs::remove_all(dir);
}

TEST(Screenshots, AMouseDragInARealWindowBecomesAFallingBody) {
    if (!canDriveWindows()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(140)) << "cannot start Xvfb";
    const fs::path dir = scratchDir("window");
    const fs::path before = pictures / "drawing_window_before.png";
    const fs::path after = pictures / "drawing_window_after.png";
    const fs::path dump = dir / "dump.json";
    const std::string data = (dir / "data").string();

    // The sandbox as it opens, in the window, for one second of play. How long that takes tells how long
    // the game needs to build the scene on this machine (its sounds are made at load, which is slow in a
    // sanitizer build), and the frames it drew in that second how fast it draws.
    GameWindow game(display);
    const GamePace& pace = game.measurePace(
        {PAWLINE_BINARY, "--scene", "Sandbox", "--screenshot", before.string(), "--data-dir", data},
        dir / "first.json");
    ASSERT_EQ(pace.status, 0);
    ASSERT_GT(pace.framesInASecond, 0);
    // Each move waits for three frames, so that every one is seen in a frame of its own and becomes a point.
    constexpr int steps = 28;
    const auto stepPause = pace.frames(3, 60ms);
    // The window opens before the scene is built; a drag that arrived before the first frame would come in
    // as one tap.
    const auto beforeDrag = pace.ready(1s);
    // The game plays until the drag is over and the body has had three seconds to fall (game time runs no
    // faster than the clock).
    const double playSeconds =
        std::chrono::duration<double>(beforeDrag + stepPause * (steps + 4) + 300ms).count() + 3.0;

    ASSERT_TRUE(
        game.open({PAWLINE_BINARY, "--scene", "Sandbox", "--seconds", std::to_string(playSeconds),
                   "--screenshot", after.string(), "--dump-state", dump.string(), "--data-dir", data}))
        << "the window did not open";
    game.waitUntilPlayed(1s);
    // Across the free part of the sky.
    const Vec2 from{-2.5f, 4.5f}, to{2.5f, 4.0f};
    std::vector<Pixel> path;
    for (int step = 0; step <= steps; ++step) {
        const Vec2 p = pixelOf(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        path.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    game.drag(path, stepPause, stepPause);
    ASSERT_EQ(game.finish(), 0);

    ASSERT_TRUE(fs::exists(dump)) << "no state dump";
    const RunnerResult r = readDump(dump);
    const nlohmann::json& body = r.object("Drawing0");
    ASSERT_FALSE(body.empty()) << "no drawn body";
    EXPECT_EQ(body["layer"], "Drawing");
    EXPECT_EQ(RunnerResult::componentOf(body, "Rigidbody2D")["bodyType"], 0) << "dynamic";
    EXPECT_GT(RunnerResult::componentOf(body, "LineRenderer")["positionCount"].get<int>(), 20);
    EXPECT_LT(body["position"][1].get<float>(), -1.0f) << "drawn at the origin, it has fallen";
    EXPECT_EQ(r.object("DrawingManager")["active"], false);
    EXPECT_TRUE(Picture(before).ok());
    EXPECT_TRUE(Picture(after).ok());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
