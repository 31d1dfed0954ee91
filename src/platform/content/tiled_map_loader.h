#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pawline {

class Content;

/// Converts a level drawn in Tiled (a 1.8 JSON map, ".tmj") into the object description ObjectLoader
/// builds, so a map and a JSON template give the same object tree.
///
/// - One tile is one world unit; the map's centre is the world origin; Tiled's y grows down, the world's
///   up. Tiled's rotation (degrees clockwise) becomes radians counter-clockwise.
/// - Each object's "type" (or "class") names the template it places, its name the instance's name. A point
///   places the template's origin; a tile object its image's centre; a rectangle or ellipse its centre,
///   and gives the root object's colliders and renderers its size; a polygon or polyline gives them its
///   path, relative to the object's position.
/// - Custom properties set fields as a JSON template's "set" does: "Rigidbody2D.mass",
///   "Head:SpriteRenderer.flipX"; "tag", "layer" and "active" set the object's own keys. A string property
///   holding "[...]" or "{...}" is read as JSON; a colour property becomes a colour; an object property
///   becomes the path of the object it points at.
/// - Object layers (and group layers) become group objects named after the layer, children in order.
///   The root object is named rootName and carries the component named by the map property "component";
///   the other map properties set that component's fields.
///
/// - An object placed from a Tiled template ("template": "../Tiled/templates/Dog.tx", relative to the
///   map's file) takes what it does not change from the template. A tile object of a template drawn as a
///   rectangle (its root has a box, a polygon collider or a shape: ground, lava, glass) is a rectangle
///   with a picture; a polyline on a template with a polygon
///   collider but no edge becomes a thin band under the line, so it is solid as drawn.
/// - A file property, saved by Tiled relative to the map ("../Prefabs/Bee.json"), becomes the resource
///   path ("Prefabs/Bee"). A shape wearing a hazard's look (lava, water) must be that hazard, and every
///   object must stand inside the map: both are errors otherwise.
///
/// file is the map's name shown in errors; every error is one line naming the file, the object (path
/// and Tiled id) and the property.
struct TiledMapPlace {
    std::filesystem::path file;  ///< the map on disk: templates are read relative to it
    std::string folder;          ///< its folder as a resource path ("Levels"): file properties start there
};
std::optional<nlohmann::json> tiledMapToObject(const nlohmann::json& map, const std::string& file,
                                               const std::string& rootName, Content& content,
                                               std::string& error, const TiledMapPlace& place = {});

}  // namespace pawline
