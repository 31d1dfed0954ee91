// What drawing costs as a stroke grows: one accepted point (the outline rebuilt from every point, handed
// to the collider, and the collider rebuilt as the next physics step does it) and the conversion into a
// falling body, for strokes of 50 to 800 points. After the runs, the growth from each size to the next
// is printed: twice the points should cost about twice the time, not four times. A scribble crossing
// itself is measured apart: the physics layer must merge its overlapping outline first.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "drawing/drawing_manager.h"
#include "drawing/stroke_outline.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/band_decomposer.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int sizes[] = {50, 100, 200, 400, 800};

/// A stroke as a player writes a long one: rows 8 units wide and 0.5 apart, joined at alternate ends,
/// with a point every 0.15 along it (even across a corner more than verticesDistance from the one before).
/// 800 points make fourteen rows.
std::vector<Vec2> strokePoints(int count) {
    constexpr float row = 8.0f, gap = 0.5f, spacing = 0.15f;
    std::vector<Vec2> out;
    for (int i = 0; i < count; ++i) {
        const float s = spacing * static_cast<float>(i);
        const int r = static_cast<int>(s / (row + gap));
        const float along = s - static_cast<float>(r) * (row + gap);
        const bool rightwards = r % 2 == 0;
        const float top = 8.0f - gap * static_cast<float>(r);
        if (along < row) {
            out.push_back({rightwards ? -4.0f + along : 4.0f - along, top});
        } else {
            out.push_back({rightwards ? 4.0f : -4.0f, top - (along - row)});
        }
    }
    return out;
}

/// A scribble that crosses itself again and again (a Lissajous figure), a point every 0.15: the outline
/// overlaps itself and the physics layer has to merge it before cutting it into pieces.
std::vector<Vec2> scribblePoints(int count) {
    auto at = [](float t) {
        return Vec2{4.0f * std::sin(0.7f * t), 4.0f + 3.5f * std::sin(0.5f * t + 1.0f)};
    };
    std::vector<Vec2> out{at(0.0f)};
    float t = 0.0f;
    while (static_cast<int>(out.size()) < count) {
        float dt = 0.001f;
        while (distance(at(t + dt), out.back()) < 0.15f) dt *= 1.1f;
        t += dt;
        out.push_back(at(t));
    }
    return out;
}

/// A curve as a player draws a spiral outwards, a point every 0.15: every joint turns a little, so no
/// two segments are in line.
std::vector<Vec2> curvedPoints(int count) {
    auto at = [](float t) {
        return Vec2{(1.2f + 0.12f * t) * std::cos(t), 4.0f + (1.2f + 0.12f * t) * std::sin(t)};
    };
    std::vector<Vec2> out{at(0.0f)};
    float t = 0.0f;
    while (static_cast<int>(out.size()) < count) {
        float dt = 0.001f;
        while (distance(at(t + dt), out.back()) < 0.15f) dt *= 1.1f;
        t += dt;
        out.push_back(at(t));
    }
    return out;
}

/// Convex pieces of a stroke's outline as the drawn body's collider cuts it (a band, point by point).
size_t piecesOf(const std::vector<Vec2>& points) {
    BandDecomposer cutter;
    std::vector<Vec2> outline;
    float angle = 0.0f;
    for (size_t n = 2; n <= points.size(); ++n) {
        buildStrokeOutline(points, n, 0.2f, 0.2f, angle, outline);
        cutter.cut(outline);
    }
    return cutter.result().pieces.size();
}

