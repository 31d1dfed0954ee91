// Every shipped level's solution (rescue and Vidu Re Rivar) played headless without rendering, as the level
// tests and the level report play them: simulated seconds per wall second for each level and their median
// (the goal is 70 times real time on one core), and where the time goes: the physics step with its contact
// reports, the components' hooks (FixedUpdate, Update, LateUpdate), and the rest of the frame (delayed calls,
// sequences, tweens, UI layout, audio, destruction).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/level_plays.h"
#include "app/game_app.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

struct Result {
    std::string level;
    double simulated = 0.0;
    double wall = 0.0;
    World::Profile profile;
    double ratio() const { return wall > 0.0 ? simulated / wall : 0.0; }
};

/// One play of a solution; false when the run could not be set up.
bool play(const fs::path& solution, const char* scene, std::vector<std::pair<std::string, int>> presets,
          double seconds, const fs::path& dataDir, Result& out) {
    RunOptions options;
    options.headless = true;
    options.scene = scene;
    options.presets = std::move(presets);
    options.scriptFile = solution.string();
    options.seconds = seconds;
    options.offline = true;
    options.dataDir = dataDir.string();
    GameApp app(options);
    std::string error;
    if (!app.setUp(error)) {
        std::fprintf(stderr, "%s: %s\n", solution.string().c_str(), error.c_str());
        return false;
    }
    // The game makes a sound the first time it plays; that one-time cost belongs to start-up (see
    // bench/startup), so the level's sounds are made before the clock starts.
    if (Content* content = app.world().service<Content>()) {
        for (const char* clip :
             {"Music/rescue1",   "Music/rescue2", "Music/rescue3", "Sounds/buzz",  "Sounds/yelp",
              "Sounds/fail",     "Sounds/win",    "Sounds/button", "Sounds/break", "Sounds/kiss1",
              "Sounds/kiss2",    "Sounds/kiss3",  "Sounds/reward", "Sounds/coins", "Sounds/love",
              "Sounds/scribble", "Music/smash",   "Sounds/pop",    "Sounds/smash", "Sounds/blast",
              "Sounds/hit"}) {
            if (auto made = content->assets().load<AudioClip>(clip, error)) made->ready();
        }
    }
    app.world().profile() = World::Profile{};
    app.world().profile().enabled = true;
    const auto begin = std::chrono::steady_clock::now();
    const int status = app.run(error);
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    out.simulated = app.world().time().unscaledTime;
    out.profile = app.world().profile();
    return status == 0;
}

int run() {
    const fs::path data = fs::temp_directory_path() / ("pawline_level_bench_" + std::to_string(::getpid()));
    std::vector<Result> results;
    for (const bench::LevelPlay& level : bench::shippedLevels()) {
        // The fastest of three plays: the machine may be busy with other work.
        Result best;
        for (int attempt = 0; attempt < 3; ++attempt) {
            fs::remove_all(data);
            Result r;
            r.level = level.name();
            const RunOptions options = level.options(data);
            if (!play(level.solution, options.scene.c_str(), options.presets, level.seconds, data, r))
                return 1;
            if (best.wall == 0.0 || r.wall < best.wall) best = r;
        }
        results.push_back(best);
    }
    fs::remove_all(data);

    std::printf("%-11s %8s %9s %9s %9s %11s %7s\n", "level", "game s", "wall ms", "x real", "physics",
                "components", "rest");
    World::Profile total;
    double totalWall = 0.0;
    for (const Result& r : results) {
        const World::Profile& p = r.profile;
        const double components = p.fixedUpdates + p.updates;
        const double rest = std::max(0.0, p.frames - p.fixedSystems - components);
        std::printf("%-11s %8.2f %9.1f %9.1f %8.1f%% %10.1f%% %6.1f%%\n", r.level.c_str(), r.simulated,
                    r.wall * 1e3, r.ratio(), 100.0 * p.fixedSystems / p.frames, 100.0 * components / p.frames,
                    100.0 * rest / p.frames);
        total.fixedSystems += p.fixedSystems;
        total.fixedUpdates += p.fixedUpdates;
        total.updates += p.updates;
        total.frames += p.frames;
        totalWall += r.wall;
    }
    std::vector<double> ratios;
    for (const Result& r : results) ratios.push_back(r.ratio());
    std::sort(ratios.begin(), ratios.end());
    const size_t k = ratios.size();
    const double median = k == 0 ? 0.0 : (k % 2 ? ratios[k / 2] : 0.5 * (ratios[k / 2 - 1] + ratios[k / 2]));
    const double components = total.fixedUpdates + total.updates;
    std::printf("\nmedian: %.1f x real time (goal: at least 70), slowest %.1f, fastest %.1f\n", median,
                k ? ratios.front() : 0.0, k ? ratios.back() : 0.0);
    std::printf(
        "all levels: physics %.1f%%, components %.1f%% (FixedUpdate %.1f%%, Update and LateUpdate %.1f%%), "
        "rest %.1f%% of %.2f s in frames\n",
        100.0 * total.fixedSystems / total.frames, 100.0 * components / total.frames,
        100.0 * total.fixedUpdates / total.frames, 100.0 * total.updates / total.frames,
        100.0 * std::max(0.0, total.frames - total.fixedSystems - components) / total.frames, total.frames);
    return 0;
}

}  // namespace
}  // namespace pawline

int main() {
    return pawline::run();
}
