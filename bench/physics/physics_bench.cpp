// What the physics layer costs on top of Box2D: the same world (a few hundred circles and polygons
// falling into a box and piling up) stepped through the engine and through plain Box2D in one run; the
// ratio is printed at the end (goal: at most 1.10). Also the cost of rebuilding a drawn stroke's
// collider, which happens after every accepted point while the player draws.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/polygon_decomposer.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

using namespace pawline;

constexpr int bodyCount = 300;
constexpr int stepsPerRun = 300;  // six seconds: the fall, the impacts and the pile settling
constexpr float step = 0.02f;

// One falling thing of the scene: a circle or a regular polygon, at a grid position above the box.
struct Piece {
    Vec2 position;
    bool circle;
    float size;
    int sides;
};

std::vector<Piece> scene() {
    std::vector<Piece> pieces;
    for (int i = 0; i < bodyCount; ++i) {
        const int column = i % 20, row = i / 20;
        Piece p;
        p.position = {-9.5f + column * 1.0f + 0.1f * (row % 2), 2.0f + row * 1.0f};
        p.circle = i % 2 == 0;
        p.size = 0.2f + 0.1f * static_cast<float>((i * 7) % 3);
        p.sides = 3 + (i * 5) % 6;
        pieces.push_back(p);
    }
    return pieces;
}

std::vector<Vec2> regularPolygon(int sides, float radius) {
    std::vector<Vec2> points;
    for (int k = 0; k < sides; ++k) {
        const float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(sides);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// The box: a floor and two walls, 22 wide and 40 high.
struct Wall {
    Vec2 center;
    Vec2 size;
};
const Wall walls[] = {
    {{0.0f, -0.5f}, {22.0f, 1.0f}}, {{-11.0f, 20.0f}, {1.0f, 40.0f}}, {{11.0f, 20.0f}, {1.0f, 40.0f}}};

void buildEngine(World& world) {
    for (const Wall& w : walls) {
        GameObject& o = world.createObject("Wall");
        o.setPosition(Vec3(w.center));
        o.addComponent<BoxCollider2D>().setSize(w.size);
    }
    for (const Piece& p : scene()) {
        GameObject& o = world.createObject(p.circle ? "Ball" : "Block");
        o.setPosition(Vec3(p.position));
        o.addComponent<Rigidbody2D>().setUseAutoMass(true);
        if (p.circle) {
            o.addComponent<CircleCollider2D>().setRadius(p.size);
        } else {
            o.addComponent<PolygonCollider2D>().setPoints(regularPolygon(p.sides, p.size));
        }
    }
}

void buildPlain(b2World& world) {
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (const Wall& w : walls) {
        b2PolygonShape box;
        box.SetAsBox(w.size.x * 0.5f, w.size.y * 0.5f, b2Vec2(w.center.x, w.center.y), 0.0f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        ground->CreateFixture(&fd);
    }
    for (const Piece& p : scene()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.position.x, p.position.y);
        def.angularDamping = 0.05f;  // the engine's default angular drag
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (p.circle) {
            circle.m_radius = p.size;
            fd.shape = &circle;
        } else {
            std::vector<b2Vec2> v;
            for (const Vec2& q : regularPolygon(p.sides, p.size)) v.emplace_back(q.x, q.y);
            polygon.Set(v.data(), static_cast<int32>(v.size()));
            fd.shape = &polygon;
        }
        body->CreateFixture(&fd);
    }
}

// The fastest run of each, and where the pile ended up (to show that both simulate the same world).
struct Comparison {
    double engine = INFINITY;
    double plain = INFINITY;
    float engineHeight = 0.0f;
    float plainHeight = 0.0f;
} comparison;

double runEngine(benchmark::State& state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->addSystem(std::make_unique<PhysicsWorld>(*world));
    buildEngine(*world);
    // The bodies and fixtures made before the clock starts, as plain Box2D's are below: the steps alone
    // are compared.
    world->system<PhysicsWorld>()->flush();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < stepsPerRun; ++i) world->frame(step);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    float sum = 0.0f;
    for (auto* b : world->findObjectsOfType<Rigidbody2D>()) sum += b->position().y;
    comparison.engineHeight = sum / bodyCount;
    world.reset();
    state.ResumeTiming();
    return ms;
}

double runPlain(benchmark::State& state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    buildPlain(*world);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < stepsPerRun; ++i) world->Step(step, 8, 3);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    float sum = 0.0f;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) sum += b->GetPosition().y;
    comparison.plainHeight = sum / bodyCount;
    world.reset();
    state.ResumeTiming();
    return ms;
}

