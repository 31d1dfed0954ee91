#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/drawable.h"

namespace pawline {

struct LineStyle;

/// A polyline through a list of points: relative to its object, or in world space. Its width and colour
/// run from start to end along its length; joins and caps are round.
///
/// Materials change the look: "Default" (plain), "Outlined" (a darker rim, for lines over busy
/// backgrounds), "Dashed" (a warning line, such as the drawing's block line), "Glow" (a soft halo).
class LineRenderer : public ComponentOf<LineRenderer>, public Drawable {
public:
    const char* typeName() const override { return "LineRenderer"; }
    void fields(FieldVisitor& v) override;

    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const WorldView& view) override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Keeps the first points; new points are at the origin.
    void setPositionCount(int count);
    /// Point i, in the line's own space (world or object); the origin for an index out of range.
    Vec3 getPosition(int index) const;
    /// Sets point i; an index out of range is ignored.
    void setPosition(int index, Vec3 position);
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    /// Every point in world units, for hit tests and the state dump.
    std::vector<Vec2> worldPoints() const;

    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;  ///< world units
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    int sortingOrder = 0;
    std::string material = "Default";
    bool roundCaps = true;

private:
    /// The numbers that decide what this line looks like on the target, so that an unchanged line is
    /// copied from an image instead of filled again.
    std::vector<float> look(const std::vector<Vec2>& points, const WorldView& view, Color tint) const;
    SDL_Rect pixelBounds(const std::vector<Vec2>& points, const WorldView& view,
                         const LineStyle& widest) const;
};

}  // namespace pawline
