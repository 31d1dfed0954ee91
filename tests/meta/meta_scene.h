#pragma once
// A menu scene run in this process by the game's own GameApp (every platform system and component, as
// `pawline` has them), with its saved progress in a scratch folder of the running test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "support/game_runs.h"

namespace pawline::test {

namespace fs = std::filesystem;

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

    testing_support::HeadlessApp app_;
};

}  // namespace pawline::test
