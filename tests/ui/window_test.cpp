// The real window under a virtual X display, driven by xdotool: the window opens, a mouse drag draws a
// polyline, a click on a button runs its actions. Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

std::string run(const std::string& display, const std::string& command) {
    const std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(full.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;

    bool start() {
        for (int n = 93; n < 120; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            name = ":" + std::to_string(n);
            pid = spawn({"Xvfb", name, "-screen", "0", "1024x1280x24", "-nolisten", "tcp"});
            if (pid <= 0) return false;
            for (int i = 0; i < 100; ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
                std::this_thread::sleep_for(50ms);
            }
            stop();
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

TEST(Window, OpensDrawsWithADragAndRunsAButtonClick) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "cannot start Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("pawline_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const pid_t game = spawn(
        {PAWLINE_BINARY, "--scene", "WindowTest", "--assets", std::string(PAWLINE_TEST_DATA_DIR) + "/assets",
         "--seconds", "12", "--dump-state", dump.string(), "--data-dir", dir.string()},
        {"DISPLAY=" + display.name});
    ASSERT_GT(game, 0);

    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = run(display.name, "xdotool search --name Pawline | head -n 1");
        while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    }
    ASSERT_FALSE(window.empty()) << "the window did not open";
    std::this_thread::sleep_for(700ms);
    // The window is 540 x 960, 48 pixels per world unit, the camera at the origin.
    auto to = [&](int x, int y) {
        run(display.name,
            "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    };
    // Calls sent without pauses would land in one frame; each waits a little.
    to(126, 384);
    std::this_thread::sleep_for(150ms);
    run(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(150ms);
    for (int step = 1; step <= 12; ++step) {
        to(126 + step * 24, 384 - step * 8);
        std::this_thread::sleep_for(60ms);
    }
    run(display.name, "xdotool mouseup 1");
    std::this_thread::sleep_for(200ms);
    to(270, 860);  // the Go button
    std::this_thread::sleep_for(200ms);
    run(display.name, "xdotool mousedown 1");
    std::this_thread::sleep_for(150ms);
    run(display.name, "xdotool mouseup 1");

    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no state dump";
    const auto doc = nlohmann::json::parse(in);
    int points = 0;
    float firstX = 0, lastX = 0;
    bool clicked = false, bannerHidden = false;
    for (const auto& o : doc["objects"]) {
        for (const auto& c : o["components"]) {
            if (o["name"] == "Trail" && c["type"] == "LineRenderer") {
                points = c["positionCount"];
                if (points > 1) {
                    firstX = c["positions"].front()[0];
                    lastX = c["positions"].back()[0];
                }
            }
            if (o["name"] == "Go" && c["type"] == "Button") clicked = c["clicks"] == 1;
        }
        if (o["path"] == "Canvas/Banner") bannerHidden = o["active"] == false;
    }
    EXPECT_GT(points, 8);
    EXPECT_NEAR(firstX, -3.0f, 0.3f);
    EXPECT_NEAR(lastX, 3.0f, 0.3f);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(bannerHidden);
    bool logged = false;
    for (const auto& e : doc["log"]) logged = logged || e["message"] == "Go clicked";
    EXPECT_TRUE(logged);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
