// The screens as the game draws them, saved in the test output folder for a person to look at: a stroke
// being drawn, a bomb's blast, the win and the fail screens. Each is also checked where it must show.

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "smash_test_support.h"
#include "support/saved_picture.h"

namespace pawline::test {
namespace {

const fs::path pictures = PAWLINE_TEST_OUTPUT_DIR;

/// Window pixels of a world point: 540 x 960, 48 pixels per world unit, the camera at the origin.
std::pair<int, int> pixelOf(Vec2 world) {
    // The y axis flips, since window rows count down from the top: world (2.6, 3.0) gives 270 +
    // 124.8 and 480 - 144, cut to pixel (394, 336).
    return {static_cast<int>(270.0f + 48.0f * world.x), static_cast<int>(480.0f - 48.0f * world.y)};
}

/// The solution of a level, cut before its first release when `held` is set.
fs::path scriptFor(const fs::path& dir, int level, bool held) {
    std::ifstream in(fs::path(PAWLINE_LEVEL_SOLUTIONS_DIR) / (std::to_string(level) + ".json"));
    nlohmann::json events = nlohmann::json::parse(in);
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& e : events) {
        // Without its "up" event the script leaves the finger down, so the stroke is still being
        // drawn when the picture is taken.
        if (held && e["type"] == "up") break;
        kept.push_back(e);
    }
    // The "h" keeps the held and the full script of one level apart: the test writes both for
    // level 1 before its first run, and the later would otherwise overwrite the earlier.
    const fs::path file = dir / ("script" + std::to_string(level) + (held ? "h" : "") + ".json");
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the runner reads it.
    std::ofstream(file) << kept.dump();
    return file;
}

// Writes a stroke only 0.8 units long, from x = -4.5 to -3.7, for the fail screen. The eighth move
// falls at 0.5 + 8/60, about 0.63 s, which keeps the events in time order before the release at
// 0.7 s.
fs::path cornerScript(const fs::path& dir) {
    nlohmann::json events = nlohmann::json::array();
    events.push_back({{"t", 0.5}, {"type", "down"}, {"world", {-4.5, 2.0}}});
    for (int i = 1; i <= 8; ++i)
        events.push_back({{"t", 0.5 + i / 60.0}, {"type", "move"}, {"world", {-4.5 + 0.1 * i, 2.0}}});
    events.push_back({{"t", 0.7}, {"type", "up"}, {"world", {-3.7, 2.0}}});
    const fs::path file = dir / "corner.json";
    std::ofstream(file) << events.dump();
    return file;
}

// Runs the game through the shell and waits for it; returns its exit status, or -1 if the shell
// did not exit normally. The data folder is named by level, so both level 1 pictures share one.
int shoot(const fs::path& dir, int level, const fs::path& script, double seconds, const fs::path& png) {
    std::ostringstream command;
    command << PAWLINE_BINARY << " --headless --scene ViduReRivar --set SmashLevels=" << level << " --script "
            << script.string() << " --seconds " << seconds << " --screenshot " << png.string()
            << " --data-dir " << (dir / ("data" + std::to_string(level))).string() << " 2>/dev/null";
    const int raw = std::system(command.str().c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(SmashScreenshots, DrawingBlastWinAndFailShowWhatTheyMust) {
    const fs::path dir = scratchDir("shots");
    using Check = std::function<bool(const std::array<int, 3>&)>;
    // Blue must also lead red by more than 50, so a pale grey such as (180, 180, 200) does not
    // pass for a bubble.
    const Check bubbleBlue = [](const auto& c) { return c[2] > 150 && c[2] > c[0] + 50; };
    const Check blastFire = [](const auto& c) { return c[0] > 220 && c[2] < 170; };
    const Check panelCream = [](const auto& c) { return c[0] > 235 && c[1] > 230 && c[2] > 215; };
    const Check headerRed = [](const auto& c) { return c[0] > 200 && c[1] < 150; };
    struct Case {
        const char* name;
        int level;
        fs::path script;
        double seconds;
        std::vector<std::pair<Vec2, Check>> looks;
    };
    const Case cases[] = {
        {"smash_level1_drawing.png", 1, scriptFor(dir, 1, true), 0.85, {{{2.6f, 3.0f}, bubbleBlue}}},
        {"smash_level6_blast.png", 6, scriptFor(dir, 6, false), 2.2, {{{2.9f, -5.3f}, blastFire}}},
        {"smash_win.png",
         1,
         scriptFor(dir, 1, false),
         12.0,
         {{{-3.4f, -1.0f}, panelCream}, {{0.0f, 6.6f}, headerRed}}},
        {"smash_fail.png",
         2,
         cornerScript(dir),
         19.0,
         {{{-3.4f, -1.0f}, panelCream}, {{0.0f, 5.9f}, headerRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path png = pictures / c.name;
        // A picture left by an earlier run must not pass for this one if the game saves nothing.
        fs::remove(png);
        ASSERT_EQ(shoot(dir, c.level, c.script, c.seconds, png), 0);
        Picture picture(png);
        ASSERT_TRUE(picture.ok());
        for (const auto& [where, check] : c.looks) {
            const auto [x, y] = pixelOf(where);
            const auto colour = picture.rgb(x, y);
            EXPECT_TRUE(check(colour)) << "at (" << where.x << ", " << where.y << "): " << colour[0] << " "
                                       << colour[1] << " " << colour[2];
        }
    }
    // Only the scripts and game data go; the pictures lie in the output folder and stay.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