/// The runner's world on a scene with nothing in the way, and the drawing component after its set-up.
struct DrawingBench {
    DrawingBench() {
        dir = fs::temp_directory_path() / ("pawline_drawing_bench_" + std::to_string(::getpid()));
        RunOptions options;
        options.headless = true;
        options.scene = "DrawingBench";
        options.dataDir = dir.string();
        options.assetDirs = {PAWLINE_BENCH_ASSETS_DIR};
        app = std::make_unique<GameApp>(options);
        std::string error;
        if (!app->setUp(error)) {
            std::fprintf(stderr, "drawing_bench: %s\n", error.c_str());
            std::exit(1);
        }
        world().frame(1.0f / 60.0f);
        drawing = world().find("DrawingManager")->getComponent<DrawingManager>();
        physics = world().system<PhysicsWorld>();
    }
    ~DrawingBench() {
        app.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    World& world() { return app->world(); }
    GameObject& pointer() { return *drawing->mousePointer.get(); }
    void placePointer(Vec2 p) { pointer().setPosition(Vec3{p.x, p.y, pointer().position().z}); }
    /// One physics step, as comes between two samples of the finger in the game. Box2D forgets the
    /// fixtures it was told had moved only in a step; measuring rebuild after rebuild without one would
    /// time a list growing without end (b2BroadPhase::UnBufferMove scans it for every removed fixture).
    void step() { physics->fixedStep(world(), world().time().fixedDeltaTime); }

    /// Removes the last stroke's body and draws `count` points of the stroke with the component's own
    /// operations, as the frames of a drag would.
    void draw(const std::vector<Vec2>& points, int count) {
        if (GameObject* old = drawing->clone.get()) world().destroy(*old);
        drawing->gameObject().setActive(true);
        world().frame(1.0f / 60.0f);
        placePointer(points[0]);
        drawing->StartStroke();
        drawing->centerOfMass = {};
        drawing->centerOfMassCount = 0;
        for (int i = 1; i < count; ++i) {
            placePointer(points[static_cast<size_t>(i)]);
            drawing->DrawVisibleLine();
            if (i % 2 == 0) step();
        }
        step();
        if (drawing->posCount + 1 != count) {
            std::fprintf(stderr, "drawing_bench: only %d of %d points were accepted\n", drawing->posCount + 1,
                         count);
            std::exit(1);
        }
    }

    fs::path dir;
    std::unique_ptr<GameApp> app;
    DrawingManager* drawing = nullptr;
    PhysicsWorld* physics = nullptr;
};

DrawingBench& bench() {
    static DrawingBench instance;
    return instance;
}

double secondsSince(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// The stroke has n - 1 points; the finger reaches the n-th. Timed: the sampling of that point (segment
// check, preview line, outline, collider path) and the physics update that rebuilds the collider.
void acceptPoint(benchmark::State& state, const std::vector<Vec2>& points) {
    DrawingBench& b = bench();
    const int n = static_cast<int>(points.size());
    b.draw(points, n - 1);
    DrawingManager& dm = *b.drawing;
    for (auto _ : state) {
        b.placePointer(points.back());
        const auto begin = Clock::now();
        dm.DrawVisibleLine();
        b.physics->flush();
        state.SetIterationTime(secondsSince(begin));
        if (dm.posCount + 1 != n) state.SkipWithError("the point was not accepted");
        // Back to n - 1 points, untimed.
        dm.newVerticies_.pop_back();
        dm.newVerticies.pop_back();
        --dm.posCount;
        dm.pathLine->setPositionCount(dm.posCount + 1);
        dm.updateOutline(dm.newVerticies.size());
        b.step();
    }
    state.counters["points"] = n;
}

void BM_AcceptPoint(benchmark::State& state) {
    acceptPoint(state, strokePoints(static_cast<int>(state.range(0))));
}
void BM_AcceptPointScribble(benchmark::State& state) {
    acceptPoint(state, scribblePoints(static_cast<int>(state.range(0))));
}

// The stroke of n points is converted: solid outline, centre of mass, mass, dynamic body, and the physics
// update that builds its fixtures.
void BM_Conversion(benchmark::State& state) {
    DrawingBench& b = bench();
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vec2> points = strokePoints(n);
    b.draw(points, n);
    DrawingManager& dm = *b.drawing;
    for (auto _ : state) {
        const auto begin = Clock::now();
        dm.makeLinePhysics();
        b.physics->flush();
        state.SetIterationTime(secondsSince(begin));
        // Back to the stroke as it was drawn, untimed.
        dm.newVerticies.pop_back();
        dm.centerOfMass = {};
        dm.centerOfMassCount = 0;
        dm.pathPolygonCollider->setTrigger(true);
        dm.pathRigidbody->setBodyType(BodyType::kinematicBody);
        dm.pathRigidbody->setMass(1.0f);
        dm.pathRigidbody->setCenterOfMass({0.0f, 0.0f});
        dm.updateOutline(dm.newVerticies.size());
        b.step();
    }
    state.counters["points"] = n;
}

// The parts, to see where the time goes: the outline alone, and the physics layer's cutting of that
// outline into convex pieces.
void BM_OutlineOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vec2> points = strokePoints(n);
    std::vector<Vec2> outline;
    float angle = 0.0f;
    for (auto _ : state) {
        buildStrokeOutline(points, points.size(), 0.22f, 0.22f, angle, outline);
        benchmark::DoNotOptimize(outline.data());
    }
    state.counters["points"] = n;
}

void BM_DecomposeOutline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vec2> points = strokePoints(n);
    std::vector<Vec2> outline;
    float angle = 0.0f;
    buildStrokeOutline(points, points.size(), 0.22f, 0.22f, angle, outline);
    const std::vector<std::vector<Vec2>> paths{outline};
    for (auto _ : state) {
        ConvexDecomposition d = decomposePolygon(paths);
        benchmark::DoNotOptimize(d.pieces.data());
    }
    state.counters["points"] = n;
}

