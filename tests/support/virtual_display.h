#pragma once

// For tests that drive the game in a real window: a virtual X display, programs started on it, and
// xdotool commands sent to it.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pawline::testing_support {

inline bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// Starts a program (an argument list, no shell) on display, or on none when display is empty.
/// Returns its pid, or -1.
inline pid_t spawnOn(const std::vector<std::string>& args, const std::string& display) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            sanitizer = entry + ":detect_leaks=0";
        } else if (entry.rfind("DISPLAY=", 0) != 0) {
            env.push_back(entry);
        }
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    // Under the sanitizer build, the system's D-Bus and video libraries leave a few allocations behind
    // when a window closes, which would turn the game's exit status to failure; they are not ours.
    env.push_back(sanitizer);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

/// Runs a fixed test command (an xdotool call) on display; its output without the trailing newline.
inline std::string runOn(const std::string& display, const std::string& command) {
    std::string out;
    if (FILE* p = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

/// An Xvfb server on a display number nobody uses, stopped with the test. Each test binary searches its
/// own range of numbers, so tests run side by side never race for one.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;

    bool start(int firstNumber) {
        namespace fs = std::filesystem;
        for (int n = firstNumber; n < firstNumber + 30; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            name = ":" + std::to_string(n);
            pid = spawnOn({"Xvfb", name, "-screen", "0", "1024x1280x24", "-nolisten", "tcp"}, "");
            if (pid <= 0) return false;
            for (int i = 0; i < 100; ++i) {
                // Ours only while it runs: a server that found the number taken (a test of the same
                // binary started on it a moment before) ends at once, and the socket is the other's.
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                if (fs::exists(socket)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
                    pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid > 0) stop();
        }
        return false;
    }
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~VirtualDisplay() { stop(); }
};

/// How fast the game runs on this machine: how long it needs to build its first scene before the first
/// frame (slow in a sanitizer build, where its sounds are made at load) and how long a frame lasts,
/// measured by one second of play on the display. Window tests wait by these instead of assuming a speed.
struct GamePace {
    std::chrono::steady_clock::duration loading{};
    std::chrono::steady_clock::duration frame = std::chrono::milliseconds(17);

    /// Long enough for n frames, and at least atLeast.
    std::chrono::steady_clock::duration frames(int n, std::chrono::steady_clock::duration atLeast) const {
        return std::max(atLeast, frame * n);
    }
    /// The clock time a stretch of play takes: a frame counts as at most a tenth of a second of play, so
    /// slower frames make the game's time fall behind the clock.
    std::chrono::steady_clock::duration play(std::chrono::steady_clock::duration gameTime) const {
        const std::chrono::duration<double> tenth(0.1);
        if (frame <= tenth) return gameTime;
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(gameTime) * (std::chrono::duration<double>(frame) / tenth));
    }
};

/// Runs the game (args, without --seconds or --dump-state) for one second of play and measures its pace.
inline GamePace measureGamePace(const std::string& display, std::vector<std::string> args,
                                const std::filesystem::path& dump) {
    using Clock = std::chrono::steady_clock;
    args.insert(args.end(), {"--seconds", "1", "--dump-state", dump.string()});
    GamePace pace;
    const auto start = Clock::now();
    const pid_t pid = spawnOn(args, display);
    if (pid <= 0) return pace;
    waitpid(pid, nullptr, 0);
    const auto wall = Clock::now() - start;
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"frame\":");
    const long frames = at == std::string::npos ? 0 : std::atol(text.c_str() + at + 8);
    if (frames > 0) {
        // At ten frames a second or more, one second of play is one second of clock; slower, the frames
        // share what the run took beyond loading.
        pace.frame = frames >= 10
                         ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / frames
                         : wall / (frames + 1);
    }
    pace.loading = std::max<Clock::duration>(wall - std::chrono::seconds(1), Clock::duration::zero());
    return pace;
}

}  // namespace pawline::testing_support
