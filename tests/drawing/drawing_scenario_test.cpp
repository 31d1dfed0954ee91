// Scenarios through the `pawline` runner: a script of pointer events on the sandbox or a small test scene,
// and the state dump of the last frame.

#include <cmath>

#include "support/drawing_scene.h"

namespace pawline::test {
namespace {

using nlohmann::json;

// The sandbox's "Draw again" button, in window pixels (its rectangle is 350..520 x 870..940).
constexpr Vec2 drawAgainButton{435, 825};  // above the bottom banner

// Each test builds a JSON array of timed events, replays it in a named scene and checks only the
// dump that comes back. The dump shows the last frame, so a test that needs two moments of one
// script runs it twice with different end times.
class DrawingScenario : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("scenario"); }
    void TearDown() override { fs::remove_all(dir); }

    // Checks with EXPECT because GoogleTest's ASSERT macros need a function that returns void. A
    // failed run is therefore reported, with its error output, and the test carries on with
    // whatever result came back.
    RunnerResult run(const std::string& scene, const json& script, double seconds,
                     const std::string& extra = {}) {
        RunnerResult r = runScenario(dir, scene, script, seconds, extra);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.dump.is_object()) << "no state dump";
        return r;
    }
    // Drawing counts as on when the manager's object is active, which is independent of whether a
    // finger is down.
    static bool drawingOn(const RunnerResult& r) { return r.object("DrawingManager")["active"] == true; }
    // Hands out a reference, so callers keep the result in a named variable for as long as they
    // read from it.
    static const json& manager(const RunnerResult& r) {
        return r.component("DrawingManager", "DrawingManager");
    }
    // Matches the whole message, not a part of it; each comparison adds 0 or 1.
    static int countMessages(const RunnerResult& r, const std::string& message) {
        int n = 0;
        for (const auto& e : r.dump["log"]) n += e["message"] == message;
        return n;
    }

    fs::path dir;
};

TEST_F(DrawingScenario, TwoTapsMakeTwoDotsAndDrawingStaysOn) {
    json script = json::array({event(0.2, "down", {-1, 4.5f}), event(0.25, "up", {-1, 4.5f}),
                               event(0.5, "down", {1.5f, 5}), event(0.55, "up", {1.5f, 5})});
    // Ends 0.05 s after the second release. Only x is collected below, because a dot's height may
    // already have changed by then.
    const RunnerResult r = run("Sandbox", script, 0.6);
    std::vector<float> xs;
    for (const auto& o : r.dump["objects"]) {
        if (o["name"] != "Dot(Clone)") continue;
        xs.push_back(o["position"][0]);
        EXPECT_EQ(RunnerResult::componentOf(o, "SpriteRenderer")["color"], json({0.0, 0.0, 0.0, 1.0}));
    }
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], -1.0f, 1e-3f) << "each dot where its tap was";
    EXPECT_NEAR(xs[1], 1.5f, 1e-3f);
    EXPECT_TRUE(drawingOn(r));
    EXPECT_TRUE(r.drawnBodies().empty());
    EXPECT_EQ(r.dump["statics"]["DrawingManager.cloneNumber"], 0);
    // The dot's mass is 2 * pi * 0.11 * 0.11, about 0.0760265. The text must match to the last
    // digit, so a change in number formatting fails here too.
    EXPECT_EQ(countMessages(r, "0.076026544"), 2) << "each dot's mass is logged";
}

