#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pawline {

/// The longest run a command line or a script may ask for: a day of game time, far beyond any level or
/// test, so that a mistyped number cannot make a run that never ends.
constexpr double maxRunSeconds = 24 * 60 * 60;
constexpr long maxRunFrames = 24L * 60 * 60 * 60;  ///< a day at the headless 60 frames a second

/// What the command line asked for. See the README for the meaning of each option.
struct RunOptions {
    bool headless = false;
    bool help = false;
    bool version = false;     ///< print the version and stop
    bool fullscreen = false;  ///< open the window fullscreen
    bool verbose = false;     ///< echo the log to standard error
    std::string scene;        ///< empty: the home scene
    int sceneIndex = -1;      ///< -1: by name
    std::string scriptFile;
    double seconds = -1.0;  ///< negative: not given
    long frames = -1;       ///< negative: not given
    unsigned long long seed = 1;
    bool seedGiven = false;  ///< --seed was on the command line; else a window seeds from the clock
    std::string dataDir;     ///< empty: $XDG_DATA_HOME/pawline
    std::vector<std::pair<std::string, int>> presets;  ///< --set KEY=VALUE, in order
    std::string dumpFile;
    std::string screenshotFile;
    std::vector<std::string> assetDirs;  ///< searched before the built-in content
    int safeAreaTop = 0;                 ///< simulated notch, in window pixels
    int safeAreaBottom = 0;
    bool offline = false;  ///< simulate no internet
    bool stats = false;    ///< print the frame time and CPU per frame at exit
    bool demo = false;     ///< the headless demo (no display was found)
    bool crashReport =
        false;  ///< a crash writes its signal, scene and frame to the log file (the game's main)
    std::vector<std::pair<std::string, std::string>> appSettings;  ///< --app KEY=VALUE, in order
    std::string levelFile;       ///< --level: one map played in its set's scene
    std::string exportTiledDir;  ///< --export-tiled: write the Tiled tileset and templates there, then stop
};

/// Parses the arguments after the program name. Returns nothing and fills error (one line naming the
/// bad option or value) when they are wrong.
std::optional<RunOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The usage text for --help.
std::string usageText();

}  // namespace pawline
