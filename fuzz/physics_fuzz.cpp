// Feeds random paths to the Box2D validation layer, the polygon pipeline and the physics components, the
// way a player's strokes reach them. Box2D from Debian aborts on bad input, so any crash here is a way
// a stroke could take the game down.
//
// Input: byte 0 picks what the points feed (see Mode), byte 1 is a small parameter (number of paths, or
// stroke width), and the rest are little-endian float32 pairs, unfiltered: NaN, infinities, huge and
// repeated values all reach the code under test.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/band_decomposer.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

using pawline::Vec2;

enum class Mode { paths, stroke, convex, edge };

// A broken promise of the code under test: stop with a crash libFuzzer records.
void require(bool condition) {
    if (!condition) __builtin_trap();
}

// What one input may cost is bounded, so that a CI-sized run of a few workers covers a million inputs
// (long strokes, thousands of points, are the unit tests' business). Paths of 64 points cross and fold
// enough to reach every branch of the pipeline. A stroke costs far more per point: its outline is twice
// as long and random points make it cross itself at nearly every pair of segments, so Clipper's work
// grows with the square of its length; 32 points fold it as badly as any scribble can.
constexpr size_t maxPoints = 64;
constexpr size_t maxStrokePoints = 32;

std::vector<Vec2> readPoints(const uint8_t* data, size_t size) {
    std::vector<Vec2> points;
    size = std::min(size, maxPoints * 8);
    for (size_t at = 0; at + 8 <= size; at += 8) {
        float xy[2];
        std::memcpy(xy, data + at, 8);
        points.push_back({xy[0], xy[1]});
    }
    return points;
}

// The thick outline of a stroke, built the way the drawn line builds it.
std::vector<Vec2> strokeOutline(const std::vector<Vec2>& stroke, float width) {
    std::vector<Vec2> left, right;
    float angle = 0.0f;
    for (size_t i = 0; i < stroke.size(); ++i) {
        if (i + 1 < stroke.size()) {
            angle = std::atan2(stroke[i].y - stroke[i + 1].y, stroke[i].x - stroke[i + 1].x) + 1.5707964f;
        }
        const Vec2 offset{std::cos(angle) * width * 0.5f, std::sin(angle) * width * 0.5f};
        right.push_back(stroke[i] + offset);
        left.push_back(stroke[i] - offset);
    }
    std::vector<Vec2> outline(left.rbegin(), left.rend());
    outline.insert(outline.end(), right.begin(), right.end());
    return outline;
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const auto side = [](Vec2 p, Vec2 q, Vec2 r) { return pawline::cross(q - p, r - p); };
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0);
}

// One closed path of finite, distinct points whose edges meet only their neighbours (short paths only:
// the check is quadratic).
bool isSimple(const std::vector<std::vector<Vec2>>& paths) {
    if (paths.size() != 1 || paths[0].size() < 3 || paths[0].size() > 600) return false;
    const auto& p = paths[0];
    const size_t n = p.size();
    for (const Vec2& v : p) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) continue;
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Every piece must be one Box2D takes as it is; hand each to Box2D for real, and step a world with them.
// One world with its floor serves every input (making a world and its allocator costs more than the
// check); the input's body leaves it afterwards.
struct PieceWorld {
    b2World world{b2Vec2(0.0f, -10.0f)};
    PieceWorld() {
        b2BodyDef groundDef;
        b2Body* ground = pawline::box2d::createBody(world, groundDef);
        if (auto floor = pawline::box2d::edge({-1e4f, -50.0f}, {1e4f, -50.0f}))
            pawline::box2d::createFixture(*ground, *floor, 0.4f, 0.0f, false, 0);
    }
};

