#pragma once

// The menus driven two ways: in this process with the runner's own GameApp (every platform system and the
// game's components, as `pawline` has them), stepping frames and pressing buttons through the pointer; or
// through the `pawline` binary with a script and a state dump. MetaScene is the plain form: no wait for
// the splash, buttons clicked as code would.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "common/audio_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/game_runs.h"

namespace pawline::test {

namespace fs = std::filesystem;
using namespace testing_support;

/// A scene of the game in this process, driven frame by frame. The first frame has run when the
/// constructor returns.
class MenuScene {
public:
    struct Options {
        std::string scene = "Home";
        std::vector<std::pair<std::string, int>> presets;
        bool offline = false;
        int safeAreaTop = 0;
        std::vector<std::pair<std::string, std::string>> app;
        fs::path dataDir;  ///< empty: a fresh scratch folder
    };

    MenuScene() : MenuScene(Options{}) {}
    explicit MenuScene(const Options& o) : app_(runOptionsOf(o), "menu") {
        if (!ok()) return;
        frames(1);
        // The first scene opens under the advertising splash, which takes no taps; wait until it is gone.
        for (int i = 0; i < 5 * 60 && shown("AdsManager/Splash"); ++i) frames(1);
    }

    bool ok() const { return app_.ok(); }
    World& world() { return app_.world(); }
    const fs::path& dataDir() const { return app_.dataDir(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(frameSeconds);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    /// Runs frames until the scene is the named one, for at most maxSeconds; the seconds it took, or -1.
    double until(const std::string& scene, double maxSeconds) {
        for (int i = 0; i <= static_cast<int>(maxSeconds * 60.0); ++i) {
            if (world().sceneName() == scene) return i / 60.0;
            frames(1);
        }
        return -1.0;
    }

    GameObject* find(const std::string& path) { return world().findByPath(path); }
    template <class T>
    T* component(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }

    /// Presses and releases the pointer on an object's centre, as a finger would: one frame each.
    void tap(const std::string& path) {
        GameObject* target = find(path);
        ASSERT_NE(target, nullptr) << path;
        auto point = uiOf(world())->screenPointOf(world(), *target);
        ASSERT_TRUE(point.has_value()) << path;
        inputOf(world())->injectPointer(true, *point);
        frames(1);
        inputOf(world())->injectPointer(false, *point);
        frames(1);
    }
    /// A key press (the back button is "Escape"), seen in the next frame.
    void key(const std::string& name) {
        inputOf(world())->injectKey(name);
        frames(1);
    }

    /// How many times a sound source was started so far.
    int plays(const std::string& objectName) {
        int n = 0;
        for (const auto& e : world().system<AudioSystem>()->events()) {
            if (e.object == objectName && e.action == SoundAction::play) ++n;
        }
        return n;
    }
    int buttonSounds() { return plays("Button"); }

    std::vector<std::string> logMessages() {
        std::vector<std::string> out;
        for (const auto& e : world().log().entries()) out.push_back(e.message);
        return out;
    }

private:
    static RunOptions runOptionsOf(const Options& o) {
        RunOptions options;
        options.scene = o.scene;
        options.dataDir = o.dataDir.string();
        options.assetDirs = {PAWLINE_TEST_DATA_DIR "/assets"};
        options.presets = o.presets;
        options.offline = o.offline;
        options.safeAreaTop = o.safeAreaTop;
        options.appSettings = o.app;
        return options;
    }

    HeadlessApp app_;
};

inline nlohmann::json click(double t, const std::string& path) {
    return {{"t", t}, {"type", "click"}, {"object", path}};
}
inline nlohmann::json keyEvent(double t, const std::string& key) {
    return {{"t", t}, {"type", "key"}, {"key", key}};
}

/// A menu scene run in this process without waiting for the splash; buttons are clicked directly.
class MetaScene {
public:
    explicit MetaScene(const std::string& scene, std::vector<std::pair<std::string, int>> presets = {},
                       unsigned long long seed = 1,
                       std::vector<std::pair<std::string, std::string>> appSettings = {})
        : app_(runOptionsOf(scene, std::move(presets), seed, std::move(appSettings)), "meta") {
        if (app_.ok()) frames(1);
    }
    MetaScene(const MetaScene&) = delete;
    MetaScene& operator=(const MetaScene&) = delete;

    bool ok() const { return app_.ok(); }
    World& world() { return app_.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GameObject& object(const std::string& path) {
        GameObject* o = world().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : world().createObject("missing " + path);
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    /// Clicks the button at path as a tap on it would, then runs a frame.
    void click(const std::string& path) {
        component<Button>(path).click();
        frames(1);
    }
    /// Whether the log holds a line containing text.
    bool logged(const std::string& text) {
        for (const auto& line : world().log().entries()) {
            if (line.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    static RunOptions runOptionsOf(const std::string& scene, std::vector<std::pair<std::string, int>> presets,
                                   unsigned long long seed,
                                   std::vector<std::pair<std::string, std::string>> appSettings) {
        RunOptions options;
        options.scene = scene;
        options.seed = seed;
        options.presets = std::move(presets);
        options.appSettings = std::move(appSettings);
        options.assetDirs = {PAWLINE_TEST_DATA_DIR "/assets"};
        return options;
    }

    HeadlessApp app_;
};

}  // namespace pawline::test
