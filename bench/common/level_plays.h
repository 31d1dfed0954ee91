#pragma once

// What the level benchmarks share: every shipped level's solution, the seconds it is played for (its last
// release, its countdown, the result's delay), and the options that play it headless.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"

namespace pawline::bench {

namespace fs = std::filesystem;

inline nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

/// A countdown list of a scene's component: the rescue HUD's "timelvl", Vidu Re Rivar's "timer".
inline std::vector<double> countdowns(const char* scene, const char* component, const char* field) {
    std::vector<double> out;
    const nlohmann::json doc =
        readJson(fs::path(PAWLINE_ASSETS_DIR) / "Scenes" / (std::string(scene) + ".json"));
    for (const auto& o : doc["objects"]) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c["type"] == component) out = c[field].get<std::vector<double>>();
        }
    }
    return out;
}

/// The last release of a solution: a list of events, or {"set": ..., "events": [...]}.
inline double liftOf(const nlohmann::json& script) {
    const nlohmann::json& events = script.is_array() ? script : script["events"];
    double t = 0.0;
    for (const auto& e : events) {
        if (e["type"] == "up") t = e["t"].get<double>();
    }
    return t;
}

/// One shipped level and how to play its solution.
struct LevelPlay {
    std::string set;  ///< "classic", "love" or "vrr"
    int number = 0;
    fs::path solution;
    double seconds = 0.0;  ///< the solution, the countdown and the result's arrival
    std::string name() const { return set + " " + std::to_string(number); }

    /// Headless options playing the solution with its saved data in dataDir.
    RunOptions options(const fs::path& dataDir) const {
        RunOptions o;
        o.headless = true;
        o.scene = set == "vrr" ? "ViduReRivar" : "Level";
        if (set == "vrr") o.presets.push_back({"SmashLevels", number});
        o.scriptFile = solution.string();
        o.seconds = seconds;
        o.offline = true;
        o.dataDir = dataDir.string();
        return o;
    }
};

/// Every level with a solution, classic then Love then Vidu Re Rivar; `only` ("classic/27") narrows it.
inline std::vector<LevelPlay> shippedLevels(const std::vector<std::string>& only = {}) {
    const std::vector<double> timelvl = countdowns("Level", "UIManager", "timelvl");
    // Vidu Re Rivar's list has an entry per level number (entry 0 unused).
    const std::vector<double> timer = countdowns("ViduReRivar", "SmashUIManager", "timer");
    std::vector<LevelPlay> out;
    for (const std::string set : {"classic", "love", "vrr"}) {
        const bool smash = set == "vrr";
        for (int n = 1;; ++n) {
            const fs::path solution = fs::path(PAWLINE_SOLUTIONS_DIR) / set / (std::to_string(n) + ".json");
            if (!fs::exists(solution)) break;
            if (!only.empty()) {
                bool wanted = false;
                for (const std::string& o : only) wanted |= o == set || o == set + "/" + std::to_string(n);
                if (!wanted) continue;
            }
            const std::vector<double>& list = smash ? timer : timelvl;
            const size_t entry = smash ? static_cast<size_t>(n) : static_cast<size_t>(n - 1);
            const double countdown = entry < list.size() ? list[entry] : 10.0;
            out.push_back({set, n, solution, liftOf(readJson(solution)) + countdown + 1.6});
        }
    }
    return out;
}

}  // namespace pawline::bench