void checkPieces(const pawline::ConvexDecomposition& d, bool simple) {
    static PieceWorld pieceWorld;
    b2World& world = pieceWorld.world;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = pawline::box2d::createBody(world, def);
    require(body != nullptr);
    float area = 0.0f;
    for (const auto& piece : d.pieces) {
        require(piece.size() >= 3 && piece.size() <= 8);
        require(pawline::box2d::polygonProblem(piece) == nullptr);
        auto shape = pawline::box2d::polygon(piece);
        require(shape.has_value());
        b2MassData md;
        shape->ComputeMass(&md, 1.0f);
        area += md.mass;
        pawline::box2d::createFixture(*body, *shape, 0.4f, 0.0f, false, 0);
    }
    require(std::isfinite(area) && area >= 0.0f);
    // The pieces cover the outline and no more: within 1 % for a simple path that came through whole.
    // A path that crosses or folds onto itself (a stroke drawn back and forth) may be cut with overlaps
    // of a few percent, which costs mass accuracy, never a crash; it is held to a loose bound only.
    const bool exact = simple && d.problems.empty();
    require(area <= d.outlineArea * (exact ? 1.01f : 1.25f) + 1e-3f);
    for (int i = 0; i < 3; ++i) pawline::box2d::step(world, 0.02f, 8, 3);
    pawline::box2d::destroyBody(world, body);
}

// The same points through the engine: a drawn body with a polygon or edge collider over a floor,
// stepped, queried and switched between body types. One world serves every input (making a world costs
// more than the rest of the run); each input's body is gone before the next begins. A stroke's outline
// reaches its collider point by point as a band, as the drawing hands it over.
struct Engine {
    pawline::World world;
    pawline::PhysicsWorld* physics = nullptr;
    Engine() {
        physics = &world.addSystem(std::make_unique<pawline::PhysicsWorld>(world));
        world.createObject("Floor").addComponent<pawline::EdgeCollider2D>().setPoints(
            {{-100.0f, -20.0f}, {100.0f, -20.0f}});
    }
};

void throughTheEngine(const std::vector<std::vector<Vec2>>& paths, bool edge, bool simple = false,
                      const std::vector<std::vector<Vec2>>* bandSteps = nullptr) {
    static Engine engine;
    pawline::World& world = engine.world;
    pawline::GameObject& drawn = world.createObject("Drawing0");
    auto& body = drawn.addComponent<pawline::Rigidbody2D>();
    body.setBodyType(pawline::BodyType::kinematicBody);
    if (edge) {
        drawn.addComponent<pawline::EdgeCollider2D>().setPoints(paths.empty() ? std::vector<Vec2>{}
                                                                              : paths[0]);
    } else if (bandSteps) {
        auto& polygon = drawn.addComponent<pawline::PolygonCollider2D>();
        polygon.setBand(true);
        polygon.setTrigger(true);
        // Box2D gets the growing stroke a few times on the way (each hand-over rebuilds fixtures, the
        // dear part), and the whole of it at the end.
        const size_t stride = std::max<size_t>(1, bandSteps->size() / 6);
        for (size_t i = 0; i < bandSteps->size(); ++i) {
            polygon.setPath(0, (*bandSteps)[i]);
            polygon.decomposition();  // cut as each point comes, as the drawing's next step does
            if (i % stride == 0 || i + 1 == bandSteps->size()) engine.physics->flush();
        }
        // Grown point by point, the band must be cut as cutting it once cuts it.
        pawline::BandDecomposer once;
        const auto& whole = once.cut(bandSteps->empty() ? std::vector<Vec2>{} : bandSteps->back());
        require(polygon.decomposition().pieces == whole.pieces);
        checkPieces(whole, false);
    } else {
        auto& polygon = drawn.addComponent<pawline::PolygonCollider2D>();
        for (size_t i = 0; i < paths.size(); ++i) polygon.setPath(static_cast<int>(i), paths[i]);
        polygon.setTrigger(true);
        checkPieces(polygon.decomposition(), simple);
    }
    world.frame(0.02f);
    body.setUseAutoMass(true);
    require(std::isfinite(body.mass()) && body.mass() > 0.0f);
    body.setUseAutoMass(false);
    body.setBodyType(pawline::BodyType::dynamicBody);
    body.setCenterOfMass(paths.empty() || paths[0].empty() ? Vec2{} : paths[0][0]);
    if (auto* polygon = drawn.getComponent<pawline::PolygonCollider2D>()) polygon->setTrigger(false);
    for (int i = 0; i < 3; ++i) world.frame(0.02f);
    for (const auto& path : paths) {
        for (size_t i = 0; i + 1 < path.size() && i < 8; ++i) {
            engine.physics->raycastAll(path[i], path[i + 1] - path[i], (path[i + 1] - path[i]).length());
            engine.physics->overlapPoint(path[i]);
        }
    }
    require(std::isfinite(drawn.position().x) && std::isfinite(drawn.position().y));
    world.destroy(drawn);
    world.frame(0.02f);
    // What the input made is gone, its log lines too: libFuzzer looks for leaks after a run that kept
    // memory, and must not find the shared world's bookkeeping.
    world.log().clear();
}

