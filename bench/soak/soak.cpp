// A long session in one process: the shipped levels played one after another, each reached through the
// loading screen the way the level selector reaches it, its solution (tests/levels/<set>/<n>.json)
// replayed as the runner replays a script, until the level is won; then the next. Every level with a
// solution is played, so new levels join by themselves. The resident memory is printed after 100, 1,000
// and 10,000 loads (or the count asked for): a session must not grow. It passes when every load was won
// and the memory grew by less than 2 MB after load 100.
//
//   soak [loads]          default 10000; the debug preset's sanitizers watch a shorter run (500)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/input_script.h"
#include "common/global_values.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/store/int_store.h"
#include "rescue/game_controller.h"
#include "rescue/ui_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

constexpr float frameSeconds = 1.0f / 60.0f;

/// A set of levels: the scene that plays it (by its build index, as the loading screen loads it), the
/// saved values that pick a level, and how a won level shows.
struct LevelSet {
    const char* folder;  ///< under tests/levels
    const char* scene;
    int buildIndex;
    std::function<std::map<std::string, int>(int)> prefs;
    std::function<bool(World&)> won;
};

bool smashWon(World& world) {
    for (auto* ui : world.findObjectsOfType<SmashUIManager>()) {
        const GameObject* panel = ui->winPanel.get();
        return panel && panel->activeInHierarchy() && !ui->isFailed;
    }
    return false;
}

bool rescueWon(World& world) {
    // Love dogs that meet after a sting leave FINISH under the fail banner: that level is lost.
    const GameObject* banner = world.findByPath("Canvas/Fail");
    if (banner && banner->activeInHierarchy()) return false;
    for (auto* controller : world.findObjectsOfType<GameController>())
        return controller->currentState == GameController::STATE::FINISH;
    return false;
}

const LevelSet sets[] = {
    {"classic", "Level", 1,
     [](int n) {
         return std::map<std::string, int>{{"LoveMode", 0}, {"ChallangeMode", 0}, {"CurrentLevel", n - 1}};
     },
     rescueWon},
    {"love", "Level", 1,
     [](int n) {
         return std::map<std::string, int>{{"LoveMode", 1}, {"ChallangeMode", 0}, {"LoveLevel", n - 1}};
     },
     rescueWon},
    {"vrr", "ViduReRivar", 3,
     [](int n) {
         return std::map<std::string, int>{{"SmashLevels", n}};
     },
     smashWon},
};

struct SoakLevel {
    const LevelSet* set;
    int number;
    std::vector<ScriptEvent> solution;
    double solutionEnd = 0.0;
    std::map<std::string, int> keys;  ///< saved keys the solution sets before it plays
};

