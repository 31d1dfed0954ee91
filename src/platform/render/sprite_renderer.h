#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite_library.h"

namespace pawline {

/// A momentary change of how a sprite is shown, written by the animation controller every frame. It never
/// touches the object's transform, so bodies and tweens stay in charge of where the object is.
struct SpritePose {
    Vec2 offset;            ///< world units, in the object's own axes
    float rotation = 0.0f;  ///< radians
    Vec2 scale{1.0f, 1.0f};
    Color tint;  ///< multiplies the sprite's colour
    Face face = Face::normal;
};

/// Draws a vector sprite of the sprite library (by name, e.g. "dog/0") at its object, `size` world units
/// large, tinted by `color`, optionally mirrored.
class SpriteRenderer : public ComponentOf<SpriteRenderer>, public Drawable {
public:
    const char* typeName() const override { return "SpriteRenderer"; }
    void fields(FieldVisitor& v) override;
    void awake() override;

    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const WorldView& view) override;

    std::string sprite = "circle";
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    /// The box the sprite fills, in world units (before the object's scale).
    Vec2 size{1.0f, 1.0f};

    SpritePose pose;
};

}  // namespace pawline
