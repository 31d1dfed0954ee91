// Every shipped level is proven: its solution under tests/levels/vrr wins under five seeds, and weak
// attempts (no stroke, or a short stroke in a corner of the drawing area) do not.

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platform/physics/box_collider_2d.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

// Timed pointer events are replayed against the real scene frame by frame, and the outcome is read
// from the end panel that shows. The level files in the assets folder decide which levels exist,
// and that list feeds both the count check and the parameterized suite. Events come from a
// solution file or are built from the level's own drawing area; play turns either kind into a
// Result. They must be in time order, since play walks them with one forward index. Scenes share
// process-wide statics, so freshRun comes before each SmashScene is built.
struct Event {
    double t;
    std::string type;
    Vec2 world;
};

// A file that can't be opened, doesn't parse or isn't an array gives an empty list, which the
// caller asserts against. Each event must carry a world of two numbers; a missing t becomes 0, and
// a missing type is played as a move.
std::vector<Event> readScript(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Event> events;
    if (!in) return events;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_array()) return events;
    for (const auto& e : doc) {
        events.push_back({e.value("t", 0.0),
                          e.value("type", std::string()),
                          {e["world"][0].get<float>(), e["world"][1].get<float>()}});
    }
    return events;
}

// The set counts a level present as both .tmj and .json once and sorts by number, so 10 follows 9
// and the last element is the highest.
std::set<int> shippedLevels() {
    std::set<int> out;
    const std::regex name(R"(Level(\d+)\.(tmj|json))");
    for (const auto& entry : fs::directory_iterator(PAWLINE_ASSETS_DIR "/ViduReRivar")) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) out.insert(std::stoi(m[1]));
    }
    return out;
}

enum class Result { won, failed, open };

/// Plays the script on the level and runs on until the win or fail screen opens, or `limit` seconds.
Result play(int level, unsigned long long seed, const std::vector<Event>& events, float limit = 14.0f) {
    freshRun();
    SmashScene scene("", level, seed);
    if (!scene.ok()) return Result::open;
    size_t next = 0;
    bool down = false;
    const int frames = static_cast<int>(limit / frameSeconds);
    for (int f = 0; f < frames; ++f) {
        const double now = f * static_cast<double>(frameSeconds);
        bool changed = false;
        // One press or release per frame, as the runner's scripts have it.
        while (next < events.size() && events[next].t <= now) {
            const Event& e = events[next];
            const bool press = e.type == "down", release = e.type == "up";
            // With a down at 0.500 and an up at 0.501 due in the same frame, the up stays at next
            // and goes in one frame later, so the scene steps once with the finger down.
            if (changed && (press || release)) break;
            if (press) down = true;
            if (release) down = false;
            scene.input().injectPointer(down, scene.toScreen(e.world));
            changed = changed || press || release;
            ++next;
        }
        scene.frames(1);
        // A win panel showing while isFailed is set doesn't count as a win; the fail panel is then
        // checked.
        if (scene.shown("Canvas/WinPanel") && !scene.ui()->isFailed) return Result::won;
        if (scene.shown("Canvas/FailPanel")) return Result::failed;
    }
    return Result::open;
}

/// A short bar in the corner of the level's drawing area nearest the screen's lower left.
std::vector<Event> cornerStroke(int level) {
    freshRun();
    SmashScene scene("", level);
    std::vector<Event> events;
    GameObject* area = scene.object("DrawArea");
    if (!area) return events;
    const Vec2 centre = area->position().xy();
    const Vec2 size = area->getComponent<BoxCollider2D>()->size();
    // For an area centred on (0, 3) and sized 10 by 4 this is (-4.7, 1.3), 0.3 inside both edges;
    // the bar then runs right to (-3.9, 1.3).
    const Vec2 corner = centre - size * 0.5f + Vec2{0.3f, 0.3f};
    events.push_back({0.5, "down", corner});
    for (int i = 1; i <= 8; ++i) events.push_back({0.5 + i / 60.0, "move", corner + Vec2{0.1f * i, 0.0f}});
    events.push_back({0.7, "up", corner + Vec2{0.8f, 0.0f}});
    return events;
}

TEST(SmashLevels, EveryShippedLevelIsCountedAndHasASolution) {
    const std::set<int> levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    freshRun();
    SmashScene scene("", 1);
    ASSERT_TRUE(scene.ok());
    const int total = scene.ui()->totalSmashlevels;
    EXPECT_EQ(static_cast<int>(levels.size()), total);
    // For levels numbered from 1, an equal count and maximum rule out gaps: 1, 2, 4 has count 3
    // but maximum 4.
    EXPECT_EQ(*levels.rbegin(), total) << "levels are numbered 1 to totalSmashlevels";
    EXPECT_GT(scene.ui()->timer.size(), static_cast<size_t>(total)) << "a countdown for every level";
    for (int n : levels) {
        EXPECT_TRUE(fs::exists(fs::path(PAWLINE_LEVEL_SOLUTIONS_DIR) / (std::to_string(n) + ".json")))
            << "level " << n << " has no solution";
    }
}

class SmashLevel : public ::testing::TestWithParam<int> {};

TEST_P(SmashLevel, SolutionWinsUnderFiveSeeds) {
    const int level = GetParam();
    const auto events = readScript(fs::path(PAWLINE_LEVEL_SOLUTIONS_DIR) / (std::to_string(level) + ".json"));
    ASSERT_FALSE(events.empty()) << "no solution for level " << level;
    for (unsigned long long seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(play(level, seed, events), Result::won);
    }
}

TEST_P(SmashLevel, WeakAttemptsDoNotWin) {
    const int level = GetParam();
    // Both failed and open satisfy this: a weak attempt only has to miss the win.
    EXPECT_NE(play(level, 1, {}), Result::won) << "won with no stroke";
    const auto corner = cornerStroke(level);
    ASSERT_FALSE(corner.empty());
    EXPECT_NE(play(level, 1, corner), Result::won) << "won by a short stroke in a corner of the drawing area";
}

std::vector<int> levelList() {
    const auto levels = shippedLevels();
    return {levels.begin(), levels.end()};
}

// The suffix puts the level number in the test name, such as Level7, so a filter can pick out one
// level.
INSTANTIATE_TEST_SUITE_P(Shipped, SmashLevel, ::testing::ValuesIn(levelList()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

}  // namespace
}  // namespace pawline::test
