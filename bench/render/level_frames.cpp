// Real play on the offscreen target (540 x 960, SDL's software renderer): every shipped level's solution
// played with the clock running, each frame simulated and drawn, as a window would. For each level the
// median, 99th percentile and slowest frame, the level's first frame and the frame the result arrives in
// (its sound plays), and how many frames took over 4 ms, all in the main thread's CPU time. Then bees: the
// simulation's cost per frame with 10, 100 and 421 bees in the air (while they chase and after the game
// ended, when each waits to leave), and what drawing one more bee costs.
//
//   render_levels_bench [classic|love|vrr|classic/27 ...] [--no-bees] [--only-bees] [--frames N]
//                       [--vectors]
//                       (--frames N: only each level's first N frames, to profile its start; --vectors: every
//                       sprite drawn as vectors, no caches)
//   render_levels_bench --shots DIR    pictures of play through the caches and as vectors, compared

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/level_plays.h"
#include "app/game_app.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_prefetch.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "rescue/bee_cellular.h"
#include "rescue/ui_manager.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

/// The CPU time of the calling thread: on a shared machine a frame's cost without the time it waited for
/// a core (the game simulates and draws on one thread; the sound worker's share is not in a frame).
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
    }
};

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

/// Sets the level's run up and has it draw every frame; null (the reason printed) when it cannot start.
Renderer* drawingEveryFrame(GameApp& app, const bench::LevelPlay& level) {
    std::string error;
    if (!app.setUp(error)) {
        std::fprintf(stderr, "%s: %s\n", level.name().c_str(), error.c_str());
        return nullptr;
    }
    Renderer* renderer = rendererOf(app.world());
    if (renderer) renderer->setAutoRender(true);
    return renderer;
}

bool playDrawn(const bench::LevelPlay& level, const fs::path& data, long frames, bool vectorsOnly,
               LevelFrames& out) {
    fs::remove_all(data);
    RunOptions options = level.options(data);
    if (frames > 0) options.frames = frames;
    // A picture asked for gives the run the offscreen target; every frame is then drawn on it.
    options.screenshotFile = (data / "last.png").string();
    // The game makes its sounds on a worker from the start, and a scene waits for them as it loads.
    // Headless runs do not start it: the bench does, as a window would.
    ClipPrefetch::start();
    GameApp app(options);
    Renderer* renderer = drawingEveryFrame(app, level);
    if (!renderer) return false;
    if (vectorsOnly) renderer->painter().useSpriteCache(false);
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
    std::string error;
    return app.run(error) == 0;
}

/// Pictures of real play drawn twice, through the caches and as plain vectors: the frame `atSecond` into
/// a level's solution, saved as DIR/NAME-cached.png and DIR/NAME-vectors.png, with how far they differ.
bool savePair(const bench::LevelPlay& level, double atSecond, const std::string& name, const fs::path& dir,
              const fs::path& data) {
    for (const bool cached : {true, false}) {
        fs::remove_all(data);
        RunOptions options = level.options(data);
        options.seconds = atSecond;
        options.screenshotFile = (dir / (name + (cached ? "-cached.png" : "-vectors.png"))).string();
        GameApp app(options);
        // Every frame drawn, as in play, so the caches hold what they would by then.
        Renderer* renderer = drawingEveryFrame(app, level);
        if (!renderer) return false;
        renderer->painter().useSpriteCache(cached);
        std::string error;
        if (app.run(error) != 0) {
            std::fprintf(stderr, "%s: %s\n", level.name().c_str(), error.c_str());
            return false;
        }
    }
    std::printf("%s: %s at %.2f s: %s\n", name.c_str(), level.name().c_str(), atSecond,
                (dir / (name + "-{cached,vectors}.png")).string().c_str());
    return true;
}