// A drag of 0.07 lies between the two limits: far enough to start a stroke and switch drawing off,
// too short to stay one. The second, long drag then shows that the short one used up no body
// number.
TEST_F(DrawingScenario, AShortDragEndsAsADotAndTheNextBodyIsDrawing0Again) {
    json script = json::array();
    // More than 0.05 from the touch, never more than 0.1 from the stroke's first point.
    script.push_back(event(0.2, "down", {0, 4}));
    script.push_back(event(0.25, "move", {0.07f, 4}));
    script.push_back(event(0.5, "up", {0.07f, 4}));
    // Drawing is off after a started stroke; the sandbox's button switches it on again.
    script.push_back(screenEvent(0.8, "down", drawAgainButton));
    script.push_back(screenEvent(0.9, "up", drawAgainButton));
    // scriptDrag appends its events to the script and returns the time at which the drag ends, so
    // the run length follows from it.
    const double end = scriptDrag(script, 1.2, {-2, 5}, {2, 5});
    const RunnerResult r = run("Sandbox", script, end + 0.05);
    ASSERT_EQ(r.named("Dot").size(), 1u);
    // The tolerance accepts 0.04 to 0.10, which rules out a dot placed at the first touch, x = 0.
    EXPECT_NEAR(r.object(r.named("Dot")[0])["position"][0].get<float>(), 0.07f, 0.03f);
    // Comparing the whole list also proves that the short stroke left no drawn body behind. The
    // counter below therefore ends at 1, not 2.
    ASSERT_EQ(r.drawnBodies(), std::vector<std::string>{"Drawing0"});
    EXPECT_EQ(r.dump["statics"]["DrawingManager.cloneNumber"], 1);
    EXPECT_EQ(r.component("Canvas/DrawAgain", "Button")["clicks"], 1);
}

TEST_F(DrawingScenario, AWallRefusesTheSegmentAndShowsTheBlockLineAtItsOwnDepth) {
    json script = json::array();
    // Across the wall at x = 0, held at the end.
    const double end = scriptDrag(script, 0.2, {-2, 4}, {2, 4}, false);
    // The finger rests at (2, 4) for 0.3 s, so this dump shows the refused state while the touch
    // is still down.
    const RunnerResult held = run("DrawingWall", script, end + 0.3);
    const json& dm = manager(held);
    const auto points = dm["newVerticies_"];
    ASSERT_GT(points.size(), 10u);
    // The finger ends at x = 2, so this also checks that the stroke does not resume once the
    // finger is past the wall.
    for (const auto& p : points) EXPECT_LT(p[0].get<float>(), -0.15f) << "no point beyond the wall";
    // During a stroke posCount is the index of the newest point, one less than the number of
    // points.
    EXPECT_EQ(dm["posCount"].get<size_t>() + 1, points.size());
    const json& block = held.object("BlockLine");
    EXPECT_EQ(block["active"], true);
    const json& line = RunnerResult::componentOf(block, "LineRenderer");
    ASSERT_EQ(line["positionCount"], 2);
    // The block line has two ends: the newest accepted point, left of the wall, and the finger's
    // position, right of it.
    const Vec2 last = vec2(points.back());
    EXPECT_EQ(vec2(line["positions"][0]), last) << "from the last accepted point";
    EXPECT_EQ(vec2(line["positions"][1]), (Vec2{2, 4})) << "to the finger";
    EXPECT_EQ(line["positions"][0][2], -1.0) << "at the block line's own depth";
    EXPECT_EQ(line["positions"][1][2], -1.0);

    // Once the finger lifts the block line goes and the stroke keeps only what was drawn before the wall.
    script.push_back(event(end + 0.3, "up", {2, 4}));
    // Replays the whole script with the release added, and runs 0.1 s past it.
    const RunnerResult lifted = run("DrawingWall", script, end + 0.4);
    EXPECT_EQ(lifted.object("BlockLine")["active"], false);
    const json& body = lifted.object("Drawing0");
    EXPECT_EQ(body["layer"], "Drawing");
    for (const auto& p : RunnerResult::componentOf(body, "LineRenderer")["positions"])
        EXPECT_LT(p[0].get<float>(), -0.15f);
}

// The same horizontal drag is made at two heights, each crossing one object that must not block
// it. Reaching both x < -1.5 and x > 1.5 on a drag from -2 to 2 shows that the stroke was neither
// cut short nor started late.
TEST_F(DrawingScenario, StrokesPassThroughTargetsAndObjectsNamedDrawing) {
    for (const float y : {7.0f, -2.0f}) {  // the Gate (carries Target), the DrawingBoard
        SCOPED_TRACE(y);
        json script = json::array();
        const double end = scriptDrag(script, 0.2, {-2, y}, {2, y});
        const RunnerResult r = run("DrawingWall", script, end + 0.02);
        const auto& points = RunnerResult::componentOf(r.object("Drawing0"), "LineRenderer")["positions"];
        ASSERT_GT(points.size(), 20u);
        EXPECT_LT(points.front()[0].get<float>(), -1.5f);
        EXPECT_GT(points.back()[0].get<float>(), 1.5f) << "drawn straight through";
    }
}

