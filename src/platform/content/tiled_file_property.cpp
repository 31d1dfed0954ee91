/*
 * Resolves a path against the map's folder first and, failing that, against the content folders as
 * typed. Only one output is written: resource on success, why on failure.
 */
#include "platform/content/tiled_file_property.h"

#include <filesystem>

#include "platform/content/content.h"

namespace pawline {

namespace fs = std::filesystem;

bool tiledFileProperty(const std::string& text, const TiledMapPlace& place, const Content& content,
                       std::string& resource, std::string& why) {
    if (text.empty()) {
        resource = text;
        return true;
    }
    // Other extensions stay part of the resource name.
    auto withoutExtension = [](fs::path p) {
        if (p.extension() == ".json" || p.extension() == ".tmj") p.replace_extension();
        return p.generic_string();
    };
    const fs::path given(text);
    if (given.is_absolute()) {
        why = "the file '" + text + "' is not inside the content folders: save it there";
        return false;
    }
    // With the map in "Levels", "../Prefabs/Bee.json" normalises to "Prefabs/Bee.json" and the
    // candidate is "Prefabs/Bee".
    const fs::path fromMap = (fs::path(place.folder) / given).lexically_normal();
    const std::string candidate = withoutExtension(fromMap);
    std::string ignored;
    auto exists = [&](const std::string& path, const std::string& extension) {
        return content.resolve(path, extension, ignored).has_value();
    };
    // A ".." still leading after normalising means the path climbs out of the root that
    // place.folder starts from; empty() is tested first so that begin() can be read.
    const bool escapes = fromMap.empty() || *fromMap.begin() == "..";
    if (!escapes && (exists(candidate, fromMap.has_extension() ? fromMap.extension().string() : "") ||
                     exists(candidate, ".json") || exists(candidate, ".tmj"))) {
        resource = candidate;
        return true;
    }
    const std::string asGiven = withoutExtension(given.lexically_normal());
    if (text.find("..") == std::string::npos && (exists(asGiven, ".json") || exists(asGiven, ".tmj"))) {
        resource = asGiven;
        return true;
    }
    why = "no file '" + text + "' next to the map" +
          (escapes ? " inside the content folders" : " (it would be " + fromMap.generic_string() + ")");
    return false;
}

}  // namespace pawline
