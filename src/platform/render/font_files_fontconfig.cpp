#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <vector>

#include "platform/render/font_files.h"

namespace pawline {

namespace {

// The game's own font folders, given again to every new fontconfig configuration.
std::vector<std::string>& fontFolders() {
    static std::vector<std::string> folders;
    return folders;
}
bool foldersAdded = false;

// Starts fontconfig (again, after the last cache released it) with the game's folders known.
bool startFontconfig() {
    if (!FcInit()) return false;
    if (!foldersAdded) {
        for (const std::string& folder : fontFolders())
            FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str()));
        foldersAdded = true;
    }
    return true;
}

}  // namespace

bool addFontFolder(const std::string& folder) {
    fontFolders().push_back(folder);
    if (!FcInit()) return false;
    foldersAdded = true;
    return FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str())) == FcTrue;
}

std::string findFontFile(const std::string& family) {
    if (!startFontconfig()) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        FcChar8* matchedFamily = nullptr;
        // fontconfig always answers with some font; only take it when it is the family asked for, so the
        // caller's fallback chain decides what stands in.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            const std::string got = reinterpret_cast<const char*>(matchedFamily);
            const std::string wanted = family.substr(0, family.find(':'));
            if (strcasecmp(got.c_str(), wanted.c_str()) == 0) file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

std::string anySansFontFile() {
    std::string file;
    if (!startFontconfig()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
    if (!pattern) return file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

void releaseFontLookup() {
    FcFini();
    foldersAdded = false;
}

}  // namespace pawline
#endif