void sizesOf(benchmark::internal::Benchmark* b) {
    for (int n : sizes) b->Arg(n);
}

BENCHMARK(BM_AcceptPoint)->Apply(sizesOf)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Conversion)->Apply(sizesOf)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptPointScribble)->Apply(sizesOf)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutlineOnly)->Apply(sizesOf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecomposeOutline)->Apply(sizesOf)->Unit(benchmark::kMicrosecond);

/// Prints as usual and keeps each run's time per iteration (the median, with --benchmark_repetitions),
/// for the growth table.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const std::string family = name.substr(0, name.find('/'));
            const int points = std::stoi(name.substr(name.find('/') + 1));
            times[family][points] = run.GetAdjustedRealTime() * 1e-3;  // microseconds -> milliseconds
        }
    }
    void printGrowth() const {
        std::printf(
            "\nGrowth with the stroke's length (time per operation, ms; x: against the size before)\n");
        for (const auto& [family, byPoints] : times) {
            std::printf("  %-22s", family.c_str());
            double previous = 0.0;
            for (const auto& [points, ms] : byPoints) {
                if (previous > 0.0) {
                    std::printf("  %4d: %7.3f (x%.2f)", points, ms, ms / previous);
                } else {
                    std::printf("  %4d: %7.3f        ", points, ms);
                }
                previous = ms;
            }
            std::printf("\n");
        }
        auto at = [&](const char* family, int points) {
            auto f = times.find(family);
            if (f == times.end()) return -1.0;
            auto p = f->second.find(points);
            return p == f->second.end() ? -1.0 : p->second;
        };
        const double accept = at("BM_AcceptPoint", 400);
        const double convert = at("BM_Conversion", 400);
        const double scribble = at("BM_AcceptPointScribble", 400);
        if (accept >= 0.0 && convert >= 0.0) {
            std::printf(
                "At 400 points: an accepted point %.3f ms (goal at most 0.1: %s), the conversion %.3f ms "
                "(goal under 2: %s)\n",
                accept, accept <= 0.1 ? "met" : "MISSED", convert, convert < 2.0 ? "met" : "MISSED");
        }
        if (scribble >= 0.0) {
            double worst = 0.0;
            for (int n : {100, 200, 400, 800}) {
                const double here = at("BM_AcceptPointScribble", n),
                             before = at("BM_AcceptPointScribble", n / 2);
                if (here > 0.0 && before > 0.0) worst = std::max(worst, here / before);
            }
            std::printf(
                "The scribble at 400 points: %.3f ms a point (goal at most 0.5: %s), growth per doubling at "
                "most x%.2f (goal at most 2.2: %s)\n",
                scribble, scribble <= 0.5 ? "met" : "MISSED", worst, worst <= 2.2 ? "met" : "MISSED");
        }
    }
    static void printPieces() {
        std::printf("\nConvex pieces of a stroke 0.2 wide, cut point by point as it is drawn\n");
        for (int n : {60, 200, 400})
            std::printf("  curved (a spiral)   %4d points: %4zu pieces\n", n, piecesOf(curvedPoints(n)));
        for (int n : {60, 200, 400})
            std::printf("  rows with corners   %4d points: %4zu pieces\n", n, piecesOf(strokePoints(n)));
        for (int n : {60, 200, 400})
            std::printf("  self-crossing       %4d points: %4zu pieces\n", n, piecesOf(scribblePoints(n)));
        const size_t curved60 = piecesOf(curvedPoints(60));
        std::printf("A 60-point curved stroke: %zu pieces (goal at most 20: %s)\n", curved60,
                    curved60 <= 20 ? "met" : "MISSED");
    }

private:
    std::map<std::string, std::map<int, double>> times;
};

}  // namespace
}  // namespace pawline

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pawline::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGrowth();
    pawline::GrowthReporter::printPieces();
    benchmark::Shutdown();
    return 0;
}
