// Strokes no shape should come from: on one spot, back and forth, loops over loops, thousands of points,
// far outside the view. None may crash or leave a body that physics cannot use.

#include <cmath>
#include <functional>

#include "support/drawing_scene.h"

namespace pawline::test {
namespace {

/// Finger positions, one a frame.
using Path = std::vector<Vec2>;

Path line(Vec2 a, Vec2 b, float step) {
    Path out;
    const int n = std::max(1, static_cast<int>(std::ceil(distance(a, b) / step)));
    for (int i = 1; i <= n; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

Path joined(std::initializer_list<Path> parts) {
    Path out;
    for (const Path& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

/// A curve sampled so that the finger moves about `step` a frame.
Path curve(const std::function<Vec2(float)>& at, float until, float step) {
    Path out{at(0.0f)};
    for (float t = 0.0f; t < until;) {
        float dt = 0.01f;
        while (distance(at(t + dt), out.back()) < step && dt < 10.0f) dt *= 1.2f;
        t += dt;
        out.push_back(at(t));
    }
    return out;
}

struct DegenerateCase {
    const char* name;
    Path path;          ///< the finger: down at the first position, one frame at each, up at the last
    float width = 0.22f;
    bool makesBody = true;  ///< a drawn body survives (else a dot stands in for it)
    size_t minPoints = 0;   ///< at least this many stroke points
};

std::vector<DegenerateCase> cases() {
    std::vector<DegenerateCase> out;
    {
        // Starts a stroke, then the finger trembles on one spot, never 0.1 from the first point.
        Path p = line({0, 4}, {0.2f, 4}, 0.05f);
        for (int i = 0; i < 60; ++i) p.push_back({0.2f + 0.02f * static_cast<float>(i % 3 - 1), 4});
        out.push_back({"one spot", p, 0.22f, false, 1});
    }
    {
        // Between two points just over 0.1 apart: every accepted point folds back on the one before.
        Path p{{-1, 4}};
        for (int i = 0; i < 300; ++i) p.push_back((i / 6) % 2 ? Vec2{-1, 4} : Vec2{-0.85f, 4});
        out.push_back({"folding on two spots", p, 0.22f, true, 3});
    }
    out.push_back({"back and forth on a line",
                   joined({line({-3, 4}, {3, 4}, 0.15f), line({3, 4}, {-3, 4}, 0.15f), line({-3, 4}, {3, 4}, 0.15f),
                           line({3, 4}, {-3, 4}, 0.15f)}),
                   0.22f, true, 100});
    out.push_back({"figure eights over each other",
                   curve([](float t) { return Vec2{2.5f * std::sin(t), 4.5f + 1.2f * std::sin(2 * t)}; }, 6 * pi, 0.15f),
                   0.22f, true, 100});
    out.push_back({"thick loops",
                   curve([](float t) { return Vec2{std::cos(3 * t) + 0.2f * t - 2, 4.5f + std::sin(3 * t)}; }, 20, 0.15f),
                   1.5f, true, 100});
    out.push_back({"scribble crossing itself everywhere",
                   curve([](float t) { return Vec2{4.5f * std::sin(0.7f * t), 1 + 7 * std::sin(0.5f * t + 1)}; }, 20,
                         0.15f),
                   0.22f, true, 300});
    // A spiral out from (0, 4) with turns 0.3 apart, to the edges of the screen.
    out.push_back({"2,000 points",
                   curve([](float t) { return Vec2{0.3f * t / (2 * pi) * std::cos(t), 4 + 0.3f * t / (2 * pi) * std::sin(t)}; },
                         122, 0.15f),
                   0.22f, true, 2000});
    out.push_back({"far outside the view and back",
                   joined({line({0, 4}, {0, 4.5f}, 0.15f), line({0, 4.5f}, {1e4f, 4.5f}, 500), line({1e4f, 4.5f}, {-1e6f, 1e6f}, 1e5f),
                           line({-1e6f, 1e6f}, {1, 4}, 1e5f), line({1, 4}, {2, 4}, 0.15f)}),
                   0.22f, true, 2});
    out.push_back({"pressed far outside the view", line({3e5f, -3e5f}, {3e5f + 40, -3e5f}, 0.2f), 0.22f, true, 0});
    out.push_back({"no width", line({-2, 4}, {2, 4}, 0.15f), 0.0f, false, 0});
    return out;
}

bool finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TEST(DegenerateStrokes, NeverCrashAndLeaveOnlyBodiesPhysicsCanUse) {
    for (const DegenerateCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // One physics step a frame: the pointer moves every frame, so the finger's path is the stroke's.
        DrawingScene scene("DrawingHeavy", 0.02f);
        ASSERT_TRUE(scene.ok());
        DrawingManager& dm = scene.drawing();
        dm.widthStart = c.width;
        dm.widthEnd = c.width;
        scene.press(c.path.front());
        for (const Vec2& p : c.path) scene.move(p);
        const int points = dm.posCount + 1;
        EXPECT_GE(static_cast<size_t>(points), c.minPoints);
        scene.release(c.path.back());
        scene.frames(100);

        const auto bodies = scene.drawnBodies();
        if (c.makesBody && points >= 2) {
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(dm.newVerticies2.size(), 2 * static_cast<size_t>(points));
            EXPECT_EQ(scene.body()->bodyType(), BodyType::dynamicBody);
            EXPECT_TRUE(std::isfinite(scene.body()->mass()));
            EXPECT_TRUE(std::isfinite(dm.centerOfMass.x) && std::isfinite(dm.centerOfMass.y));
        } else if (!c.makesBody) {
            EXPECT_TRUE(bodies.empty());
            EXPECT_EQ(scene.named("Dot").size(), 1u) << "a dot stands in for the stroke";
        }
        for (const auto& o : scene.world().objects()) {
            if (!o->destroyed()) {
                EXPECT_TRUE(finite(o->position())) << o->path();
            }
        }
        // Whatever physics had to refuse, it said so naming the object.
        for (const auto& e : scene.world().log().entries()) {
            if (e.level == Log::Level::error) {
                EXPECT_NE(e.message.find('\''), std::string::npos) << e.message;
            }
        }
        // And the scene goes on: drawing can be switched on and used again.
        dm.gameObject().setActive(true);
        scene.press({-1, 5});
        scene.release({-1, 5});
        EXPECT_FALSE(scene.named("Dot").empty());
    }
}

// The same kinds of strokes through the runner: the process ends normally with a dump.
TEST(DegenerateStrokes, TheRunnerSurvivesThemToo) {
    const fs::path dir = scratchDir("degenerate");
    for (const DegenerateCase& c : cases()) {
        if (c.path.size() > 1000) continue;  // the long one runs in this process above
        SCOPED_TRACE(c.name);
        nlohmann::json script = nlohmann::json::array();
        double t = 0.1;
        script.push_back(event(t, "down", c.path.front()));
        for (const Vec2& p : c.path) script.push_back(event(t += 0.02, "move", p));
        script.push_back(event(t += 0.02, "up", c.path.back()));
        const RunnerResult r = runScenario(dir, "DrawingHeavy", script, t + 1.0);
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(r.dump.is_object());
        for (const auto& o : r.dump["objects"]) {
            for (const auto& v : o["position"]) EXPECT_TRUE(v.is_number()) << o["path"];
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
