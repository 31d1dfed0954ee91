#pragma once

#include "platform/render/affine.h"

namespace pawline {

class Painter;

/// What a renderer component is drawn with: the camera's mapping from world units to target pixels.
struct WorldView {
    Affine worldToPixels;
    float pixelsPerUnit = 1.0f;
    /// Half the view's size in world units, centred on centre, for skipping what is off screen.
    Vec2 centre;
    Vec2 halfExtent;
};

/// A component the Renderer draws in the world pass: by sorting order, then by creation order.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int drawOrder() const = 0;
    virtual void draw(Painter& painter, const WorldView& view) = 0;
};

}  // namespace pawline
