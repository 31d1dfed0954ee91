#pragma once

// Rescue levels driven through the `pawline` runner (a script, presets and the state dump of the last
// frame) or in this process with the runner's own GameApp.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/drawing_scene.h"
#include "rescue/game_controller.h"
#include "rescue/ui_manager.h"

namespace pawline::test {

using nlohmann::json;

/// The solutions of the shipped levels, and the Level scene's tuning, read from the source tree.
inline json readJson(const fs::path& file) {
    return json::parse(readText(file));
}
inline json solutionOf(const std::string& set, int number) {
    return readJson(fs::path(PAWLINE_SOLUTIONS_DIR) / set / (std::to_string(number) + ".json"));
}
inline json levelSceneController(const char* type) {
    const json scene = readJson(fs::path(PAWLINE_ASSETS_DIR) / "Scenes" / "Level.json");
    for (const auto& o : scene["objects"]) {
        if (!o.contains("components")) continue;
        for (const auto& c : o["components"]) {
            if (c["type"] == type) return c;
        }
    }
    return json::object();
}
/// The countdown of a level (its number counted from 1), from the scene's table.
inline double countdownOf(int number) {
    return levelSceneController("UIManager")["timelvl"][number - 1].get<double>();
}
/// When the finger lifts in a script: the last "up" event.
inline double liftOf(const json& events) {
    double t = 0.0;
    for (const auto& e : events) {
        if (e["type"] == "up") t = e["t"].get<double>();
    }
    return t;
}

/// One headless run of `pawline` on the Level scene: presets, script events, seed and length. With
/// fixtures, the test folder's maps are searched before the shipped ones.
struct LevelRun {
    std::map<std::string, int> presets;
    json events = json::array();
    int seed = 1;
    double seconds = 5.0;
    bool fixtures = false;
    std::string extra;
};

inline RunnerResult runLevel(const fs::path& dir, const LevelRun& run) {
    json presets = json::object();
    for (auto& [key, value] : run.presets) presets[key] = value;
    std::ostringstream options;
    if (run.fixtures) options << "--assets " << PAWLINE_TEST_DATA_DIR "/assets ";
    options << "--scene Level --seed " << run.seed << " --seconds " << run.seconds << " " << run.extra;
    return runHeadless(dir, json{{"set", presets}, {"events", run.events}}, options.str());
}

/// A short stroke in the top-left corner, far from every dog: it starts play and protects nothing.
inline double farStroke(json& events, double t = 0.5) {
    return scriptDrag(events, t, {-5.0f, 3.0f}, {-4.2f, 3.0f});
}

// Reading a level's dump.
inline const json& controller(const RunnerResult& r) {
    return r.component("GameManager", "GameController");
}
inline const json& hud(const RunnerResult& r) {
    return r.component("GameManager", "UIManager");
}
inline int stateOf(const RunnerResult& r) {
    return controller(r).value("currentState", -1);
}
inline std::vector<std::string> messages(const RunnerResult& r, const std::string& level = {}) {
    std::vector<std::string> out;
    for (const auto& e : r.dump["log"]) {
        if (level.empty() || e["level"] == level) out.push_back(e["message"]);
    }
    return out;
}
inline bool logged(const RunnerResult& r, const std::string& message) {
    for (const auto& m : messages(r)) {
        if (m == message) return true;
    }
    return false;
}
/// The star line of a win, or empty.
inline std::string starLine(const RunnerResult& r) {
    for (const auto& m : messages(r)) {
        if (m == "1 Star" || m == "2 Star" || m == "3 Star") return m;
    }
    return {};
}
/// Error lines that are not the game's own diagnostics of a result ("N Star", "spider...") nor the
/// simulated ad network's load failures (no fill, offline), which a phone logs the same way.
inline std::vector<std::string> unexpectedErrors(const RunnerResult& r) {
    std::vector<std::string> out;
    for (const auto& m : messages(r, "error")) {
        if (m.size() == 6 && m.substr(1) == " Star") continue;
        if (m.rfind("spider", 0) == 0) continue;
        if (m.find("failed to load an ad") != std::string::npos) continue;
        out.push_back(m);
    }
    return out;
}
inline int prefOf(const RunnerResult& r, const std::string& key) {
    return r.dump["prefs"].value(key, 0);
}
inline bool activeInScene(const RunnerResult& r, const std::string& path) {
    return r.object(path).value("activeInHierarchy", false);
}
/// The first live object whose path ends with the given tail.
inline const json& objectEndingWith(const RunnerResult& r, const std::string& tail) {
    static const json none = json::object();
    for (const auto& o : r.dump["objects"]) {
        const std::string p = o["path"];
        if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return o;
    }
    return none;
}
inline int soundsPlayed(const RunnerResult& r, const std::string& object,
                        const std::string& action = "play") {
    int n = 0;
    for (const auto& s : r.dump["sounds"]) n += s["path"] == object && s["action"] == action;
    return n;
}

/// A level scene in this process, driven frame by frame, with saved keys preset.
class LevelScene {
public:
    explicit LevelScene(std::map<std::string, int> presets = {}, bool fixtures = true)
        : app_(runOptionsOf(presets, fixtures), "level") {
        if (app_.ok()) frames(1);
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    bool ok() const { return app_.ok() && GameController::instance; }
    World& world() { return app_.world(); }
    GameController& controller() { return *GameController::instance; }
    UIManager& ui() { return *controller().uiManager; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(frameSeconds);
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / frameSeconds - 1e-6))); }
    GameObject* find(const std::string& path) { return world().findByPath(path); }
    bool active(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }

private:
    static RunOptions runOptionsOf(const std::map<std::string, int>& presets, bool fixtures) {
        RunOptions options;
        options.scene = "Level";
        if (fixtures) options.assetDirs = {PAWLINE_TEST_DATA_DIR "/assets"};
        // Offline, no interstitial comes between a result and its panel's buttons.
        options.offline = true;
        for (auto& p : presets) options.presets.push_back(p);
        return options;
    }

    HeadlessApp app_;
};

}  // namespace pawline::test