// Engine and plain Box2D take turns, and each is judged by its fastest run: the machine may be busy
// with other work meanwhile, and taking turns spreads that over both alike.
void engineAgainstPlainBox2d(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        const bool engineFirst = turn++ % 2 == 0;
        const double first = engineFirst ? runEngine(state) : runPlain(state);
        const double second = engineFirst ? runPlain(state) : runEngine(state);
        comparison.engine = std::min(comparison.engine, engineFirst ? first : second);
        comparison.plain = std::min(comparison.plain, engineFirst ? second : first);
    }
    state.counters["engine_ms"] = comparison.engine;
    state.counters["plain_ms"] = comparison.plain;
    state.counters["ratio"] = comparison.engine / comparison.plain;
}

// The outline the drawn line makes of a stroke: left-hand offsets from the last point back to the
// first, then right-hand offsets from the first to the last, 0.2 wide.
std::vector<Vec2> outline(const std::vector<Vec2>& stroke) {
    std::vector<Vec2> left, right;
    float angle = 0.0f;
    for (size_t i = 0; i < stroke.size(); ++i) {
        if (i + 1 < stroke.size()) {
            angle = std::atan2(stroke[i].y - stroke[i + 1].y, stroke[i].x - stroke[i + 1].x) + 1.5707964f;
        }
        const Vec2 offset{std::cos(angle) * 0.1f, std::sin(angle) * 0.1f};
        right.push_back(stroke[i] + offset);
        left.push_back(stroke[i] - offset);
    }
    std::vector<Vec2> out(left.rbegin(), left.rend());
    out.insert(out.end(), right.begin(), right.end());
    return out;
}

// One accepted point of a stroke of n points: the outline with the new point is given to the collider,
// Box2D gets the pieces that changed, and the next step files them into its broad phase. Iterations
// alternate between the stroke with and without its last point, so each one is a real change.
void strokeCollider(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vec2> stroke;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        stroke.push_back({t * 0.5f, std::sin(t * 0.7f) * 2.0f});
    }
    const std::vector<Vec2> outlines[2] = {outline({stroke.begin(), stroke.end() - 1}), outline(stroke)};
    World world;
    auto& physics = world.addSystem(std::make_unique<PhysicsWorld>(world));
    GameObject& drawn = world.createObject("Drawing0");
    drawn.addComponent<Rigidbody2D>().setBodyType(BodyType::kinematicBody);
    auto& collider = drawn.addComponent<PolygonCollider2D>();
    collider.setTrigger(true);
    int k = 0;
    for (auto _ : state) {
        collider.setPoints(outlines[++k % 2]);
        physics.fixedStep(world, step);
    }
    state.counters["pieces"] = static_cast<double>(collider.shapeCount());
}

// The cut alone, without Box2D, for the same strokes.
void strokeDecomposition(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vec2> stroke;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        stroke.push_back({t * 0.5f, std::sin(t * 0.7f) * 2.0f});
    }
    const std::vector<std::vector<Vec2>> paths{outline(stroke)};
    for (auto _ : state) benchmark::DoNotOptimize(decomposePolygon(paths));
}

BENCHMARK(engineAgainstPlainBox2d)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(strokeCollider)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(strokeDecomposition)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (std::isfinite(comparison.engine) && std::isfinite(comparison.plain)) {
        std::printf(
            "\n%d bodies, %d steps: engine %.2f ms, plain Box2D %.2f ms, ratio %.3f (goal: at most 1.10)\n",
            bodyCount, stepsPerRun, comparison.engine, comparison.plain,
            comparison.engine / comparison.plain);
        std::printf("mean final height: engine %.3f, plain Box2D %.3f\n", comparison.engineHeight,
                    comparison.plainHeight);
    }
    benchmark::Shutdown();
    return 0;
}
