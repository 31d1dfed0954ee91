/*
 * Draws a component's list of points as one tapered line, with a rim or dashes depending on its
 * material. Each draw turns the points into world space, builds the line styles, and computes a
 * list of numbers describing the picture and the pixel area it covers. The painter's sprite cache,
 * if there is one, gets both and may handle the drawing; otherwise the line is painted directly.
 * The description and the area must keep up with what is painted, or the cache would work from
 * wrong data.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_cache.h"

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
    // Derived from positions, so it can be shown but not set.
    v.readOnly("positionCount", positionCount());
}

// Growing appends default points, shrinking drops the last ones, and a negative count empties the
// line.
void LineRenderer::setPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

// An index out of range gives a default point here and is ignored by setPosition; neither changes
// the number of points.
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

// Leaves early without points, which also means pixelBounds gets at least one.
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
    std::optional<LineStyle> rim;
    if (material == "Outlined" || material == "Glow") {
        rim = style;
        const bool glow = material == "Glow";
        const float extra = glow ? 2.2f : 1.0f;
        // With a width of 0.1, Outlined gives a rim of 0.16 and Glow one of 0.26 + 0.132 = 0.392.
        // The fixed part keeps a rim visible around very thin lines.
        rim->startWidth = startWidth * (glow ? 2.6f : 1.0f) + 0.06f * extra;
        rim->endWidth = endWidth * (glow ? 2.6f : 1.0f) + 0.06f * extra;
        rim->startColor =
            glow ? withAlpha(lighten(startColor, 0.5f), startColor.a * 0.25f) : shade(startColor, 0.45f);
        rim->endColor =
            glow ? withAlpha(lighten(endColor, 0.5f), endColor.a * 0.25f) : shade(endColor, 0.45f);
    } else if (material == "Dashed") {
        style.dashLength = std::max(std::max(startWidth, endWidth) * 1.6f, 0.08f);
    }
    auto paint = [&](Painter& p) {
        // The rim goes first so that the line covers its middle.
        if (rim) p.polyline(points, *rim);
        p.polyline(points, style);
    };
    SpriteCache* cache = painter.spriteCache();
    // The bounds use the rim when there is one, because it is wider than the line and would
    // otherwise be cut off.
    if (!cache || !cache->drawUnchanged(painter, this, look(points, view, painter.tint()),
                                        pixelBounds(points, view, rim ? *rim : style), paint)) {
        paint(painter);
    }
    painter.restore();
}

// Any new property that changes the picture has to be added here, or a changed line could pass for
// an unchanged one. The tint counts too, although it belongs to the painter.
std::vector<float> LineRenderer::look(const std::vector<Vec2>& points, const WorldView& view,
                                      Color tint) const {
    // Everything that decides the picture: where the points land, the widths, colours and material.
    std::vector<float> out;
    // The fixed part is 22 numbers, so 24 leaves a little room and the list is filled without
    // growing.
    out.reserve(points.size() * 2 + 24 + material.size());
    const Affine& m = view.worldToPixels;
    out.insert(out.end(), {m.a,
                           m.b,
                           m.c,
                           m.d,
                           m.tx,
                           m.ty,
                           startWidth,
                           endWidth,
                           startColor.r,
                           startColor.g,
                           startColor.b,
                           startColor.a,
                           endColor.r,
                           endColor.g,
                           endColor.b,
                           endColor.a,
                           tint.r,
                           tint.g,
                           tint.b,
                           tint.a,
                           loop ? 1.0f : 0.0f,
                           roundCaps ? 1.0f : 0.0f});
    for (char c : material) out.push_back(static_cast<float>(c));
    for (Vec2 p : points) out.insert(out.end(), {p.x, p.y});
    return out;
}

SDL_Rect LineRenderer::pixelBounds(const std::vector<Vec2>& points, const WorldView& view,
                                   const LineStyle& widest) const {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : points) {
        const Vec2 px = view.worldToPixels.apply(p);
        lo = {std::min(lo.x, px.x), std::min(lo.y, px.y)};
        hi = {std::max(hi.x, px.x), std::max(hi.y, px.y)};
    }
    // Mitred joins reach out to twice the half width, the fringe a pixel or two beyond.
    const float half =
        std::max(std::max(widest.startWidth, widest.endWidth), 0.0f) * 0.5f * view.worldToPixels.maxScale();
    const float reach = 2.0f * half + 4.0f;
    // Converting a float that does not fit into an int is undefined, so far-off points are limited
    // first.
    auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int x0 = clampToInt(std::floor(lo.x - reach)), y0 = clampToInt(std::floor(lo.y - reach));
    const int x1 = clampToInt(std::ceil(hi.x + reach)), y1 = clampToInt(std::ceil(hi.y + reach));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pawline
