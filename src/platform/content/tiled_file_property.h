#pragma once

#include <string>

#include "platform/content/tiled_map_loader.h"

namespace pawline {

class Content;

/// A file property as Tiled saves it, relative to the map ("../Prefabs/Bee.json"), as the resource path
/// the game names templates and assets by ("Prefabs/Bee"); a resource path typed as it is is taken as it
/// is, and an empty one stays empty. False with why (the end of the error line) when no such file is in
/// the content folders next to the map.
bool tiledFileProperty(const std::string& text, const TiledMapPlace& place, const Content& content,
                       std::string& resource, std::string& why);

}  // namespace pawline