std::vector<SoakLevel> findLevels(const fs::path& root) {
    std::vector<SoakLevel> out;
    for (const LevelSet& set : sets) {
        std::error_code ec;
        std::vector<std::pair<int, fs::path>> files;
        for (const auto& entry : fs::directory_iterator(root / set.folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string stem = entry.path().stem().string();
            if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) continue;
            files.emplace_back(std::stoi(stem), entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& [number, file] : files) {
            std::string error;
            auto doc = readJsonFile(file, file.string(), error);
            // A list of events, or {"events": [...], "set": {saved keys the solution needs}}.
            std::map<std::string, int> keys;
            if (doc && doc->is_object()) {
                const nlohmann::json preset = doc->value("set", nlohmann::json::object());
                for (const auto& [key, value] : preset.items())
                    if (value.is_number_integer()) keys[key] = value.get<int>();
                doc = doc->contains("events") ? (*doc)["events"] : doc->value("script", nlohmann::json());
            }
            auto events = doc ? parseInputScript(*doc, error) : std::nullopt;
            if (!events) {
                std::fprintf(stderr, "soak: %s\n", error.c_str());
                std::exit(1);
            }
            SoakLevel level{&set, number, std::move(*events), 0.0, std::move(keys)};
            for (const ScriptEvent& e : level.solution) level.solutionEnd = std::max(level.solutionEnd, e.t);
            out.push_back(std::move(level));
        }
    }
    return out;
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

class Soak {
public:
    explicit Soak(const fs::path& dir) {
        RunOptions options;
        options.headless = true;
        options.scene = "Home";
        options.dataDir = dir.string();
        options.offline = true;
        app_ = std::make_unique<GameApp>(options);
        std::string error;
        if (!app_->setUp(error)) {
            std::fprintf(stderr, "soak: %s\n", error.c_str());
            std::exit(1);
        }
        store_ = world().service<IntStore>();
    }
    World& world() { return app_->world(); }

    /// Plays one level from the loading screen to its win. False (with a line on stderr) when the level
    /// did not load or was not won in time.
    bool play(const SoakLevel& level) {
        if (store_) {
            for (const auto& [key, value] : level.set->prefs(level.number)) store_->setInt(key, value);
            for (const auto& [key, value] : level.keys) store_->setInt(key, value);
        }
        UIManager::sceneIndex = level.set->buildIndex;
        world().loadScene("Loading");
        // Through the loading screen into the level.
        bool sawLoading = false;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            world().frame(frameSeconds);
            ++loadingFrames;
            sawLoading = sawLoading || world().sceneName() == "Loading";
            if (sawLoading && world().sceneName() == level.set->scene) break;
        }
        if (world().sceneName() != level.set->scene || !sawLoading) {
            std::fprintf(stderr, "soak: %s level %d: the loading screen did not lead to %s (now %s)\n",
                         level.set->folder, level.number, level.set->scene, world().sceneName().c_str());
            return false;
        }
        // The solution, as the runner plays a script, timed from the level's first frame: that frame ran
        // above, in the frame that changed the scene, so the next one is the level's second.
        ScriptPlayer player(level.solution);
        Input* input = inputOf(world());
        bool down = false;
        const int limit = static_cast<int>((level.solutionEnd + 30.0) * 60.0);
        for (int frame = 0; frame < limit; ++frame) {
            for (const ScriptEvent& e : player.due((frame + 1) * static_cast<double>(frameSeconds))) {
                const Camera* camera = Camera::main(world());
                if (!camera || e.isLifecycle() || e.type == ScriptEvent::Type::key || !e.object.empty())
                    continue;
                const Vec3 p = e.inWorld ? camera->worldToScreen({e.position.x, e.position.y, 0.0f})
                                         : Vec3{e.position.x, e.position.y, 0.0f};
                if (e.type == ScriptEvent::Type::down || e.type == ScriptEvent::Type::click) down = true;
                if (e.type == ScriptEvent::Type::up) down = false;
                if (input) input->injectPointer(down, {p.x, p.y});
            }
            world().frame(frameSeconds);
            ++playingFrames;
            if (player.finished() && level.set->won(world())) return true;
        }
        std::fprintf(stderr, "soak: %s level %d was not won\n", level.set->folder, level.number);
        return false;
    }

    long loadingFrames = 0;  ///< frames from asking for the loading screen to the level's first frame
    long playingFrames = 0;  ///< frames from the level's first frame to its win

private:
    std::unique_ptr<GameApp> app_;
    IntStore* store_ = nullptr;
};

}  // namespace
}  // namespace pawline

int main(int argc, char** argv) {
    using namespace pawline;
    const long loads = argc > 1 ? std::atol(argv[1]) : 10000;
    if (loads <= 0) {
        std::fprintf(stderr, "usage: soak [loads]\n");
        return 2;
    }
    const std::vector<SoakLevel> levels = findLevels(PAWLINE_SOLUTIONS_DIR);
    if (levels.empty()) {
        std::fprintf(stderr, "soak: no level solutions under %s\n", PAWLINE_SOLUTIONS_DIR);
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("pawline_soak_" + std::to_string(::getpid()));
    long failures = 0;
    long growthKb = 0;  // resident memory after the last load against load 100
    {
        Soak soak(dir);
        std::printf("%zu levels with solutions; %ld loads\n", levels.size(), loads);
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        long firstReport = -1;
        for (long load = 1; load <= loads; ++load) {
            const SoakLevel& level = levels[static_cast<size_t>(load - 1) % levels.size()];
            if (!soak.play(level)) ++failures;
            if (load == 100 || load == 1000 || load == 10000 || load == loads) {
                const long rss = residentKilobytes();
                if (firstReport < 0 && load >= 100) firstReport = rss;
                if (firstReport >= 0) growthKb = rss - firstReport;
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::printf(
                    "after %6ld loads: resident %8.2f MB (%+.2f MB since load 100), %ld not won, %.0f s; "
                    "a load %.0f frames to the level and %.0f to its win\n",
                    load, static_cast<double>(rss) / 1024.0,
                    firstReport >= 0 ? static_cast<double>(rss - firstReport) / 1024.0 : 0.0, failures,
                    seconds, static_cast<double>(soak.loadingFrames) / static_cast<double>(load),
                    static_cast<double>(soak.playingFrames) / static_cast<double>(load));
                std::fflush(stdout);
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    // A long session passes when every level was won and it grew by less than 2 MB.
    constexpr long growthLimitKb = 2 * 1024;
    std::printf("%s: %ld not won, %+.2f MB since load 100 (at most +2 MB)\n",
                failures == 0 && growthKb < growthLimitKb ? "passed" : "FAILED", failures,
                static_cast<double>(growthKb) / 1024.0);
    return failures == 0 && growthKb < growthLimitKb ? 0 : 1;
}
