#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/asset_cache.h"
#include "platform/content/component_registry.h"
#include "platform/core/prefab.h"

namespace pawline {

class World;

/// Reads a whole file of at most maxBytes (a longer or endless one is refused unread beyond the limit).
/// Errors name the file as shownName.
std::optional<std::string> readTextFile(const std::filesystem::path& file, const std::string& shownName,
                                        size_t maxBytes, std::string& error);

/// Reads and parses a JSON file, held to the content limits on size and depth (content_limits.h). Errors
/// ("cannot read NAME", or NAME with the parse position) show the file as shownName.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& shownName,
                                           std::string& error);

/// The game's content: the folders scenes, templates and assets are read from, the component types
/// files may name, and the shared assets loaded so far. One per run, kept as a world service.
///
/// Resource paths are relative ("Levels/Level3", "Prefabs/Path") and resolve only inside the content
/// folders: absolute paths, "..", and links that lead outside are refused.
class Content {
public:
    Content();

    /// Adds a folder to search; folders added first are searched first.
    void addFolder(std::filesystem::path folder);
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    /// The file for a resource path plus extension (".json"), or nothing with error filled in.
    std::optional<std::filesystem::path> resolve(const std::string& resourcePath,
                                                 const std::string& extension, std::string& error) const;
    /// Reads and parses a JSON file by resource path. Errors name the file and the parse position.
    std::optional<nlohmann::json> readJson(const std::string& resourcePath, std::string& error) const;

    ComponentRegistry& components() { return components_; }
    AssetCache& assets() { return assets_; }

    /// A template by resource path, loaded once and shared.
    std::shared_ptr<Prefab> loadPrefab(const std::string& resourcePath, std::string& error);
    /// Builds "Scenes/<name>" into the world. The caller holds the world in loading mode.
    bool buildScene(World& world, const std::string& sceneName, std::string& error);
    /// Lists the scene files found in the content folders, by name.
    std::vector<std::string> sceneNames() const;

    /// Plays one map file in place of every level of a set: each resource path of prefix followed by a
    /// number ("Levels/Level" and "Levels/Level7") loads the file instead, wherever it lives. The
    /// designer's map under test, so winning or restarting comes back to it.
    void setLevelFile(const std::string& prefix, std::filesystem::path file);
    /// The map that stands in for a set's levels, if any.
    const std::filesystem::path* levelFileFor(const std::string& resourcePath) const;
    /// Forgets every template loaded, so the next load reads the files again (a map edited on disk).
    void reloadTemplates();

    /// Problems that keep a level from being played (it cannot be loaded, it has no dog): unlike the
    /// routine lines of the log, each is a real error, kept here for the state dump and told to the
    /// listener (the runner prints it on standard error).
    struct Problem {
        std::string file;     ///< the level's file as shown ("Levels/Level3.tmj")
        std::string message;  ///< one line naming the file, the object and the field
    };
    void reportProblem(const std::string& file, const std::string& message);
    const std::vector<Problem>& problems() const { return problems_; }
    void onProblem(std::function<void(const Problem&)> listener) { problemListener_ = std::move(listener); }

private:
    std::shared_ptr<Prefab> loadPrefabFile(const std::string& resourcePath, std::string& error);

    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::filesystem::path> levelFiles_;
    std::vector<Problem> problems_;
    std::function<void(const Problem&)> problemListener_;
    ComponentRegistry components_;
    AssetCache assets_;
};

}  // namespace pawline
