/*
 * Reads and writes the window placement as one small JSON object in the data folder. Loading gives
 * nothing for both a missing and an unusable file, so the caller has a single case to handle, and
 * it limits the numbers it accepts. Saving writes the current fields as they are, so the limits
 * apply only on the next load.
 */
#include "app/window_memory.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace pawline {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<WindowPlacement> WindowPlacement::load(const fs::path& dataDir, Log& log) {
    const fs::path file = dataDir / fileName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file);
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object and so
    // fails the check below.
    const json doc = json::parse(in, nullptr, false);
    const auto number = [&](const char* key) { return doc.contains(key) && doc[key].is_number_integer(); };
    if (!doc.is_object() || !number("x") || !number("y") || !number("width") || !number("height")) {
        log.error(file.string() + ": not a window placement (x, y, width, height); the window opens as new");
        return std::nullopt;
    }
    WindowPlacement p;
    // Clamping happens in long long, before the narrowing to int, so 5000000000 as a width becomes
    // 8192 rather than a wrapped number.
    const auto clampInt = [](long long v, long long lo, long long hi) {
        return static_cast<int>(std::clamp(v, lo, hi));
    };
    p.x = clampInt(doc["x"].get<long long>(), -100000, 100000);
    p.y = clampInt(doc["y"].get<long long>(), -100000, 100000);
    p.width = clampInt(doc["width"].get<long long>(), 180, 8192);
    p.height = clampInt(doc["height"].get<long long>(), 320, 8192);
    p.fullscreen = doc.value("fullscreen", false);
    return p;
}

void WindowPlacement::save(const fs::path& dataDir, Log& log) const {
    const fs::path file = dataDir / fileName;
    const fs::path temporary = dataDir / (std::string(fileName) + ".new");
    {
        // The inner block closes the stream before the rename, so buffered text is written out
        // first.
        std::ofstream out(temporary, std::ios::trunc);
        out << json{{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}}
                   .dump()
            << "\n";
        if (!out) {
            log.error("cannot save the window's place in " + file.string());
            return;
        }
    }
    // Written aside and moved over, so a kill in the middle leaves the old placement, never half a file.
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) log.error("cannot save the window's place in " + file.string() + ": " + ec.message());
}

}  // namespace pawline
