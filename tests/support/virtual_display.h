#pragma once

// For tests that drive the game in a real window: a virtual X display, programs started on it, the
// game's pace on this machine, and the game's window driven with xdotool as a player's mouse would.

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
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pawline::testing_support {

inline bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// Whether a real window can be driven here: Xvfb to show it and xdotool to send it input.
inline bool canDriveWindows() {
    return onPath("Xvfb") && onPath("xdotool");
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

/// Waits for a program started by spawnOn to end; its exit status, or -1 when it did not end normally.
inline int exitStatusOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
    int status = -1;           ///< the measuring run's exit status
    long framesInASecond = 0;  ///< the frames it drew in its second of play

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
    /// The clock time from the game's start until it has built its scene (as long as the measuring run
    /// needed, and half as long again) and played gameTime.
    std::chrono::steady_clock::duration ready(std::chrono::steady_clock::duration gameTime) const {
        return loading * 3 / 2 + play(gameTime);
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
    pace.status = exitStatusOf(pid);
    const auto wall = Clock::now() - start;
    // The dump's own frame count: sections such as the ads' and analytics' events hold "frame" keys too.
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    const long frames = state.is_object() ? state.value("frame", 0L) : 0L;
    pace.framesInASecond = frames;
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

/// A point in window pixels: the 540 x 960 window, y from the top.
struct Pixel {
    int x = 0;
    int y = 0;
};

/// The game in a window on a virtual display, driven by xdotool as a player's mouse and keyboard would.
/// Every wait is a number of the game's frames at the pace measured on this display, with a floor, so that
/// each input lands in a frame of its own however slow the build. A game still running at the end (a
/// failed assertion) is stopped.
class GameWindow {
public:
    using Clock = std::chrono::steady_clock;

    explicit GameWindow(const VirtualDisplay& display) : display_(display.name) {}
    ~GameWindow() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Measures the game's pace with a first run of args (see measureGamePace); the waits follow it.
    const GamePace& measurePace(std::vector<std::string> args, const std::filesystem::path& dump) {
        pace_ = measureGamePace(display_, std::move(args), dump);
        return pace_;
    }
    const GamePace& pace() const { return pace_; }

    /// Starts the game (its whole argument list) and waits up to ten seconds for its window to show.
    bool open(const std::vector<std::string>& args) {
        started_ = Clock::now();
        pid_ = spawnOn(args, display_);
        if (pid_ <= 0) return false;
        for (int i = 0; i < 100 && id_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            id_ = runOn(display_, "xdotool search --name Pawline | head -n 1");
        }
        return !id_.empty();
    }
    /// Waits until, since open, the game has built its scene and played gameTime.
    void waitUntilPlayed(Clock::duration gameTime) const {
        std::this_thread::sleep_until(started_ + pace_.ready(gameTime));
    }
    /// Waits for n of the game's frames, and at least atLeast.
    void waitFrames(int n, Clock::duration atLeast) const {
        std::this_thread::sleep_for(pace_.frames(n, atLeast));
    }

    void moveTo(Pixel p) const {
        runOn(display_,
              "xdotool mousemove --window " + id_ + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void press() const { runOn(display_, "xdotool mousedown 1"); }
    void release() const { runOn(display_, "xdotool mouseup 1"); }
    /// A click: the pointer moved there, pressed and released, each held for a few frames so that the game
    /// sees it; then a wait of twelve frames, and at least settle, for what the click opens.
    void tap(Pixel p, Clock::duration settle) const {
        using namespace std::chrono_literals;
        moveTo(p);
        waitFrames(4, 150ms);
        press();
        waitFrames(4, 120ms);
        release();
        waitFrames(12, settle);
    }
    /// The button pressed at the path's first point and moved through the others, then let go: hold is the
    /// wait before and after the press, step the wait after each move.
    void drag(const std::vector<Pixel>& path, Clock::duration hold, Clock::duration step) const {
        moveTo(path.front());
        std::this_thread::sleep_for(hold);
        press();
        std::this_thread::sleep_for(hold);
        for (size_t i = 1; i < path.size(); ++i) {
            moveTo(path[i]);
            std::this_thread::sleep_for(step);
        }
        release();
    }
    /// A key sent to the window (an X key name: "Escape").
    void key(const std::string& name) const { runOn(display_, "xdotool key --window " + id_ + " " + name); }
    /// An xdotool command on the window, whose id goes last ("windowunmap --sync").
    void command(const std::string& words) const { runOn(display_, "xdotool " + words + " " + id_); }
    /// Waits for the game to end; its exit status, or -1.
    int finish() {
        if (pid_ <= 0) return -1;
        const int status = exitStatusOf(pid_);
        pid_ = -1;
        return status;
    }

private:
    std::string display_;
    GamePace pace_;
    pid_t pid_ = -1;
    std::string id_;
    Clock::time_point started_;
};

}  // namespace pawline::testing_support
