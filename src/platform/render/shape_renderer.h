#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/drawable.h"

namespace pawline {

/// Fills a polygon of the level (ground, a ledge, a lava pool, a glass pane) with one of the game's
/// surface looks, so shapes drawn in the level editor come out in the game's art. `points` is the outline
/// in world units in the object's own space (a rectangle, ellipse or polygon of the map gives it).
///
/// Looks: "ground" (earth with a grassy top), "platform" (wooden planks), "wall" (stone bricks), "lava"
/// (glowing, bubbling), "water" (waves), "glass" (translucent with a shine), "ice". Every look has an
/// outline and a shade along its underside so shapes read clearly against the background.
class ShapeRenderer : public ComponentOf<ShapeRenderer>, public Drawable {
public:
    const char* typeName() const override { return "ShapeRenderer"; }
    void fields(FieldVisitor& v) override;
    void awake() override;

    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const WorldView& view) override;

    /// The looks there are, by name.
    static const std::vector<std::string>& looks();

    std::string look = "ground";
    std::vector<Vec2> points{{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {-1.0f, 0.5f}};
    Color color;  ///< multiplies the look's colours
    int sortingOrder = 0;

private:
    /// What decides a still look's picture: where it lands, its tint, look and outline.
    std::vector<float> stillLook(const Painter& painter) const;
    /// The target pixels it may cover.
    SDL_Rect pixelBounds(const Painter& painter) const;
};

}  // namespace pawline
