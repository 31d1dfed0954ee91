// What the player sees: a stroke drawn with the mouse in a real window (under a virtual X display, driven
// by xdotool) becomes a falling body in the sandbox, and a headless screenshot of a scripted stroke shows
// the line where it was drawn. The pictures are kept in the build folder for a person to look at.

#include <signal.h>
#include <spawn.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "drawing_test_support.h"
#include "support/virtual_display.h"

namespace pawline::test {
namespace {

using namespace std::chrono_literals;
using namespace testing_support;

const fs::path pictures = PAWLINE_TEST_OUTPUT_DIR;

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// A saved picture, read back pixel by pixel.
class Picture {
public:
    explicit Picture(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    /// The brightness (0..255, the mean of red, green and blue) at a pixel.
    int brightness(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const uint8_t* p = row + x * 4;
        return (p[0] + p[1] + p[2]) / 3;
    }
    /// The darkest pixel within radius of (x, y).
    int darkestNear(int x, int y, int radius) const {
        int darkest = 255;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < width() && py < height()) darkest = std::min(darkest, brightness(px, py));
            }
        }
        return darkest;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

/// Window pixels of a world point: 540 x 960, 48 pixels per world unit, the camera at the origin.
Vec2 pixelOf(Vec2 world) { return {270.0f + 48.0f * world.x, 480.0f - 48.0f * world.y}; }

TEST(Screenshots, AScriptedStrokeShowsWhereItWasDrawn) {
    const fs::path dir = scratchDir("screenshot");
    nlohmann::json script = nlohmann::json::array();
    const Vec2 from{-2.5f, 4.5f}, to{2.5f, 4.0f};
    const double end = scriptDrag(script, 0.2, from, to, false);
    const fs::path held = pictures / "drawing_headless_held.png";
    const fs::path fallen = pictures / "drawing_headless_fallen.png";
    const RunnerResult drawing = runScenario(dir, "Sandbox", script, end + 0.2, "--screenshot " + held.string());
    ASSERT_EQ(drawing.status, 0) << drawing.err;
    script.push_back(event(end + 0.2, "up", to));
    const RunnerResult after = runScenario(dir, "Sandbox", script, end + 3.0, "--screenshot " + fallen.string());
    ASSERT_EQ(after.status, 0) << after.err;

    Picture picture(held);
    ASSERT_TRUE(picture.ok()) << held;
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    // The black line runs where the finger went; the sky around it stays light.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const Vec2 p = pixelOf(from + (to - from) * t);
        EXPECT_LT(picture.darkestNear(static_cast<int>(p.x), static_cast<int>(p.y), 3), 60) << "on the line at " << t;
        EXPECT_GT(picture.brightness(static_cast<int>(p.x), static_cast<int>(p.y) - 40), 150) << "sky above it at " << t;
    }
    Picture later(fallen);
    ASSERT_TRUE(later.ok()) << fallen;
    const Vec2 middle = pixelOf((from + to) * 0.5f);
    EXPECT_GT(later.darkestNear(static_cast<int>(middle.x), static_cast<int>(middle.y), 3), 150)
        << "the line has fallen away from where it was drawn";
    fs::remove_all(dir);
}

TEST(Screenshots, AMouseDragInARealWindowBecomesAFallingBody) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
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
    const fs::path firstDump = dir / "first.json";
    const auto firstStart = std::chrono::steady_clock::now();
    const pid_t first = spawnOn({PAWLINE_BINARY, "--scene", "Sandbox", "--seconds", "1", "--screenshot", before.string(),
                                 "--dump-state", firstDump.string(), "--data-dir", data},
                                display.name);
    ASSERT_GT(first, 0);
    ASSERT_EQ(waitFor(first), 0);
    const auto firstRun = std::chrono::steady_clock::now() - firstStart;
    const auto framesInASecond = nlohmann::json::parse(readText(firstDump)).value("frame", 0);
    ASSERT_GT(framesInASecond, 0);
    // A frame takes at most a tenth of a game second (a slower one counts as that), so the frames tell the
    // pace unless they are that slow; then the whole run's wall time bounds it.
    const auto framePeriod =
        framesInASecond >= 10 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(1s) / framesInASecond
                              : firstRun / framesInASecond;
    const auto loading = std::max<std::chrono::steady_clock::duration>(firstRun - 1s, 0s);
    // Each move waits for three frames, so that every one is seen in a frame of its own and becomes a point.
    constexpr int steps = 28;
    const auto stepPause = std::max<std::chrono::steady_clock::duration>(60ms, framePeriod * 3);
    const auto beforeDrag = loading * 3 / 2 + 1s;
    // The game plays until the drag is over and the body has had three seconds to fall (game time runs no
    // faster than the clock).
    const double playSeconds =
        std::chrono::duration<double>(beforeDrag + stepPause * (steps + 4) + 300ms).count() + 3.0;

    const auto gameStart = std::chrono::steady_clock::now();
    const pid_t game = spawnOn({PAWLINE_BINARY, "--scene", "Sandbox", "--seconds", std::to_string(playSeconds),
                                "--screenshot", after.string(), "--dump-state", dump.string(), "--data-dir", data},
                               display.name);
    ASSERT_GT(game, 0);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = runOn(display.name, "xdotool search --name Pawline | head -n 1");
    }
    if (window.empty()) kill(game, SIGTERM);
    ASSERT_FALSE(window.empty()) << "the window did not open";
    // The window opens before the scene is built; a drag that arrived before the first frame would come in
    // as one tap.
    std::this_thread::sleep_until(gameStart + beforeDrag);
    auto moveTo = [&](Vec2 world) {
        const Vec2 p = pixelOf(world);
        runOn(display.name, "xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(p.x)) + " " +
                                 std::to_string(static_cast<int>(p.y)));
    };
    // Across the free part of the sky.
    const Vec2 from{-2.5f, 4.5f}, to{2.5f, 4.0f};
    moveTo(from);
    std::this_thread::sleep_for(stepPause);
    runOn(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(stepPause);
    for (int step = 1; step <= steps; ++step) {
        moveTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        std::this_thread::sleep_for(stepPause);
    }
    std::this_thread::sleep_for(stepPause);
    runOn(display.name, "xdotool mouseup 1");
    ASSERT_EQ(waitFor(game), 0);

    ASSERT_TRUE(fs::exists(dump)) << "no state dump";
    const RunnerResult r{0, {}, nlohmann::json::parse(readText(dump))};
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
