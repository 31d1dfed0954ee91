#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pawline {

class World;

/// An orthographic 2D camera. The main camera is the active object tagged "MainCamera"; renderers draw the
/// world as it sees it and the pointer is converted to world units through it.
///
/// Screen points are in pixels of the game's screen, origin at the top-left corner, y down (as SDL gives
/// them). Their z is a depth: screenToWorld puts the point at the camera's z plus that depth, and
/// worldToScreen returns the world point's z minus the camera's z.
class Camera : public ComponentOf<Camera> {
public:
    const char* typeName() const override { return "Camera"; }
    void fields(FieldVisitor& v) override;

    /// Half the height of the view, in world units, on a screen at least minAspect wide.
    float orthographicSize = 10.0f;
    /// The narrowest width over height the view keeps. Levels are laid out for 9:16 with their ground
    /// along the bottom edge; a taller phone (19.5:9) sees more sky above instead of losing the sides.
    float minAspect = 9.0f / 16.0f;
    /// The colour the view is cleared to (the top of the sky when a gradient is set).
    Color backgroundColor{0.62f, 0.86f, 0.98f, 1.0f};
    /// When its alpha is above zero, the background is a vertical gradient down to this colour.
    Color backgroundBottomColor{0.0f, 0.0f, 0.0f, 0.0f};

    /// Width over height of the screen the camera draws to.
    float aspect() const;
    /// Half the height of the view, in world units: orthographicSize, grown on a screen narrower than
    /// minAspect so that the view keeps its width.
    float halfHeight() const;
    /// Half the width of the view, in world units.
    float halfWidth() const { return halfHeight() * aspect(); }
    /// The world point at the centre of the screen: the camera's position, raised when the view grew so
    /// that its bottom edge stays where it is.
    Vec3 viewCentre() const;
    /// The view's bottom edge in world y, the same on every screen.
    float bottomEdge() const;
    /// Half the width every screen shows: a minAspect screen's, the width levels are laid out for (with
    /// minAspect 0, this screen's own).
    float framedHalfWidth() const;
    /// Screen pixels per world unit.
    float pixelsPerUnit() const;
    /// Screen size in pixels.
    Vec2 screenSize() const;

    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;

    /// The camera of the active object tagged "MainCamera", or nullptr.
    static Camera* main(const World& world);
};

}  // namespace pawline
