/*
 * Opens one map file and works out which scene plays it, which content prefix it stands in for and
 * which saved values select it, from the map's component property, its file name and its folder.
 * All of that is settled in open; install then hands the file to the content, and changedOnDisk
 * compares write times from there on.
 */
#include "app/level_under_test.h"

#include <nlohmann/json.hpp>

#include "platform/content/content.h"

namespace pawline {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<LevelUnderTest> LevelUnderTest::open(const fs::path& file, std::string& error) {
    std::string why;
    auto map = readJsonFile(file, file.string(), why);
    if (!map) {
        error = "--level: " + why;
        return std::nullopt;
    }
    std::string component;
    if (map->is_object() && map->contains("properties") && (*map)["properties"].is_array()) {
        // If several properties are named component, the last one with a string value counts. A
        // missing name or value reads as null and is passed over.
        for (auto& p : (*map)["properties"]) {
            if (p.is_object() && p.value("name", json()) == "component" &&
                p.value("value", json()).is_string())
                component = p["value"].get<std::string>();
        }
    }
    // "Level12" is level 12 of its set: its tables apply. Other names play as level 1.
    const std::string stem = file.stem().string();
    int number = 1;
    // Lengths 6 to 9 leave one to four digits after "Level", so stoi can't overflow. "Level0" is
    // raised to 1, and "Level12b" stays at 1.
    if (stem.rfind("Level", 0) == 0 && stem.size() > 5 && stem.size() < 10 &&
        stem.find_first_not_of("0123456789", 5) == std::string::npos)
        number = std::max(1, std::stoi(stem.substr(5)));
    LevelUnderTest level;
    level.file_ = fs::absolute(file).lexically_normal();
    if (component == "Level") {
        level.scene_ = "Level";
        const bool love = file.parent_path().filename() == "LoveMode";
        level.prefix_ = love ? "LoveMode/Level" : "Levels/Level";
        // These keys count from 0, so "Level7" stores 6; SmashLevels below stores 7 for the same
        // name.
        level.presets_ = {{"LoveMode", love ? 1 : 0},
                          {"ChallangeMode", 0},
                          {love ? "LoveLevel" : "CurrentLevel", number - 1}};
    } else if (component == "SmashLevelManager") {
        level.scene_ = "ViduReRivar";
        level.prefix_ = "ViduReRivar/Level";
        level.presets_ = {{"SmashLevels", number}};
    } else {
        error = "--level: " + file.string() +
                ": the map property 'component' must be Level (a rescue level) or SmashLevelManager (Vidu Re "
                "Rivar)" +
                (component.empty() ? std::string() : ", not '" + component + "'");
        return std::nullopt;
    }
    std::error_code ec;
    level.written_ = fs::last_write_time(level.file_, ec);
    return level;
}

void LevelUnderTest::install(Content& content) const {
    content.setLevelFile(prefix_, file_);
}

// A failed read keeps the old time, so a file missing in the middle of a save is reported once it
// is back. Any different time counts, even an earlier one.
bool LevelUnderTest::changedOnDisk() {
    std::error_code ec;
    const auto written = fs::last_write_time(file_, ec);
    if (ec || written == written_) return false;
    written_ = written;
    return true;
}

}  // namespace pawline
