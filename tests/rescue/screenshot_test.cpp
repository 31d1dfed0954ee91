// The rescue level's screens as a player sees them, saved for a person to look at: level 1 while the
// stroke is drawn (the tutorial hand beside it), level 3 while the bees attack, the win panel with three
// stars and the fail panel.

#include "rescue_test_support.h"

namespace pawline::test {
namespace {

struct Shot {
    const char* file;
    const char* set;
    int level;
    double seconds;
    int eventsKept;  // of the level's solution; -1 for all, 0 for a stroke far from the dogs
};

class RescueScreens : public ::testing::TestWithParam<Shot> {};

TEST_P(RescueScreens, AreSaved) {
    const Shot shot = GetParam();
    const fs::path dir = scratchDir("shots");
    LevelRun run;
    run.presets = {{"CurrentLevel", shot.level - 1}};
    if (shot.eventsKept == 0) {
        farStroke(run.events);
    } else {
        const json events = solutionOf(shot.set, shot.level)["events"];
        for (const auto& e : events) {
            if (shot.eventsKept > 0 && static_cast<int>(run.events.size()) >= shot.eventsKept) break;
            run.events.push_back(e);
        }
    }
    run.seconds = shot.seconds;
    const fs::path png = fs::path(PAWLINE_TEST_OUTPUT_DIR) / shot.file;
    fs::remove(png);
    run.extra = "--offline --screenshot " + png.string();
    const RunnerResult r = runLevel(dir, run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 10000) << png;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Level, RescueScreens,
                         ::testing::Values(Shot{"level1_drawing.png", "classic", 1, 1.45, 60},
                                           Shot{"level3_attack.png", "classic", 3, 6.2, -1},
                                           Shot{"win_three_stars.png", "classic", 1, 17.4, -1},
                                           Shot{"fail_panel.png", "classic", 3, 14.0, 0}),
                         [](const auto& p) {
                             std::string name = p.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace pawline::test
