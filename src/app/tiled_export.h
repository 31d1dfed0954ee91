#pragma once

#include <filesystem>
#include <string>

namespace pawline {

class Content;
class Renderer;
class World;

/// Writes what Tiled needs to show a level as the game draws it, into one folder:
/// - sprites/<template>.png: each template the levels may place, drawn by the game's own painter at
///   Tiled's scale (32 pixels a unit) on a see-through background, the template's origin at the centre of
///   the picture (a shape template's picture is its outline's rectangle);
/// - pawline.tsj: the tileset of those pictures;
/// - templates/<template>.tx: a Tiled object template for each ("Prefabs/Dog" is templates/Dog.tx), a
///   tile object of its picture (a template that draws nothing is a point, or its box's rectangle), so a
///   designer drags a dog from Tiled's templates panel and sees the dog;
/// - components.json: every component type's fields and the kind of value each takes, for the linter.
/// The same game writes the same bytes, so the folder can be kept in the repository and re-exported.
class TiledExporter {
public:
    TiledExporter(World& world, Content& content, Renderer& renderer)
        : world_(world), content_(content), renderer_(renderer) {}
    /// False with error (one line) when a file cannot be written or a template cannot be drawn.
    bool write(const std::filesystem::path& dir, std::string& error);

private:
    World& world_;
    Content& content_;
    Renderer& renderer_;
};

}  // namespace pawline
