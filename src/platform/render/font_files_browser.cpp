#ifdef __EMSCRIPTEN__
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/font_files.h"

namespace pawline {

namespace {

// There is no fontconfig in a browser: the page preloads the game's fonts into its own font folder
// (web/CMakeLists.txt), which the game adds as an installed game does; only such folders are looked in.
std::vector<std::string>& fontFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// "DejaVu Sans:bold" names the file DejaVuSans.ttf (or DejaVuSans-Regular.ttf).
std::string fileStemOf(const std::string& family) {
    std::string stem;
    for (char c : family.substr(0, family.find(':'))) {
        if (c != ' ') stem += c;
    }
    return stem;
}

}  // namespace

std::string findFontFile(const std::string& family) {
    const std::string wanted = fileStemOf(family);
    if (wanted.empty()) return {};
    for (const std::string& folder : fontFolders()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string stem = entry.path().stem().string();
            if (const size_t dash = stem.rfind("-Regular");
                dash != std::string::npos && dash + 8 == stem.size())
                stem.resize(dash);
            if (strcasecmp(stem.c_str(), wanted.c_str()) == 0) return entry.path().string();
        }
    }
    return {};
}

std::string anySansFontFile() {
    for (const std::string& folder : fontFolders()) {
        std::error_code ec;
        std::string first;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string file = entry.path().string();
            if (first.empty() || file < first) first = file;
        }
        if (!first.empty()) return first;
    }
    return {};
}

bool addFontFolder(const std::string& folder) {
    fontFolders().push_back(folder);
    return true;
}

void releaseFontLookup() {}

}  // namespace pawline
#endif
