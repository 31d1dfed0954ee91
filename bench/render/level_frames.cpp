// Real play on the offscreen target (540 x 960, SDL's software renderer): every shipped level's solution
// played with the clock running, each frame simulated and drawn, as a window would. For each level the
// median, 99th percentile and slowest frame, the level's first frame and the frame the result arrives in
// (its sound plays), and how many frames took over 4 ms. Then bees: the simulation's cost per frame with
// 10, 100 and 421 bees in the air (while they chase and after the game ended, when each waits to leave),
// and what drawing one more bee costs.
//
//   render_levels_bench [classic|love|vrr|classic/27 ...] [--no-bees] [--only-bees]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/level_plays.h"
#include "app/game_app.h"
#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "rescue/bee_cellular.h"
#include "rescue/ui_manager.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

struct LevelFrames {
    std::string level;
    std::vector<double> frames;  ///< ms, in order
    long resultFrame = -1;       ///< the frame whose sound says won or lost
    double median() const { return percentile(frames, 0.5); }
};

bool isResultSound(const SoundEvent& e) {
    return e.action == SoundAction::play && (e.clip.find("Sounds/win") != std::string::npos ||
                                             e.clip.find("Sounds/fail") != std::string::npos);
}

bool playDrawn(const bench::LevelPlay& level, const fs::path& data, LevelFrames& out) {
    fs::remove_all(data);
    RunOptions options = level.options(data);
    // A picture asked for gives the run the offscreen target; every frame is then drawn on it.
    options.screenshotFile = (data / "last.png").string();
    GameApp app(options);
    std::string error;
    if (!app.setUp(error)) {
        std::fprintf(stderr, "%s: %s\n", level.name().c_str(), error.c_str());
        return false;
    }
    Renderer* renderer = rendererOf(app.world());
    if (!renderer) return false;
    renderer->setAutoRender(true);
    out.level = level.name();
    AudioSystem* audio = app.world().system<AudioSystem>();
    size_t soundsSeen = 0;
    auto last = Clock::now();
    app.setFrameObserver([&] {
        const auto now = Clock::now();
        out.frames.push_back(ms(now - last));
        last = now;
        if (audio && out.resultFrame < 0) {
            const auto& events = audio->events();
            for (size_t i = soundsSeen; i < events.size(); ++i) {
                if (isResultSound(events[i])) out.resultFrame = static_cast<long>(out.frames.size()) - 1;
            }
            soundsSeen = events.size();
        }
    });
    last = Clock::now();
    return app.run(error) == 0;
}

void printLevels(const std::vector<LevelFrames>& results) {
    std::printf("%-11s %6s %8s %8s %8s %8s %8s %7s\n", "level", "frames", "median", "p99", "max", "first",
                "result", ">4 ms");
    std::vector<double> medians;
    int over4 = 0;
    double worstFirst = 0.0, worstResult = 0.0;
    const LevelFrames* worst = nullptr;
    for (const LevelFrames& r : results) {
        const double median = r.median();
        medians.push_back(median);
        over4 += median > 4.0;
        if (!worst || median > worst->median()) worst = &r;
        const double first = r.frames.empty() ? 0.0 : r.frames.front();
        const double result = r.resultFrame >= 0 ? r.frames[static_cast<size_t>(r.resultFrame)] : 0.0;
        worstFirst = std::max(worstFirst, first);
        worstResult = std::max(worstResult, result);
        const long slow = std::count_if(r.frames.begin(), r.frames.end(), [](double f) { return f > 4.0; });
        char resultText[32] = "-";
        if (r.resultFrame >= 0) std::snprintf(resultText, sizeof resultText, "%.2f", result);
        std::printf("%-11s %6zu %8.2f %8.2f %8.2f %8.2f %8s %7ld\n", r.level.c_str(), r.frames.size(), median,
                    percentile(r.frames, 0.99), *std::max_element(r.frames.begin(), r.frames.end()), first,
                    resultText, slow);
    }
    if (results.empty()) return;
    std::printf(
        "\nlevels: %zu; median level's median frame %.2f ms (%d levels over 4 ms); slowest level %s, median "
        "%.2f ms; slowest first frame %.2f ms; slowest result frame %.2f ms\n",
        results.size(), percentile(medians, 0.5), over4, worst->level.c_str(), worst->median(), worstFirst,
        worstResult);
}

