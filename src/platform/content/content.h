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

/// Reads and parses a JSON file. Errors ("cannot read NAME", or NAME with the parse position) show the file
/// as shownName.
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

private:
    std::vector<std::filesystem::path> folders_;
    ComponentRegistry components_;
    AssetCache assets_;
};

}  // namespace pawline
