// Scenery on a track (PathMover) on a fixture map: a plank that glides out and back once play begins, a
// lava block that slides into a resting dog, and a spike bar given no speed.

#include "rescue_test_support.h"

namespace pawline::test {
namespace {

constexpr const char* plank = "Level8(Clone)/Scenery/Plank";

class PathMoverScenario : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("mover"); }
    void TearDown() override { fs::remove_all(dir); }

    /// The fixture level with a stroke far from the dog; the run ends `after` seconds past the lift
    /// (negative: before the stroke begins).
    RunnerResult play(double after) {
        LevelRun run;
        run.fixtures = true;
        run.presets["CurrentLevel"] = 7;
        const double lift = farStroke(run.events);
        run.seconds = after < 0 ? 0.4 : lift + after;
        if (after < 0) run.events = json::array();
        RunnerResult r = runLevel(dir, run);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    static float xOf(const RunnerResult& r, const std::string& path) {
        return r.object(path)["position"][0].get<float>();
    }

    fs::path dir;
};

struct PlankAt {
    double after;  ///< seconds past the lift
    float x;       ///< where the plank's centre is: it starts at -4, runs 2 units in a second, waits 0.5 s
    const char* what;
};

TEST_F(PathMoverScenario, APlankFollowsItsTrackOutAndBack) {
    const PlankAt cases[] = {{-1.0, -4.0f, "still while the player draws"}, {0.5, -3.0f, "half way out"},
                             {1.25, -2.0f, "waiting at the far end"},       {2.0, -3.0f, "half way back"},
                             {2.75, -4.0f, "waiting at the start"},         {3.5, -3.0f, "out again"}};
    for (const PlankAt& c : cases) {
        const RunnerResult r = play(c.after);
        // A frame of the lift and the physics step: at most 0.05 s of travel either way.
        EXPECT_NEAR(xOf(r, plank), c.x, 0.1f) << c.what;
        EXPECT_NEAR(r.object(plank)["position"][1].get<float>(), 2.2f, 1e-4f) << c.what;
    }
}

TEST_F(PathMoverScenario, TheTrackIsDrawnFromStartToEnd) {
    const RunnerResult r = play(0.5);
    const json& rail = r.component(plank, "LineRenderer");
    ASSERT_EQ(rail["positions"].size(), 2u);
    EXPECT_NEAR(rail["positions"][0][0].get<float>(), -4.0f, 1e-4f) << "the rail stays where it was laid";
    EXPECT_NEAR(rail["positions"][1][0].get<float>(), -2.0f, 1e-4f);
    EXPECT_TRUE(rail["useWorldSpace"].get<bool>());
}

TEST_F(PathMoverScenario, ALavaBlockThatReachesTheDogLosesTheLevel) {
    const RunnerResult early = play(0.6);
    EXPECT_NE(stateOf(early), 3) << "the block has not reached the dog yet";
    const RunnerResult late = play(2.2);
    EXPECT_EQ(stateOf(late), 3) << "GAMEOVER";
    EXPECT_TRUE(late.object("Level8(Clone)/Actors/Dog/Dog0").empty()) << "the dog is replaced by its death";
}

TEST_F(PathMoverScenario, AMoverWithNoSpeedStaysAndSaysWhy) {
    const RunnerResult r = play(1.0);
    EXPECT_NEAR(r.object("Level8(Clone)/Hazards/Stuck")["position"][1].get<float>(), 4.25f, 1e-4f);
    bool said = false;
    for (const auto& m : messages(r, "error"))
        said = said || m.find("PathMover on Level8(Clone)/Hazards/Stuck: speed") != std::string::npos;
    EXPECT_TRUE(said) << "the log names the object and the field";
}

}  // namespace
}  // namespace pawline::test
