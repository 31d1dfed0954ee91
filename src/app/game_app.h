#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/input_script.h"
#include "app/level_under_test.h"
#include "platform/core/frame_stats.h"
#include "platform/core/log_file.h"

namespace pawline {

class World;
class Content;
class GameObject;
class Renderer;

/// The game process: builds the world with every platform system and the game's components, opens the
/// saved progress, loads the first scene and runs frames in a window or headless, then writes the state
/// dump and the screenshot asked for.
class GameApp {
public:
    explicit GameApp(RunOptions options);
    ~GameApp();

    /// Prepares the run. False with a one-line error when the input is wrong (a missing or malformed
    /// file, an unknown scene).
    bool setUp(std::string& error);
    /// Runs the frames. Returns the exit status: 0, or 2 with error filled when the script turns out
    /// to be wrong during the run (an unknown object in a click event), 1 when an output can't be written.
    int run(std::string& error);

    World& world() { return *world_; }
    /// Called after every frame the run plays (benchmarks time each frame with it).
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    /// Turns a run into the headless demo: the home screen, its level selector, Play, the loading screen and
    /// the first level, with a screenshot of the end saved in the data folder. Options the user gave (scene,
    /// script, screenshot) are kept.
    static void useHeadlessDemo(RunOptions& options);
    bool isDemo() const { return options_.demo; }
    /// One line saying which scenes the demo went through and where its picture is.
    std::string demoSummary() const;

    /// The scenes of the build table, by index.
    static const std::vector<std::string>& buildScenes();
    /// The game's version, as the build names it ("1.1.0").
    static std::string version();
    /// Where the game's own content and fonts are, found from the program's place (see findGameFiles).
    static bool findContent(std::filesystem::path& content, std::filesystem::path& fonts, std::string& error);

private:
    bool installPlatform(std::string& error);
    bool applyScriptEvents(double now, std::string& error);
    /// Where a script event presses, in screen pixels; nothing when it cannot be placed.
    std::optional<Vec2> screenPointOf(const ScriptEvent& e) const;
    int runHeadless(std::string& error);
    int runWindow(std::string& error);
    bool shouldStop(long framesRun, double secondsRun) const;
    /// The game asked to quit (the exit confirmation's yes): the run ends after this frame, status 0.
    bool quitRequested() const;
    int finish(std::string& error);
    /// The map played with --level was saved again: its scene starts over with it.
    void restartLevelUnderTest();
    /// Saves the window's place and size in the data folder for the next start.
    void rememberWindow();
    std::string chooseFirstScene(std::string& error) const;

    RunOptions options_;
    std::unique_ptr<World> world_;
    std::shared_ptr<Content> content_;
    std::optional<ScriptPlayer> script_;
    std::optional<LevelUnderTest> level_;
    double runSeconds_ = 5.0;
    Renderer* renderer_ = nullptr;
    bool pointerDown_ = false;
    Vec2 pointer_;
    std::function<void()> frameObserver_;
    FrameStats stats_;
    std::vector<std::string> scenesVisited_;  ///< headless runs: each scene in the order it was shown
    LogFile logFile_;                         ///< this run's pawline.log in the data folder
    // A windowed run's frames so far, and how it ended (kept here: the browser runs them after run returns).
    long windowFrames_ = 0;
    double windowSeconds_ = 0.0;
    int loopStatus_ = 0;
    std::string loopError_;
};

}  // namespace pawline
