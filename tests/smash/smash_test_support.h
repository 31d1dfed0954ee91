#pragma once

// Drives the Vidu Re Rivar scene in this process with the runner's own GameApp, on a fixture map (a small
// content folder under tests/smash/fixtures holding "ViduReRivar/Level1") or on the shipped levels.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "common/global_values.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_line_manager.h"
#include "smash/smash_ui_manager.h"
#include "support/game_runs.h"

namespace pawline::test {

namespace fs = std::filesystem;

using namespace testing_support;

inline std::string fixture(const std::string& name) {
    return PAWLINE_TEST_DATA_DIR "/fixtures/" + name;
}

/// The Vidu Re Rivar scene at one level, stepped frame by frame with a finger driven by the test.
class SmashScene {
public:
    /// fixtureName: a folder under tests/smash/fixtures, or empty for the shipped levels.
    explicit SmashScene(const std::string& fixtureName, int levelNumber = 1, unsigned long long seed = 1,
                        std::vector<std::pair<std::string, std::string>> appSettings = {})
        : app_(runOptionsOf(fixtureName, levelNumber, seed, std::move(appSettings)), "smash") {
        if (app_.ok()) frames(1);
    }
    SmashScene(const SmashScene&) = delete;
    SmashScene& operator=(const SmashScene&) = delete;

    bool ok() const { return app_.ok() && const_cast<SmashScene*>(this)->ui(); }
    World& world() { return app_.world(); }
    Input& input() { return *inputOf(world()); }
    SmashUIManager* ui() {
        GameObject* camera = world().mainCamera();
        return camera ? camera->getComponent<SmashUIManager>() : nullptr;
    }
    SmashLevelManager* level() {
        SmashUIManager* u = ui();
        return u && u->level ? u->level->getComponent<SmashLevelManager>() : nullptr;
    }
    GameObject* object(const std::string& name) {
        for (auto& o : world().objects()) {
            if (!o->destroyed() && o->name() == name) return o.get();
        }
        return nullptr;
    }
    SmashLineManager* pen(const std::string& name = "lineManager") {
        GameObject* o = object(name);
        return o ? o->getComponent<SmashLineManager>() : nullptr;
    }
    int bubbles(const std::string& stroke = "lineManager") {
        GameObject* o = object(stroke);
        int n = 0;
        if (o) {
            for (GameObject* child : o->children()) n += child->name() == "Bubble" ? 1 : 0;
        }
        return n;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(frameSeconds);
    }
    void seconds(float s) { frames(static_cast<int>(std::ceil(s / frameSeconds))); }
    Vec2 toScreen(Vec2 p) {
        const Vec3 s = Camera::main(world())->worldToScreen(Vec3{p.x, p.y, 0.0f});
        return {s.x, s.y};
    }
    void press(Vec2 p) {
        down_ = true;
        input().injectPointer(true, toScreen(p));
        frames(1);
    }
    void move(Vec2 p) {
        input().injectPointer(down_, toScreen(p));
        frames(1);
    }
    void release(Vec2 p) {
        down_ = false;
        input().injectPointer(false, toScreen(p));
        frames(1);
    }
    /// The finger moves through the points in steps of about 0.1 world units, one frame each.
    void dragThrough(const std::vector<Vec2>& points) {
        for (size_t k = 1; k < points.size(); ++k) {
            const Vec2 a = points[k - 1], b = points[k];
            const int steps = std::max(1, static_cast<int>(std::ceil(distance(a, b) / 0.1f)));
            for (int i = 1; i <= steps; ++i)
                move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    }
    /// A whole stroke: down at the first point, through the others, up at the last.
    void stroke(const std::vector<Vec2>& points) {
        press(points.front());
        dragThrough(points);
        release(points.back());
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    /// A finger's tap on the centre of an interface element (its path), wherever it is drawn.
    void tapUi(const std::string& path) {
        GameObject* target = world().findByPath(path);
        ASSERT_NE(target, nullptr) << path;
        auto point = uiOf(world())->screenPointOf(world(), *target);
        ASSERT_TRUE(point.has_value()) << path;
        input().injectPointer(true, *point);
        frames(1);
        input().injectPointer(false, *point);
        frames(1);
    }
    bool shown(const std::string& name) {
        GameObject* o = world().findByPath(name);
        return o && o->activeInHierarchy();
    }
    bool logged(const std::string& message) { return world().log().contains(message); }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& e : world().log().entries()) {
            if (e.level == Log::Level::error) out.push_back(e.message);
        }
        return out;
    }

private:
    static RunOptions runOptionsOf(const std::string& fixtureName, int levelNumber, unsigned long long seed,
                                   std::vector<std::pair<std::string, std::string>> appSettings) {
        RunOptions options;
        options.scene = "ViduReRivar";
        options.seed = seed;
        options.presets = {{"SmashLevels", levelNumber}};
        if (!fixtureName.empty()) options.assetDirs = {fixture(fixtureName)};
        options.appSettings = std::move(appSettings);
        return options;
    }

    HeadlessApp app_;
    bool down_ = false;
};

/// Process-wide statics start each test as a fresh run would have them.
inline void freshRun() {
    GlobalValues::spinWheelADCounter = 0;
    GlobalValues::smashCurrentLevel = 1;
    SmashUIManager::chosenLevel = 0;
}

}  // namespace pawline::test
