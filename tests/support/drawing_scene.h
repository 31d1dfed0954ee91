#pragma once

// Two ways to drive the drawing: in this process, with the runner's own GameApp (every platform system and
// the game's components, exactly as `pawline` has them), or through the `pawline` binary with a script and
// a state dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "drawing/drawing_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "support/game_runs.h"

namespace pawline::test {

namespace fs = std::filesystem;
using namespace testing_support;

/// A scene loaded in this process and driven frame by frame. The drawing component's set-up has run once
/// the constructor returns, so a test may change its fields afterwards (set-up overwrites many of them).
class DrawingScene {
public:
    explicit DrawingScene(const std::string& scene, float frame = frameSeconds)
        : frame_(frame), app_(runOptionsOf(scene), "scene") {
        if (!app_.ok()) return;
        frames(1);
        if (GameObject* object = world().find("DrawingManager"))
            drawing_ = object->getComponent<DrawingManager>();
        EXPECT_NE(drawing_, nullptr) << "the scene " << scene << " has no DrawingManager";
    }
    DrawingScene(const DrawingScene&) = delete;
    DrawingScene& operator=(const DrawingScene&) = delete;

    bool ok() const { return app_.ok() && drawing_; }
    World& world() { return app_.world(); }
    DrawingManager& drawing() { return *drawing_; }
    PhysicsWorld& physics() { return *world().system<PhysicsWorld>(); }
    Input& input() { return *inputOf(world()); }
    GameObject& pointer() { return *drawing_->mousePointer.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(frame_);
    }
    Vec2 toScreen(Vec2 p) {
        const Vec3 s = Camera::main(world())->worldToScreen(Vec3{p.x, p.y, 0.0f});
        return {s.x, s.y};
    }
    /// The finger's world position as the drawing sees it (the camera's conversion of the pointer).
    Vec2 finger() {
        const Vec2 s = input().mousePosition();
        return Camera::main(world())->screenToWorld(Vec3{s.x, s.y, 0.0f}).xy();
    }

    // Pointer changes take effect in the next frame; each of these runs that frame.
    void press(Vec2 p) {
        down_ = true;
        input().injectPointer(true, toScreen(p));
        frames(1);
    }
    void move(Vec2 p, int framesAfter = 1) {
        input().injectPointer(down_, toScreen(p));
        frames(framesAfter);
    }
    void release(Vec2 p) {
        down_ = false;
        input().injectPointer(false, toScreen(p));
        frames(1);
    }
    /// A finger moving from a to b in steps of the given length, one frame each, still held at b.
    void drag(Vec2 a, Vec2 b, float stepLength = 0.05f) {
        const float length = distance(a, b);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / stepLength)));
        for (int i = 1; i <= steps; ++i)
            move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
    }

    /// Starts a stroke whose first point is exactly `first` (a world point on the screen's pixel grid):
    /// the finger comes down 0.25 to its left and moves onto it, which makes the component place the
    /// pointer object there.
    void startStrokeAt(Vec2 first) {
        press(first - Vec2{0.25f, 0.0f});
        move(first);
    }
    /// Puts the pointer object at p and lets the component sample it once, as a frame would.
    void samplePointer(Vec2 p) {
        pointer().setPosition(Vec3{p.x, p.y, pointer().position().z});
        drawing_->DrawVisibleLine();
    }

    Rigidbody2D* body() { return drawing_->pathRigidbody.get(); }
    PolygonCollider2D* collider() { return drawing_->pathPolygonCollider.get(); }
    LineRenderer* preview() { return drawing_->pathLine.get(); }
    /// Live objects whose name starts with prefix.
    std::vector<GameObject*> named(const std::string& prefix) {
        std::vector<GameObject*> out;
        for (auto& o : world().objects()) {
            if (!o->destroyed() && o->name().rfind(prefix, 0) == 0) out.push_back(o.get());
        }
        return out;
    }
    /// The live drawn bodies ("Drawing" and a number, tagged "Line"), in creation order.
    std::vector<GameObject*> drawnBodies() {
        std::vector<GameObject*> out;
        for (GameObject* o : named("Drawing")) {
            if (o->compareTag("Line")) out.push_back(o);
        }
        return out;
    }
    /// Every log message so far.
    std::vector<std::string> logMessages() {
        std::vector<std::string> out;
        for (const auto& e : world().log().entries()) out.push_back(e.message);
        return out;
    }

private:
    static RunOptions runOptionsOf(const std::string& scene) {
        RunOptions options;
        options.scene = scene;
        options.assetDirs = {PAWLINE_TEST_DATA_DIR "/assets"};
        return options;
    }

    float frame_;
    HeadlessApp app_;
    DrawingManager* drawing_ = nullptr;
    bool down_ = false;
};

/// Runs the pawline binary headless on a scene with a script of pointer events, for some seconds.
/// extra holds more options (e.g. "--screenshot FILE").
inline RunnerResult runScenario(const fs::path& dir, const std::string& scene, const nlohmann::json& script,
                                double seconds, const std::string& extra = {}) {
    std::ostringstream options;
    options << "--assets " << PAWLINE_TEST_DATA_DIR "/assets --scene " << scene << " --seconds " << seconds
            << " " << extra;
    return runHeadless(dir, script, options.str());
}

/// Script events: a press, moves and a release at world positions.
inline nlohmann::json event(double t, const char* type, Vec2 world) {
    return {{"t", t}, {"type", type}, {"world", {world.x, world.y}}};
}
inline nlohmann::json screenEvent(double t, const char* type, Vec2 screen) {
    return {{"t", t}, {"type", type}, {"screen", {screen.x, screen.y}}};
}
/// A finger going down at a, moving to b in steps of about 0.05 world units every frame, and lifting at b
/// unless `lift` is false. Returns the time of the last event.
inline double scriptDrag(nlohmann::json& script, double t, Vec2 a, Vec2 b, bool lift = true) {
    script.push_back(event(t, "down", a));
    const int steps = std::max(1, static_cast<int>(std::ceil(distance(a, b) / 0.05f)));
    for (int i = 1; i <= steps; ++i) {
        t += 1.0 / 60.0;
        script.push_back(event(t, "move", a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps))));
    }
    if (lift) {
        t += 0.1;
        script.push_back(event(t, "up", b));
    }
    return t;
}

inline Vec2 vec2(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace pawline::test
