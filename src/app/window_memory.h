#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pawline {

class Log;

/// Where and how big the game's window was when it last closed, and whether it filled the screen: kept in
/// `window.json` in the data folder so the next start opens the window as the player left it.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    bool fullscreen = false;

    /// The saved placement, or nothing when there is none. A damaged file is one log line and is ignored;
    /// sizes are brought within what a window may be.
    static std::optional<WindowPlacement> load(const std::filesystem::path& dataDir, Log& log);
    /// Writes the placement; a failure is one log line.
    void save(const std::filesystem::path& dataDir, Log& log) const;

    static constexpr const char* fileName = "window.json";
};

}  // namespace pawline
