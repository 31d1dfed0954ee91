/*
 * Finds the game's content and fonts by trying a list of folders in order. gameFileCandidates
 * builds the list, first from the program's own location and then from XDG_DATA_DIRS, and
 * findGameFiles takes the first folder that holds the Home scene.
 */
#include "platform/services/game_files.h"

#include <cstdlib>
#include <string_view>

namespace pawline {

namespace fs = std::filesystem;

fs::path runningProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

std::vector<fs::path> gameFileCandidates(const fs::path& programPath) {
    std::vector<fs::path> out;
    const fs::path program = programPath.empty() ? runningProgramPath() : programPath;
    // Installed, the program is in <prefix>/bin (or games) and its files in <prefix>/share/pawline; in a
    // build folder the program sits a level or two deeper than the build's own share/pawline.
    fs::path dir = program.parent_path();
    // For /usr/bin/pawline this adds /usr/share/pawline, then /share/pawline, and stops because
    // the root is its own parent.
    for (int up = 0; up < 4 && !program.empty() && dir.has_parent_path() && dir != dir.parent_path(); ++up) {
        dir = dir.parent_path();
        out.push_back(dir / "share" / "pawline");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Empty entries are skipped: "/a::/b" yields /a/pawline and /b/pawline.
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) out.push_back(fs::path(entry) / "pawline");
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return out;
}

bool findGameFiles(GameFiles& out, std::string& error, const fs::path& programPath) {
    std::string looked;
    for (const fs::path& dir : gameFileCandidates(programPath)) {
        std::error_code ec;
        // With an error code the test returns false instead of throwing, so a folder that cannot
        // be read is passed over like a missing one. out is written only on a match.
        if (fs::is_regular_file(dir / "assets" / "Scenes" / "Home.json", ec)) {
            out.content = dir / "assets";
            out.fonts = fs::is_directory(dir / "fonts", ec) ? dir / "fonts" : fs::path();
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + (dir / "assets").string();
    }
    error = "cannot find the game's content (Scenes/Home.json) in " + looked;
    return false;
}

}  // namespace pawline
