/*
 * Turns the program's arguments into a RunOptions, or into one line of error text, and holds the
 * text for --help. The parser walks the arguments once through a chain of option names; an option
 * with a value takes the argument after it, and numbers go through a helper that accepts a string
 * when the whole of it is a number. Rules that involve two options are checked after the walk, so
 * the order of the options does not matter to them. Help and version are recorded as flags for the
 * caller to act on; nothing is printed here.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pawline {

namespace {

// Succeeds when the whole text is one number that fits T: as an int, "12" is taken, while "12x",
// "12.5" and "99999999999" fail. The floating-point branch uses strtod and the integer branch
// from_chars, so the two differ in small things such as leading spaces, which strtod skips and
// from_chars refuses.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    // Needed for the strtod branch: on an empty string it stops where it began, which is also the
    // end, so "" would pass as 0.
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        char* stop = nullptr;
        const double v = std::strtod(text.c_str(), &stop);
        // Text left over stops short of end. The finite check refuses "nan", "inf" and overflowing
        // input such as "1e999"; a NaN would otherwise slip through the caller's range tests,
        // since every comparison with it is false.
        if (stop != end || !std::isfinite(v)) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // No plus sign is accepted, and a minus sign is accepted for signed types alone, so "-1"
        // fails for the unsigned seed. "12x" writes 12 to out and still returns false, so a caller
        // must not use out after a failure.
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

}  // namespace

// Starts from RunOptions' defaults and overwrites them as options are met. A single-valued option
// given twice keeps its last value, while --set, --assets and --app collect theirs in order. The
// first mistake ends the walk, so error describes one problem and the half-filled options are
// dropped.
std::optional<RunOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it: for "--seed 7" at
        // index 0, i becomes 1 here and 2 at the next round. The name a stays bound to the option
        // itself. The value is taken as it is, even when it looks like another option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose" || a == "-v") {
            o.verbose = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            // An empty scene means "not given" in RunOptions, so an explicit empty value would
            // quietly start the home scene; it is refused instead.
            if (o.scene.empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
        } else if (a == "--scene-index") {
            if (!value(v)) return std::nullopt;
            // -1 is the mark for "no index given", so negative input must not get through as a
            // value.
            if (!parseNumber(v, o.sceneIndex) || o.sceneIndex < 0) {
                error = "--scene-index needs a build index (0 or more), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            // Negative stands for "not given", so 0 is the smallest real request; the upper limit
            // itself, 86400, is still accepted.
            if (!parseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > maxRunSeconds) {
                // The cast to long makes the message say 86400; std::to_string on the double would
                // print 86400.000000.
                error = "--seconds needs a number of seconds from 0 to " +
                        std::to_string(long(maxRunSeconds)) + " (a day), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, o.frames) || o.frames < 0 || o.frames > maxRunFrames) {
                error = "--frames needs a number of frames from 0 to " + std::to_string(maxRunFrames) +
                        " (a day at 60 a second), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, o.seed)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Kept apart from the value because each seed is valid, the default 1 included, so the
            // number alone cannot show whether it was asked for.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            const size_t eq = v.find('=');
            int number = 0;
            // The npos test must come first: npos + 1 wraps to 0, so substr would return the whole
            // text and a bare "5" would parse as a value. The split is at the first '=', so
            // "A=B=3" has the value "B=3" and is refused.
            if (eq == std::string::npos || eq == 0 || !parseNumber(v.substr(eq + 1), number)) {
                error = "--set needs KEY=VALUE with a 32-bit integer value, not '" + v + "'";
                return std::nullopt;
            }
            o.presets.emplace_back(v.substr(0, eq), number);
        } else if (a == "--dump-state") {
            if (!value(o.dumpFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--level") {
            if (!value(o.levelFile)) return std::nullopt;
            if (o.levelFile.empty()) {
                error = "--level needs a map file (.tmj)";
                return std::nullopt;
            }
        } else if (a == "--export-tiled") {
            if (!value(o.exportTiledDir)) return std::nullopt;
            // The export draws on an offscreen stage, so it turns headless mode on without the
            // user having to ask for it.
            o.headless = true;
            if (o.exportTiledDir.empty()) {
                error = "--export-tiled needs a folder";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            // Whether the folder exists is checked later, in GameApp::setUp.
            o.assetDirs.push_back(v);
        } else if (a == "--app") {
            if (!value(v)) return std::nullopt;
            const size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error =
                    "--app needs KEY=VALUE (package, reachability, browser, screen, safe-area, ads.*, "
                    "analytics.*), not '" +
                    v + "'";
                return std::nullopt;
            }
            // The value may be empty or hold more '=' signs: "browser=a=b" becomes "browser" and
            // "a=b". Keys and values are judged later, when GameApp::installPlatform applies them.
            o.appSettings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--safe-area-top" || a == "--safe-area-bottom") {
            if (!value(v)) return std::nullopt;
            int px = 0;
            if (!parseNumber(v, px) || px < 0) {
                error = a + " needs a number of pixels (0 or more), not '" + v + "'";
                return std::nullopt;
            }
            (a == "--safe-area-top" ? o.safeAreaTop : o.safeAreaBottom) = px;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!o.scene.empty() && o.sceneIndex >= 0) {
        error = "give either --scene or --scene-index, not both";
        return std::nullopt;
    }
    // The level brings its own scene, which GameApp::setUp writes over the scene option, so a
    // scene chosen here as well would be lost without a word.
    if (!o.levelFile.empty() && (!o.scene.empty() || o.sceneIndex >= 0)) {
        error = "--level plays the map in its own set's scene: give either --level or --scene";
        return std::nullopt;
    }
    if (o.seconds >= 0 && o.frames >= 0) {
        error = "give either --seconds or --frames, not both";
        return std::nullopt;
    }
    return o;
}

// Maintained by hand beside the parser: a new option needs a branch above and a line here. The
// limits 86400 and 5184000 are typed out, while the error messages take theirs from maxRunSeconds
// and maxRunFrames, so a changed constant must be changed here too.
std::string usageText() {
    return R"(usage: pawline [options]
  --headless              run without a window (fixed 1/60 s frames)
  --fullscreen            open the window fullscreen (F11 or Alt+Enter toggles it)
  --verbose, -v           echo the game's log to standard error (it always goes to pawline.log)
  --version               print the game's version and stop
  --help, -h              print this text and stop
  --scene NAME            start in this scene (default: the home scene)
  --scene-index N         start in the scene with this build index
  --script FILE           timed input events (JSON), see the README
  --seconds S             run for S seconds of game time, then stop (at most 86400, a day)
  --frames N              run for N frames, then stop (at most 5184000)
  --seed N                random seed (default 1 headless; a window takes one from the clock)
  --data-dir DIR          where saved progress and logs live (default: $XDG_DATA_HOME/pawline)
  --set KEY=VALUE         preset a saved integer before the first frame (repeatable)
  --dump-state FILE       write the state of the last frame as JSON
  --screenshot FILE       save the last frame as PNG
  --assets DIR            a content folder searched before the built-in one (repeatable)
  --level FILE.tmj        play this map in its set's scene (in a window it reloads when the file changes)
  --export-tiled DIR      write the Tiled tileset of the game's sprites and the object templates, then stop
  --safe-area-top PX      simulate a notch: unsafe pixels at the top of the screen
  --safe-area-bottom PX   unsafe pixels at the bottom of the screen
  --offline               simulate no internet connection (every ad load fails with the network error)
  --stats                 at exit, print the frame time (median, p99, slowest) and CPU time per frame
  --app KEY=VALUE         a device setting: package, reachability (none, carrier, wifi), browser (a program),
                          screen (WIDTHxHEIGHT), safe-area (TOP or TOP,BOTTOM,LEFT,RIGHT pixels);
                          the simulated ad network: ads.fill-rate (0-1), ads.latency (S or MIN,MAX),
                          ads.init-delay, ads.rewarded-seconds, ads.interstitial-seconds,
                          ads.app-open-seconds (seconds), ads.auto-close (true, false);
                          the simulated analytics: analytics.check-delay (seconds),
                          analytics.status (available, unavailable)
)";
}

}  // namespace pawline
