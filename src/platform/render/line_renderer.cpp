#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/painter.h"

namespace pawline {

void LineRenderer::fields(FieldVisitor& v) {
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("sortingOrder", sortingOrder);
    v("material", material);
    v("roundCaps", roundCaps);
    v.readOnly("positionCount", positionCount());
}

void LineRenderer::setPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = position;
}

std::vector<Vec2> LineRenderer::worldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions)
        out.push_back(useWorldSpace ? p.xy() : gameObject().transformPoint(p).xy());
    return out;
}

void LineRenderer::draw(Painter& painter, const WorldView& view) {
    if (positions.empty()) return;
    const std::vector<Vec2> points = worldPoints();
    painter.save();
    painter.setTransform(view.worldToPixels);
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor;
    style.endColor = endColor;
    style.closed = loop;
    style.roundCaps = roundCaps;
    if (material == "Outlined" || material == "Glow") {
        LineStyle rim = style;
        const bool glow = material == "Glow";
        const float extra = glow ? 2.2f : 1.0f;
        rim.startWidth = startWidth * (glow ? 2.6f : 1.0f) + 0.06f * extra;
        rim.endWidth = endWidth * (glow ? 2.6f : 1.0f) + 0.06f * extra;
        rim.startColor =
            glow ? withAlpha(lighten(startColor, 0.5f), startColor.a * 0.25f) : shade(startColor, 0.45f);
        rim.endColor = glow ? withAlpha(lighten(endColor, 0.5f), endColor.a * 0.25f) : shade(endColor, 0.45f);
        painter.polyline(points, rim);
    } else if (material == "Dashed") {
        style.dashLength = std::max(std::max(startWidth, endWidth) * 1.6f, 0.08f);
    }
    painter.polyline(points, style);
    painter.restore();
}

}  // namespace pawline