// Runs the demo script twice: up to 1.0 s to look at the body while it is being drawn, and up to
// 4.0 s to look at it after the release, when its layer, body type, mass and trigger flag must
// have changed.
TEST_F(DrawingScenario, WhileDrawingThePreviewHasPosCountPlusOnePointsThenTheStrokeFalls) {
    const fs::path demo = fs::path(PAWLINE_ASSETS_DIR) / "Scripts/DemoStroke.json";
    const json script = json::parse(readText(demo));
    const RunnerResult drawing = run("Sandbox", script, 1.0);  // the finger is halfway along
    const json& dm = manager(drawing);
    const json& body = drawing.object("Drawing0");
    const json& line = RunnerResult::componentOf(body, "LineRenderer");
    const int posCount = dm["posCount"];
    // Stops early if the stroke has hardly begun, so that the size checks below are not met by a
    // nearly empty list.
    ASSERT_GT(posCount, 5);
    EXPECT_EQ(line["positionCount"], posCount + 1);
    EXPECT_EQ(dm["newVerticies_"].size(), static_cast<size_t>(posCount + 1));
    EXPECT_EQ(dm["newVerticies"], dm["newVerticies_"]);
    // The outline has a point on either side of each stroke point: posCount 9 means 10 stroke
    // points and 20 outline points.
    EXPECT_EQ(dm["newVerticies2"].size(), static_cast<size_t>(2 * (posCount + 1)));
    EXPECT_EQ(body["layer"], "OnDraw");
    EXPECT_EQ(body["tag"], "Line");
    EXPECT_EQ(RunnerResult::componentOf(body, "Rigidbody2D")["bodyType"], 1) << "kinematic while drawn";
    EXPECT_EQ(RunnerResult::componentOf(body, "PolygonCollider2D")["isTrigger"], true);
    EXPECT_TRUE(RunnerResult::componentOf(body, "EdgeCollider2D").empty()) << "the chain collider is removed";
    EXPECT_EQ(drawing.component("GameController", "GameController")["activeDog"], true);

    const RunnerResult after = run("Sandbox", script, 4.0);
    const json& fallen = after.object("Drawing0");
    const int points = RunnerResult::componentOf(fallen, "LineRenderer")["positionCount"];
    EXPECT_EQ(fallen["layer"], "Drawing");
    EXPECT_EQ(RunnerResult::componentOf(fallen, "Rigidbody2D")["bodyType"], 0);
    // The mass grows with the number of points: a line of 30 positions weighs 31.
    EXPECT_FLOAT_EQ(RunnerResult::componentOf(fallen, "Rigidbody2D")["mass"].get<float>(), 1.0f + points);
    EXPECT_EQ(RunnerResult::componentOf(fallen, "PolygonCollider2D")["isTrigger"], false);
    EXPECT_FALSE(RunnerResult::componentOf(fallen, "FreezeMoving").empty());
    EXPECT_LT(fallen["position"][1].get<float>(), -2.0f) << "it fell from where it was drawn";
    // The release resets posCount but keeps the point list, so the two no longer agree as they did
    // during the stroke.
    EXPECT_EQ(manager(after)["posCount"], 0);
    EXPECT_EQ(manager(after)["newVerticies"].size(), static_cast<size_t>(points + 1))
        << "plus the trailing entry";
    EXPECT_FALSE(drawingOn(after));
    EXPECT_EQ(after.named("Dot").size(), 1u) << "the script's tap";
    // The drawing sound plays while the finger is down and pauses when it lifts.
    std::vector<std::string> actions;
    // Only the first and last action of this one sound are checked, so further play and pause
    // pairs in between, such as one for a tap, are allowed.
    for (const auto& s : after.dump["sounds"]) {
        if (s["path"] == "AudioManager/Drawing") actions.push_back(s["action"]);
    }
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions.front(), "play");
    EXPECT_EQ(actions.back(), "pause");
}

