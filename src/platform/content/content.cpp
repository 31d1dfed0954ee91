#include "platform/content/content.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/content/content_limits.h"
#include "platform/content/object_loader.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace pawline {

namespace fs = std::filesystem;
using nlohmann::json;

Content::Content() {
    // The loader captures this, so it works only while this Content stays at the same address.
    assets_.addKind<Prefab>(
        "template", [this](const std::string& path, std::string& error) { return loadPrefab(path, error); });
}

void Content::addFolder(fs::path folder) {
    folders_.push_back(std::move(folder));
}

// Folders are searched in the order they were added and the first match wins. A match that leads
// outside its folder ends the search with an error instead of moving on to the next folder.
std::optional<fs::path> Content::resolve(const std::string& resourcePath, const std::string& extension,
                                         std::string& error) const {
    const fs::path relative(resourcePath);
    bool safe = !resourcePath.empty() && relative.is_relative() && !relative.has_root_name() &&
                resourcePath.find('\\') == std::string::npos && resourcePath.find('\0') == std::string::npos;
    // Any ".." is refused, even in "a/../b", which would stay inside.
    for (auto& part : relative) {
        if (part == ".." || part == ".") safe = false;
    }
    if (!safe) {
        error = "resource path '" + resourcePath + "' must be a relative path inside the content folders";
        return std::nullopt;
    }
    for (auto& folder : folders_) {
        // The extension is appended as text, so a dot in the name survives: "v1.2" becomes
        // "v1.2.json".
        const fs::path candidate = folder / (resourcePath + extension);
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A link inside the folder must not lead out of it.
        const fs::path real = fs::weakly_canonical(candidate, ec);
        const fs::path base = fs::weakly_canonical(folder, ec);
        // Comparing whole path components keeps "/data/content2" from passing as a part of
        // "/data/content", which a plain string prefix would allow.
        auto [baseEnd, realIt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
        if (ec || baseEnd != base.end()) {
            error =
                "resource path '" + resourcePath + "' leads outside the content folder " + folder.string();
            return std::nullopt;
        }
        return candidate;
    }
    // loadPrefab recognises a missing file by the opening words "no file '", so the two must
    // change together.
    error = "no file '" + resourcePath + extension + "' in the content folders";
    return std::nullopt;
}

namespace {

// How deep lists and objects lie within each other, walked without recursion: the document may be far
// deeper than the stack could follow.
bool deeperThan(const json& doc, int limit) {
    std::vector<std::pair<const json*, int>> stack{{&doc, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node->is_structured()) continue;
        if (depth > limit) return true;
        for (auto& child : *node) {
            if (child.is_structured()) stack.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

// Objects in a Tiled map's object layers, however deep its groups.
size_t tiledObjectCount(const json& map) {
    size_t count = 0;
    std::vector<const json*> stack{&map};
    while (!stack.empty()) {
        const json* node = stack.back();
        stack.pop_back();
        if (!node->is_object()) continue;
        if (auto it = node->find("objects"); it != node->end() && it->is_array()) count += it->size();
        if (auto it = node->find("layers"); it != node->end() && it->is_array()) {
            for (auto& layer : *it) stack.push_back(&layer);
        }
    }
    return count;
}

// The templates being loaded, innermost last, and those loaded while the outermost file loads.
thread_local std::vector<std::string> loading;
thread_local std::map<std::string, std::shared_ptr<Prefab>> loadedThisTime;
thread_local int sceneLoads = 0;

}  // namespace

std::optional<std::string> readTextFile(const fs::path& file, const std::string& shownName, size_t maxBytes,
                                        std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + shownName;
        return std::nullopt;
    }
    // Read in pieces up to one byte past the limit: the file may be endless (a device, a pipe).
    std::string text;
    char buffer[1 << 16];
    while (in && text.size() <= maxBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > maxBytes) {
        error =
            shownName + ": larger than " + std::to_string(maxBytes >> 20) + " MB, the most a file may hold";
        return std::nullopt;
    }
    if (in.bad()) {
        error = "cannot read " + shownName;
        return std::nullopt;
    }
    return text;
}

std::optional<json> readJsonFile(const fs::path& file, const std::string& shownName, std::string& error) {
    auto text = readTextFile(file, shownName, contentLimits::maxFileBytes, error);
    if (!text) {
        error = printableLine(error);
        return std::nullopt;
    }
    try {
        json doc = json::parse(*text);
        if (deeperThan(doc, contentLimits::maxJsonDepth)) {
            error = printableLine(shownName + ": lists and objects nest more than " +
                                  std::to_string(contentLimits::maxJsonDepth) + " deep");
            return std::nullopt;
        }
        return doc;
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for any type (1e999), which the library reports apart.
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix: the rest reads plainly.
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        // The library quotes the bytes where it stopped, which may be a line break or not UTF-8.
        error = printableLine(shownName + ": " + what);
        return std::nullopt;
    }
}

std::optional<json> Content::readJson(const std::string& resourcePath, std::string& error) const {
    auto file = resolve(resourcePath, ".json", error);
    if (!file) return std::nullopt;
    return readJsonFile(*file, resourcePath + ".json", error);
}

std::shared_ptr<Prefab> Content::loadPrefab(const std::string& resourcePath, std::string& error) {
    auto prefab = loadPrefabFile(resourcePath, error);
    // Whatever went wrong, the message quotes the file: one printable line.
    if (!prefab) error = printableLine(error);
    return prefab;
}

std::shared_ptr<Prefab> Content::loadPrefabFile(const std::string& resourcePath, std::string& error) {
    // Loaded templates are kept in the asset cache; this is the loader behind it. While one file loads,
    // the templates it places are loaded once each and shared between their copies, so templates placing
    // each other several times over do not read the same file again and again.
    if (std::find(loading.begin(), loading.end(), resourcePath) != loading.end()) {
        error = resourcePath + ".json: the template contains itself";
        return nullptr;
    }
    if (loading.size() >= static_cast<size_t>(contentLimits::maxTemplateDepth)) {
        error = resourcePath + ": templates are placed within each other more than " +
                std::to_string(contentLimits::maxTemplateDepth) + " deep";
        return nullptr;
    }
    if (sceneLoads > 0 || !loading.empty()) {
        if (auto it = loadedThisTime.find(resourcePath); it != loadedThisTime.end()) return it->second;
    }
    // A JSON template, or else a level drawn in Tiled, converted into the same description.
    std::string shownName = resourcePath + ".json";
    std::string jsonError;
    std::optional<fs::path> file;
    bool tiledMap = false;
    if (const fs::path* levelFile = levelFileFor(resourcePath)) {
        file = *levelFile;
        shownName = levelFile->string();
        tiledMap = levelFile->extension() != ".json";
    } else {
        file = resolve(resourcePath, ".json", jsonError);
    }
    if (!file && jsonError.find("no file '") == 0) {
        std::string tmjError;
        file = resolve(resourcePath, ".tmj", tmjError);
        if (file) {
            tiledMap = true;
            shownName = resourcePath + ".tmj";
        } else if (tmjError.find("no file '") == 0) {
            jsonError =
                "no file '" + resourcePath + ".json' or '" + resourcePath + ".tmj' in the content folders";
        } else {
            jsonError = tmjError;
        }
    }
    if (!file) {
        error = jsonError;
        return nullptr;
    }
    auto doc = readJsonFile(*file, shownName, error);
    if (!doc) return nullptr;
    if (tiledMap) {
        // Counted before converting, which looks every object's template up.
        if (const size_t objects = tiledObjectCount(*doc); objects > contentLimits::maxObjects) {
            error = shownName + ": " + std::to_string(objects) + " objects; a map holds at most " +
                    std::to_string(contentLimits::maxObjects);
            return nullptr;
        }
        const TiledMapPlace place{*file, fs::path(resourcePath).parent_path().generic_string()};
        // A map standing in for a level is named after its own file, as its dog list names it.
        const std::string rootName =
            levelFileFor(resourcePath) ? file->stem().string() : fs::path(resourcePath).filename().string();
        doc = tiledMapToObject(*doc, shownName, rootName, *this, error, place);
        if (!doc) return nullptr;
    }
    loading.push_back(resourcePath);
    auto prefab = std::make_shared<Prefab>(resourcePath);
    ObjectLoader loader(*this, shownName);
    const bool ok = loader.loadPrefab(*doc, *prefab, error);
    loading.pop_back();
    if (loading.empty() && sceneLoads == 0) {
        loadedThisTime.clear();
    } else if (ok) {
        loadedThisTime[resourcePath] = prefab;
    }
    return ok ? prefab : nullptr;
}

bool Content::buildScene(World& world, const std::string& sceneName, std::string& error) {
    const std::string path = "Scenes/" + sceneName;
    auto doc = readJson(path, error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("objects")) {
        error = path + ".json: expected {\"objects\": [...]}";
        return false;
    }
    ObjectLoader loader(*this, path + ".json");
    // The templates a scene places are shared between their copies while it loads, as within a template.
    ++sceneLoads;
    const bool ok = loader.loadScene((*doc)["objects"], world, error);
    if (--sceneLoads == 0 && loading.empty()) loadedThisTime.clear();
    if (!ok) error = printableLine(error);
    return ok;
}

void Content::setLevelFile(const std::string& prefix, fs::path file) {
    levelFiles_[prefix] = std::move(file);
}

const fs::path* Content::levelFileFor(const std::string& resourcePath) const {
    for (auto& [prefix, file] : levelFiles_) {
        if (resourcePath.size() <= prefix.size() || resourcePath.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = resourcePath.substr(prefix.size());
        if (number.find_first_not_of("0123456789") == std::string::npos) return &file;
    }
    return nullptr;
}

void Content::reloadTemplates() {
    assets_.forget<Prefab>();
}

void Content::reportProblem(const std::string& file, const std::string& message) {
    problems_.push_back({file, message});
    if (problemListener_) problemListener_(problems_.back());
}

// The set sorts the names and merges a scene found in several folders into one entry. A folder
// without "Scenes" sets ec and adds nothing.
std::vector<std::string> Content::sceneNames() const {
    std::set<std::string> names;
    for (auto& folder : folders_) {
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(folder / "Scenes", ec)) {
            if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace pawline
