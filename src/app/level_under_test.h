#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pawline {

class Content;

/// One map a designer plays straight from its file (`pawline --level FILE.tmj`): its set's scene
/// from the map's root component (Level: the rescue scene, classic or Love by the map's folder;
/// SmashLevelManager: Vidu Re Rivar), the level number from its name ("Level7" plays with level 7's
/// ink, countdown and budget tables), and the file standing in for every level of that set, so a win,
/// a replay or a restart comes back to it. In a window the file is watched: saved again, the level
/// restarts.
class LevelUnderTest {
public:
    /// Reads the map's set from the file; nothing with a one-line error naming the file.
    static std::optional<LevelUnderTest> open(const std::filesystem::path& file, std::string& error);

    const std::filesystem::path& file() const { return file_; }
    const std::string& scene() const { return scene_; }
    /// The saved keys that pick this level in its scene.
    const std::vector<std::pair<std::string, int>>& presets() const { return presets_; }
    /// Makes the file stand in for its set's levels.
    void install(Content& content) const;
    /// True once each time the file was written since the last call (it may be gone mid-save: not yet).
    bool changedOnDisk();

private:
    std::filesystem::path file_;
    std::string scene_;
    std::string prefix_;
    std::vector<std::pair<std::string, int>> presets_;
    std::filesystem::file_time_type written_{};
};

}  // namespace pawline