// The button sets drawing on and does not toggle it: pressing it twice while drawing is already on
// must still leave it on.
TEST_F(DrawingScenario, APressOnTheUiLeavesDrawingOnAndTheButtonKeepsItOn) {
    json script =
        json::array({screenEvent(0.2, "down", drawAgainButton), screenEvent(0.3, "up", drawAgainButton)});
    const RunnerResult first = run("Sandbox", script, 0.4);
    EXPECT_TRUE(drawingOn(first)) << "a press on a button draws nothing and leaves drawing on";
    EXPECT_TRUE(first.named("Dot").empty());
    EXPECT_TRUE(first.drawnBodies().empty());

    script.push_back(screenEvent(0.5, "down", drawAgainButton));
    script.push_back(screenEvent(0.6, "up", drawAgainButton));
    script.push_back(event(0.8, "down", {0, 4}));
    script.push_back(event(0.85, "up", {0, 4}));
    const RunnerResult on = run("Sandbox", script, 0.9);
    EXPECT_TRUE(drawingOn(on));
    // Exactly one dot also shows that neither of the button presses left one.
    EXPECT_EQ(on.named("Dot").size(), 1u) << "the next tap draws a dot";
}

TEST_F(DrawingScenario, TheTuningPanelSetsThicknessAndMassOfTheLine) {
    json script = json::array();
    const double end = scriptDrag(script, 0.2, {-2, 4}, {1, 5.5f});
    const RunnerResult r = run("DrawingHeavy", script, end + 0.02);
    const json& body = r.object("Drawing0");
    const json& line = RunnerResult::componentOf(body, "LineRenderer");
    EXPECT_FLOAT_EQ(line["startWidth"].get<float>(), 0.3f);
    const int points = line["positionCount"];
    // The scene's mass scale of 2 multiplies the whole sum: 24 points give (1 + 24) * 2 = 50.
    EXPECT_FLOAT_EQ(RunnerResult::componentOf(body, "Rigidbody2D")["mass"].get<float>(),
                    (1.0f + points) * 2.0f);
    // Every outline point lies half the thickness away from its stroke point.
    const json& dm = manager(r);
    const auto& outline = dm["newVerticies2"];
    // Counted from the line's positions, because newVerticies may hold one more entry after the
    // release.
    ASSERT_EQ(outline.size(), static_cast<size_t>(2 * points));
    // The outline runs back along one side and forward along the other, forming a ring. With 3
    // points, stroke point 0 owns entries 2 and 3, point 1 owns 1 and 4, and point 2 owns 0 and 5.
    // Half of the 0.3 thickness is 0.15.
    for (int i = 0; i < points; ++i) {
        const Vec2 p = vec2(dm["newVerticies"][i]);
        EXPECT_NEAR(distance(vec2(outline[points + i]), p), 0.15f, 1e-4f) << i;
        EXPECT_NEAR(distance(vec2(outline[points - 1 - i]), p), 0.15f, 1e-4f) << i;
    }
}

// Tries both a tap and a drag in a scene with missing parts. run also expects exit status 0, so
// each problem has to show up as a logged error and not end the runner.
TEST_F(DrawingScenario, AScenePartsMissingIsReportedAndNothingBreaks) {
    json script = json::array({event(0.2, "down", {0, 4}), event(0.25, "up", {0, 4})});
    scriptDrag(script, 0.4, {-2, 4}, {2, 4});
    const RunnerResult r = run("DrawingBroken", script, 1.5);
    std::vector<std::string> errors;
    for (const auto& e : r.dump["log"]) {
        if (e["level"] == "error") errors.push_back(e["message"]);
    }
    // Looks for a part of a message, so the tests name the object or field concerned without
    // fixing the full wording.
    auto has = [&](const std::string& text) {
        for (const auto& e : errors) {
            if (e.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("DrawingManager on 'DrawingManager'")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("'path'"));
    EXPECT_TRUE(has("'pointTemplate'"));
    EXPECT_TRUE(has("MousePointer"));
    EXPECT_TRUE(has("Adjustment on 'Adjustment': 'targetPhysicsMaterial'"));
    EXPECT_TRUE(r.drawnBodies().empty());
}

}  // namespace
}  // namespace pawline::test