// A stroke's outline after each of its points, as the drawing hands it to its collider. A fold in the
// band is cut by the general pipeline again at every point, and random points fold at every point: the
// first 8 points show whether growing a band keeps its pieces right (each step re-uses what the one
// before cut) at a fraction of the cost; more only repeat the same steps on costlier folds.
std::vector<std::vector<Vec2>> bandSteps(const std::vector<Vec2>& stroke, float width) {
    constexpr size_t bandPoints = 8;
    std::vector<std::vector<Vec2>> steps;
    for (size_t n = 1; n <= std::min(stroke.size(), bandPoints); ++n)
        steps.push_back(strokeOutline({stroke.begin(), stroke.begin() + static_cast<long>(n)}, width));
    return steps;
}

}  // namespace

// Allocation stacks two frames deep and a small quarantine: the allocator's bookkeeping was most of the
// cost of a run, and the reports still name where memory went wrong.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2:quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const Mode mode = static_cast<Mode>(data[0] % 4);
    const uint8_t parameter = data[1];
    const std::vector<Vec2> points = readPoints(data + 2, size - 2);
    switch (mode) {
        case Mode::paths: {
            // Several paths, cut from the points in equal runs.
            const size_t count = 1 + parameter % 4;
            std::vector<std::vector<Vec2>> paths(count);
            for (size_t i = 0; i < points.size(); ++i) paths[i * count / points.size()].push_back(points[i]);
            throughTheEngine(paths, false, isSimple(paths));
            break;
        }
        case Mode::stroke: {
            const float width = 0.01f + 0.5f * static_cast<float>(parameter) / 255.0f;
            const std::vector<Vec2> stroke(
                points.begin(), points.begin() + static_cast<long>(std::min(points.size(), maxStrokePoints)));
            const std::vector<std::vector<Vec2>> paths{strokeOutline(stroke, width)};
            checkPieces(pawline::decomposePolygon(paths), isSimple(paths));
            const auto steps = bandSteps(stroke, width);
            throughTheEngine(paths, false, false, &steps);
            break;
        }
        case Mode::convex: {
            // Raw points straight at the validation layer: whatever it accepts goes to Box2D.
            std::vector<Vec2> few(points.begin(),
                                  points.begin() + static_cast<long>(std::min<size_t>(points.size(), 9)));
            if (auto shape = pawline::box2d::polygon(few)) {
                b2MassData md;
                shape->ComputeMass(&md, 1.0f);
            }
            b2World world(b2Vec2(0.0f, -10.0f));
            b2BodyDef def;
            def.type = b2_dynamicBody;
            if (!few.empty()) def.position = pawline::box2d::toB2(few[0]);
            b2Body* body = pawline::box2d::createBody(world, def);
            if (!body) body = pawline::box2d::createBody(world, b2BodyDef());
            require(body != nullptr);
            if (few.size() >= 2) {
                if (auto c = pawline::box2d::circle(few[0], few[1].x))
                    pawline::box2d::createFixture(*body, *c, few[1].y, 0, false, 0);
                if (auto e = pawline::box2d::edge(few[0], few[1]))
                    pawline::box2d::createFixture(*body, *e, 0.4f, 0, false, 0);
            }
            if (few.size() >= 3) {
                if (auto md = pawline::box2d::massData(few[2].x, few[1], few[2].y))
                    pawline::box2d::setMassData(*body, *md);
                pawline::box2d::setLinearVelocity(*body, few[2]);
                pawline::box2d::applyForce(*body, few[1], few[0]);
                pawline::box2d::setTransform(*body, few[2], few[1].x);
            }
            for (int i = 0; i < 2; ++i) pawline::box2d::step(world, 0.02f, 8, 3);
            require(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y));
            break;
        }
        case Mode::edge:
            throughTheEngine({points}, true);
            break;
    }
    return 0;
}
