// What it costs to start the game: from process start to the first frame of the home screen, and the peak
// memory of ten seconds on the home screen. Each is a whole `pawline` process, timed from the outside,
// against the same process on the smallest scene (the platform alone) as a baseline. Also the sound
// synthesis that used to run at start, made eagerly, to show what making clips lazily saves.
//
// Goals: under 250 ms to the first home frame, under 60 MB peak on the home screen.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/clip_synthesizer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double milliseconds = 0.0;
    double peakMegabytes = 0.0;
    int status = -1;
};

/// One game process (an argument list, no shell); its wall time, peak resident memory and exit status.
Run runGame(const std::vector<std::string>& args, const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0) env.push_back(entry);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {PAWLINE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Run r;
    const auto begin = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    r.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&quiet);
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

/// The median of several runs, so one slow moment of a shared machine does not decide.
Run medianRun(const std::vector<std::string>& args, int repeats, const std::string& display = {}) {
    std::vector<double> ms, mb;
    Run last;
    for (int i = 0; i < repeats; ++i) {
        last = runGame(args, display);
        if (last.status != 0) return last;
        ms.push_back(last.milliseconds);
        mb.push_back(last.peakMegabytes);
    }
    return {median(ms), median(mb), 0};
}

bool onPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main() {
    const fs::path data = fs::temp_directory_path() / ("pawline_startup_bench_" + std::to_string(getpid()));
    fs::create_directories(data);
    const std::vector<std::string> common = {"--headless", "--data-dir", data.string()};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    constexpr int repeats = 7;

    std::printf("start-up of the game, median of %d whole processes\n\n", repeats);
    std::printf("%-46s %10s %10s\n", "run", "ms", "peak MB");
    struct Row {
        const char* name;
        std::vector<std::string> args;
    };
    const Row rows[] = {
        {"baseline: smallest scene, 1 frame", with({"--scene", "CoreDemo", "--frames", "1"})},
        {"home: first frame", with({"--frames", "1"})},
        {"home: first frame, drawn and saved",
         with({"--frames", "1", "--screenshot", (data / "a.png").string()})},
        {"home: 10 s (600 frames), last one drawn",
         with({"--seconds", "10", "--screenshot", (data / "b.png").string()})},
    };
    std::vector<Run> results;
    for (const Row& row : rows) {
        const Run r = medianRun(row.args, repeats);
        results.push_back(r);
        if (r.status != 0) {
            std::printf("%-46s failed with status %d\n", row.name, r.status);
            continue;
        }
        std::printf("%-46s %10.1f %10.1f\n", row.name, r.milliseconds, r.peakMegabytes);
    }
    if (onPath("Xvfb")) {
        // A real window on a virtual display, drawing every frame for ten seconds.
        const std::string display = ":" + std::to_string(150 + getpid() % 50);
        const std::string xvfb =
            "Xvfb " + display + " -screen 0 800x1100x24 -nolisten tcp >/dev/null 2>&1 & echo $!";
        std::string pid;
        if (FILE* p = popen(xvfb.c_str(), "r")) {
            char buffer[32] = {};
            if (fgets(buffer, sizeof buffer, p)) pid = buffer;
            pclose(p);
        }
        std::system("sleep 1");
        // The window's video stack (X, SDL's renderer, Mesa) is most of a window run's memory: the smallest
        // scene in a window is the baseline.
        const Run bare =
            medianRun({"--scene", "CoreDemo", "--seconds", "10", "--data-dir", data.string()}, 3, display);
        const Run window = medianRun({"--seconds", "10", "--data-dir", data.string()}, 3, display);
        if (bare.status == 0 && window.status == 0) {
            std::printf("%-46s %10.1f %10.1f\n", "baseline in a window: smallest scene, 10 s",
                        bare.milliseconds, bare.peakMegabytes);
            std::printf("%-46s %10.1f %10.1f\n", "home in a window: 10 s, every frame drawn",
                        window.milliseconds, window.peakMegabytes);
            std::printf("home's own share of the window run's peak: %.1f MB\n",
                        window.peakMegabytes - bare.peakMegabytes);
        }
        if (!pid.empty()) std::system(("kill " + pid).c_str());
    }

    // What start-up used to pay for: every clip synthesized when the first scene named it.
    const auto begin = Clock::now();
    for (const std::string& name : pawline::ClipSynthesizer::names()) {
        std::string error;
        pawline::ClipSynthesizer::make(name, error);
    }
    const double eager = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    std::printf(
        "\nevery clip synthesized at once (what start-up paid before clips were made lazily): %.1f ms\n",
        eager);
    if (results[0].status == 0 && results[1].status == 0) {
        std::printf("home first frame over baseline: %.2fx; goal under 250 ms: %s\n",
                    results[1].milliseconds / results[0].milliseconds,
                    results[1].milliseconds < 250.0 ? "met" : "NOT met");
    }
    if (results[3].status == 0) {
        std::printf("home 10 s peak memory goal under 60 MB: %s\n",
                    results[3].peakMegabytes < 60.0 ? "met" : "NOT met");
    }
    fs::remove_all(data);
    return 0;
}
