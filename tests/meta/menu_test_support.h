#pragma once

// The menus driven two ways: in this process with the runner's own GameApp (every platform system and the
// game's components, as `pawline` has them), stepping frames and pressing buttons through the pointer; or
// through the `pawline` binary with a script and a state dump.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "meta/audio_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace pawline::test {

namespace fs = std::filesystem;

inline constexpr float frameSeconds = 1.0f / 60.0f;

/// A scratch folder named after the running test, removed by its owner.
inline fs::path scratchDir(const std::string& what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir =
        fs::temp_directory_path() / ("pawline_" + what + "_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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
    explicit MenuScene(const Options& o) {
        if (o.dataDir.empty()) {
            dir_ = scratchDir("menu");
            ownDir_ = true;
        } else {
            dir_ = o.dataDir;
        }
        RunOptions options;
        options.headless = true;
        options.scene = o.scene;
        options.dataDir = dir_.string();
        options.assetDirs = {PAWLINE_TEST_DATA_DIR "/assets"};
        options.presets = o.presets;
        options.offline = o.offline;
        options.safeAreaTop = o.safeAreaTop;
        options.appSettings = o.app;
        app_ = std::make_unique<GameApp>(options);
        std::string error;
        ok_ = app_->setUp(error);
        EXPECT_TRUE(ok_) << error;
        if (!ok_) return;
        frames(1);
        // The first scene opens under the advertising splash, which takes no taps; wait until it is gone.
        for (int i = 0; i < 5 * 60 && shown("AdsManager/Splash"); ++i) frames(1);
    }
    ~MenuScene() {
        app_.reset();
        if (ownDir_) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    bool ok() const { return ok_; }
    World& world() { return app_->world(); }
    const fs::path& dataDir() const { return dir_; }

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
    fs::path dir_;
    bool ownDir_ = false;
    std::unique_ptr<GameApp> app_;
    bool ok_ = false;
};

/// One `pawline --headless` run: its exit status, standard error and the parsed state dump.
struct RunnerResult {
    int status = -1;
    std::string err;
    nlohmann::json dump;

    const nlohmann::json& object(const std::string& path) const {
        static const nlohmann::json none = nlohmann::json::object();
        for (const auto& o : dump["objects"]) {
            if (o["path"] == path) return o;
        }
        return none;
    }
    const nlohmann::json& component(const std::string& path, const std::string& type) const {
        static const nlohmann::json none = nlohmann::json::object();
        const auto& o = object(path);
        if (!o.contains("components")) return none;
        for (const auto& c : o["components"]) {
            if (c["type"] == type) return c;
        }
        return none;
    }
    /// How many live objects carry a component of this type.
    int countOf(const std::string& type) const {
        int n = 0;
        for (const auto& o : dump["objects"]) {
            for (const auto& c : o["components"]) {
                if (c["type"] == type) ++n;
            }
        }
        return n;
    }
};

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the pawline binary headless with a script; extra holds more options ("--seconds 3 --offline").
inline RunnerResult runGame(const fs::path& dir, const nlohmann::json& script, const std::string& extra) {
    const fs::path scriptFile = dir / "script.json";
    const fs::path dumpFile = dir / "dump.json";
    const fs::path errFile = dir / "stderr.txt";
    std::ofstream(scriptFile) << script.dump(1);
    fs::remove(dumpFile);
    std::ostringstream command;
    command << PAWLINE_BINARY << " --headless --data-dir " << (dir / "data").string() << " --script "
            << scriptFile.string() << " --dump-state " << dumpFile.string() << " " << extra << " 2>"
            << errFile.string();
    const int raw = std::system(command.str().c_str());
    RunnerResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = readText(errFile);
    if (fs::exists(dumpFile)) r.dump = nlohmann::json::parse(readText(dumpFile));
    return r;
}

inline nlohmann::json click(double t, const std::string& path) {
    return {{"t", t}, {"type", "click"}, {"object", path}};
}
inline nlohmann::json keyEvent(double t, const std::string& key) {
    return {{"t", t}, {"type", "key"}, {"key", key}};
}

}  // namespace pawline::test
