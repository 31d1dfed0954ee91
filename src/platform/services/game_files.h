#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pawline {

/// Where an installed, moved or freshly built game keeps its files, found from the running program
/// itself, never from a path written in at build time.
struct GameFiles {
    std::filesystem::path content;  ///< scenes, prefabs, levels (the folder holding Scenes/Home.json)
    std::filesystem::path fonts;    ///< fonts shipped with the game; empty when there are none
};

/// The folders to look in, in order: `share/pawline` beside the program's folder and up to three folders
/// further up (an installed `<prefix>/bin/pawline` finds `<prefix>/share/pawline`; a build folder has its
/// own `share/pawline`), then `pawline` under each folder of $XDG_DATA_DIRS (default
/// /usr/local/share:/usr/share). `programPath` is the running program; empty asks the system. Each holds
/// `assets/` (the content) and may hold `fonts/`.
std::vector<std::filesystem::path> gameFileCandidates(const std::filesystem::path& programPath = {});

/// The first candidate that holds the game's content. False with error listing where it looked.
bool findGameFiles(GameFiles& out, std::string& error, const std::filesystem::path& programPath = {});

/// The running program's own path (/proc/self/exe on Linux), or an empty path when it cannot be told.
std::filesystem::path runningProgramPath();

}  // namespace pawline