/// Mean difference per colour channel (0-255) and the share of pixels where some channel differs by more
/// than 24, between two saved pictures of the same size.
std::pair<double, double> difference(const fs::path& a, const fs::path& b) {
    SDL_Surface* loadedA = IMG_Load(a.string().c_str());
    SDL_Surface* loadedB = IMG_Load(b.string().c_str());
    std::pair<double, double> out{-1.0, -1.0};
    if (loadedA && loadedB) {
        SDL_Surface* x = SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* y = SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_ARGB8888, 0);
        if (x && y && x->w == y->w && x->h == y->h) {
            double sum = 0.0;
            long visible = 0;
            for (int row = 0; row < x->h; ++row) {
                const auto* p =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(x->pixels) + row * x->pitch);
                const auto* q =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(y->pixels) + row * y->pitch);
                for (int col = 0; col < x->w; ++col) {
                    int worst = 0;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int d = std::abs(static_cast<int>((p[col] >> shift) & 0xff) -
                                               static_cast<int>((q[col] >> shift) & 0xff));
                        sum += d;
                        worst = std::max(worst, d);
                    }
                    visible += worst > 24;
                }
            }
            const double pixels = static_cast<double>(x->w) * x->h;
            out = {sum / (pixels * 3.0), static_cast<double>(visible) / pixels};
        }
        if (x) SDL_FreeSurface(x);
        if (y) SDL_FreeSurface(y);
    }
    if (loadedA) SDL_FreeSurface(loadedA);
    if (loadedB) SDL_FreeSurface(loadedB);
    return out;
}

/// Bees flying (classic 27), a blast (Vidu Re Rivar 7) and a result panel (classic 27), each drawn through
/// the caches and as vectors.
bool saveShots(const fs::path& dir, const fs::path& data) {
    fs::create_directories(dir);
    const auto classic = bench::shippedLevels({"classic/27"});
    const auto vrr = bench::shippedLevels({"vrr/7"});
    if (classic.empty() || vrr.empty()) return false;
    const struct {
        const bench::LevelPlay& level;
        double at;
        const char* name;
    } shots[] = {{classic[0], 6.0, "bees"}, {vrr[0], 2.67, "blast"}, {classic[0], 14.5, "result"}};
    for (const auto& shot : shots) {
        if (!savePair(shot.level, shot.at, shot.name, dir, data)) return false;
        const auto [mean, share] = difference(dir / (std::string(shot.name) + "-cached.png"),
                                              dir / (std::string(shot.name) + "-vectors.png"));
        std::printf(
            "  cached against vectors: mean difference %.3f of 255 a channel, %.4f%% of pixels visibly "
            "apart\n",
            mean, share * 100.0);
    }
    return true;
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
    // The same as cells of the README's table, to paste.
    std::printf("row: | %.2f ms (%d of %zu over 4 ms) | %.2f ms (%s) | %.2f ms | %.2f ms |",
                percentile(medians, 0.5), over4, results.size(), worst->median(), worst->level.c_str(),
                worstFirst, worstResult);
    for (const char* named : {"vrr 7", "vrr 16"}) {
        for (const LevelFrames& r : results) {
            if (r.level != named) continue;
            const long slow =
                std::count_if(r.frames.begin(), r.frames.end(), [](double f) { return f > 4.0; });
            std::printf(" %s: %.2f / %.2f / %.2f ms, %ld over 4 ms |", named, r.median(),
                        percentile(r.frames, 0.99), *std::max_element(r.frames.begin(), r.frames.end()),
                        slow);
        }
    }
    std::printf("\n");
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
    std::string shots;
    long frames = 0;
    bool vectorsOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            shots = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--vectors") == 0)
            vectorsOnly = true;
        else if (std::strcmp(argv[i], "--no-bees") == 0)
            bees = false;
        else if (std::strcmp(argv[i], "--only-bees") == 0)
            levels = false;
        else
            only.push_back(argv[i]);
    }
    const fs::path data = fs::temp_directory_path() / ("pawline_render_levels_" + std::to_string(::getpid()));
    if (!shots.empty()) {
        const bool ok = saveShots(shots, data);
        fs::remove_all(data);
        return ok ? 0 : 1;
    }
    std::vector<LevelFrames> results;
    if (levels) {
        for (const bench::LevelPlay& level : bench::shippedLevels(only)) {
            LevelFrames r;
            if (!playDrawn(level, data, frames, vectorsOnly, r)) return 1;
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