/// Classic level 1 with `count` more bees let out of its hive high above the dog, so they stay in the air.
struct BeeField {
    GameApp app;
    Renderer* renderer = nullptr;

    BeeField(int count, const fs::path& data) : app(options(data)) {
        std::string error;
        if (!app.setUp(error)) throw std::runtime_error(error);
        renderer = rendererOf(app.world());
        for (int i = 0; i < 3; ++i) app.world().frame(1.0f / 60.0f);
        BeeCellular* hive = app.world().findObjectOfType<BeeCellular>();
        if (!hive) throw std::runtime_error("classic level 1 has no hive");
        hive->beeTotalInCell = 0;  // no bees of its own: only those let out here
        for (int i = 0; i < count; ++i) hive->CreateNewBee();
        for (int i = 0; i < 3; ++i) app.world().frame(1.0f / 60.0f);
    }
    static RunOptions options(const fs::path& data) {
        fs::remove_all(data);
        RunOptions o;
        o.headless = true;
        o.scene = "Level";
        o.offline = true;
        o.dataDir = data.string();
        o.screenshotFile = (data / "bees.png").string();
        return o;
    }
    /// Median ms of `frames` simulated frames (nothing drawn), and of drawing each.
    std::pair<double, double> measure(int frames) {
        std::vector<double> simulated, drawn;
        for (int i = 0; i < frames; ++i) {
            const auto a = Clock::now();
            app.world().frame(1.0f / 60.0f);
            const auto b = Clock::now();
            renderer->drawFrame(app.world());
            simulated.push_back(ms(b - a));
            drawn.push_back(ms(Clock::now() - b));
        }
        return {percentile(simulated, 0.5), percentile(drawn, 0.5)};
    }
};

void printBees(const fs::path& data) {
    std::printf("\n%6s %16s %18s %14s\n", "bees", "sim ms (chase)", "sim ms (game end)", "draw ms");
    double drawFew = 0.0, drawMany = 0.0;
    const int counts[] = {10, 100, 421};
    for (int count : counts) {
        BeeField field(count, data);
        const auto [chase, drawn] = field.measure(20);
        // The game over: every bee asks each step whether it is already leaving, then waits a second.
        UIManager::gameEnded = true;
        const auto [ended, unused] = field.measure(20);
        UIManager::gameEnded = false;
        (void)unused;
        std::printf("%6d %16.3f %18.3f %14.3f\n", count, chase, ended, drawn);
        if (count == counts[0]) drawFew = drawn;
        drawMany = drawn;
    }
    std::printf("drawing: %.4f ms a bee\n",
                (drawMany - drawFew) / static_cast<double>(counts[2] - counts[0]));
}

int run(int argc, char** argv) {
    std::vector<std::string> only;
    bool bees = true, levels = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-bees") == 0)
            bees = false;
        else if (std::strcmp(argv[i], "--only-bees") == 0)
            levels = false;
        else
            only.push_back(argv[i]);
    }
    const fs::path data = fs::temp_directory_path() / ("pawline_render_levels_" + std::to_string(::getpid()));
    std::vector<LevelFrames> results;
    if (levels) {
        for (const bench::LevelPlay& level : bench::shippedLevels(only)) {
            LevelFrames r;
            if (!playDrawn(level, data, r)) return 1;
            results.push_back(std::move(r));
        }
        printLevels(results);
    }
    if (bees) printBees(data);
    fs::remove_all(data);
    return 0;
}

}  // namespace
}  // namespace pawline

int main(int argc, char** argv) {
    return pawline::run(argc, argv);
}
