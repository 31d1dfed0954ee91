#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pawline {

/// Tiled's object templates: a ".tx" file (Tiled writes them as XML) holding one object a map's objects
/// may be instances of. A map object naming a template keeps only what it changes (its place, its id, a
/// property it overrides); the rest comes from the template.

/// The object of a template file's text, in the JSON form a map's objects have ({"name", "type",
/// "width", "gid", "polygon", "properties": [{"name", "type", "value"}], ...}). Nothing with error (one
/// line) when the text is not a template.
std::optional<nlohmann::json> parseTiledTemplate(const std::string& text, std::string& error);

/// Reads a template file; errors name the file as shown.
std::optional<nlohmann::json> readTiledTemplate(const std::filesystem::path& file, const std::string& shown,
                                                std::string& error);

/// A map object with everything its template gives and it does not change, as Tiled reads it: the
/// object's own keys win, properties merge by name.
nlohmann::json mergeTiledTemplate(const nlohmann::json& instance, const nlohmann::json& templateObject);

}  // namespace pawline
