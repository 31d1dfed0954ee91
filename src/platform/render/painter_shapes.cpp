/*
 * Builds the outlines of the basic shapes in local coordinates and turns them into triangles.
 * Curves are sampled with just enough points for their size in pixels. Convex shapes go to the
 * shared convex fill, pies and stars become fans, other polygons are cut into triangles, and
 * closed outlines are stroked as a mitred band. Arcs and single lines are passed to the polyline
 * code instead, for its round ends. Several fills build their points in the shared scratch_, which
 * must be cleared before the first arc is appended.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/painter_geometry.h"

namespace pawline {

using namespace painter_geometry;

// ---- shapes ----

int Painter::segmentsFor(float pixelRadius, float sweep) const {
    const float r = std::max(pixelRadius, 0.5f);
    // A chord spanning the angle step strays r * (1 - cos(step / 2)) from its arc; this solves for
    // the step at which that equals the tolerance. A full circle of radius 3 pixels gets 7
    // segments, one of radius 100 gets 41.
    const float step = 2.0f * std::acos(std::max(1.0f - curveTolerance / r, -1.0f));
    const int n = static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3f)));
    // Three is the fewest that still enclose an area over a full turn; 256 caps the cost of huge
    // radii.
    return std::clamp(n, 3, 256);
}

void Painter::arcPoints(std::vector<Vec2>& out, Vec2 centre, Vec2 radii, float from, float to, int segments,
                        float rotation) const {
    // Appends segments + 1 points, both ends included, without clearing out, so calls can be
    // chained into one outline. segments must be above zero because it divides the sweep.
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 local{std::cos(a) * radii.x, std::sin(a) * radii.y};
        out.push_back(centre + (rotation != 0.0f ? pawline::rotate(local, rotation) : local));
    }
}

void Painter::fillCircle(Vec2 centre, float radius, const Paint& paint) {
    fillEllipse(centre, {radius, radius}, paint);
}

void Painter::fillEllipse(Vec2 centre, Vec2 radii, const Paint& paint, float rotation) {
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    const int n = segmentsFor(std::max(radii.x, radii.y) * pixelScale(), 2.0f * pi);
    scratch_.clear();
    // Stops one step short of the full turn so the first point is not repeated: with n = 7, six
    // steps of a seventh of a turn give seven points.
    arcPoints(scratch_, centre, radii, 0.0f, 2.0f * pi * (1.0f - 1.0f / static_cast<float>(n)), n - 1,
              rotation);
    fillLocalConvex(scratch_, paint);
}

void Painter::fillRect(Vec2 centre, Vec2 halfSize, const Paint& paint) {
    const Vec2 pts[4] = {centre + Vec2{-halfSize.x, -halfSize.y}, centre + Vec2{halfSize.x, -halfSize.y},
                         centre + Vec2{halfSize.x, halfSize.y}, centre + Vec2{-halfSize.x, halfSize.y}};
    fillLocalConvex(pts, paint);
}

void Painter::fillRoundedRect(Vec2 centre, Vec2 halfSize, float radius, const Paint& paint) {
    // A half size of 40 by 10 with radius 15 is held to 10, so the short sides become half
    // circles. Half sizes must not be negative, since std::clamp needs an upper bound no lower
    // than 0.
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    // A corner of less than half a pixel would not show, so the four-point rectangle is enough.
    if (radius * pixelScale() < 0.5f) {
        fillRect(centre, halfSize, paint);
        return;
    }
    const int n = std::max(2, segmentsFor(radius * pixelScale(), pi * 0.5f));
    const Vec2 inner{halfSize.x - radius, halfSize.y - radius};
    scratch_.clear();
    // Four quarter turns in counter-clockwise order; the straight sides are the steps from the end
    // of one arc to the start of the next.
    arcPoints(scratch_, centre + Vec2{inner.x, inner.y}, {radius, radius}, 0.0f, pi * 0.5f, n);
    arcPoints(scratch_, centre + Vec2{-inner.x, inner.y}, {radius, radius}, pi * 0.5f, pi, n);
    arcPoints(scratch_, centre + Vec2{-inner.x, -inner.y}, {radius, radius}, pi, pi * 1.5f, n);
    arcPoints(scratch_, centre + Vec2{inner.x, -inner.y}, {radius, radius}, pi * 1.5f, pi * 2.0f, n);
    fillLocalConvex(scratch_, paint);
}

void Painter::fillPie(Vec2 centre, float radius, float from, float to, const Paint& paint) {
    // A full sweep has no straight sides. As a fan it would still get a faded edge along the
    // radius where its ends meet.
    if (std::fabs(to - from) >= 2.0f * pi - 1e-4f) {
        fillCircle(centre, radius, paint);
        return;
    }
    scratch_.clear();
    arcPoints(scratch_, centre, {radius, radius}, from, to, segmentsFor(radius * pixelScale(), to - from));
    fillFan(centre, scratch_, paint, false);
}

void Painter::fillStarShaped(Vec2 centre, std::span<const Vec2> rim, const Paint& paint) {
    fillFan(centre, rim, paint, true);
}

void Painter::fillFan(Vec2 centre, std::span<const Vec2> rim, const Paint& paint, bool wrap) {
    if (rim.size() < 2) return;
    // The paint is sampled at local positions, before the transform, so a gradient moves and turns
    // with the shape. The centre has its own sample, which the triangles blend towards the rim.
    const Vertex c{state_.transform.apply(centre), tinted(paint.at(centre)), {}};
    std::vector<Vec2> px;
    std::vector<Color> colors;
    for (Vec2 p : rim) {
        px.push_back(state_.transform.apply(p));
        colors.push_back(tinted(paint.at(p)));
    }
    const size_t n = px.size();
    // Seven rim points give seven triangles when wrapped, but six for a pie, whose last point does
    // not join the first.
    for (size_t i = 0; i < (wrap ? n : n - 1); ++i) {
        const size_t j = (i + 1) % n;
        emitTriangle(c, {px[i], colors[i], {}}, {px[j], colors[j], {}});
    }
    if (!antialias_) return;
    if (!wrap) {
        // An open rim (a pie's arc) closes through the centre.
        px.insert(px.begin(), c.position);
        colors.insert(colors.begin(), c.color);
    }
    emitFringe(px, colors, true);
}

void Painter::fillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint) {
    const Vec2 d = b - a;
    // Coinciding ends give no direction to take the angle from.
    if (d.lengthSquared() < 1e-12f) {
        fillCircle(a, radius, paint);
        return;
    }
    const float angle = std::atan2(d.y, d.x);
    const int n = segmentsFor(radius * pixelScale(), pi);
    scratch_.clear();
    // Half a turn round b, then half a turn round a. From (0, 0) to (10, 0) with radius 2 the
    // outline runs from (10, -2) over (12, 0) to (10, 2), then from (0, 2) over (-2, 0) to (0,
    // -2).
    arcPoints(scratch_, b, {radius, radius}, angle - pi * 0.5f, angle + pi * 0.5f, n);
    arcPoints(scratch_, a, {radius, radius}, angle + pi * 0.5f, angle + pi * 1.5f, n);
    fillLocalConvex(scratch_, paint);
}

void Painter::fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint) {
    const Vec2 pts[3] = {a, b, c};
    fillLocalConvex(pts, paint);
}

void Painter::fillPolygon(std::span<const Vec2> points, const Paint& paint) {
    std::vector<Vec2> local(points.begin(), points.end());
    // Repeated points must go before the ear clipping: its inside test counts points on the
    // triangle's border, so a second copy of an ear's corner would block that ear.
    dedupe(local, nullptr, true, 1e-6f);
    if (local.size() < 3) return;
    if (isConvex(local)) {
        fillLocalConvex(local, paint);
        return;
    }
    std::vector<Vec2> px;
    std::vector<Color> colors;
    for (Vec2 p : local) {
        px.push_back(state_.transform.apply(p));
        colors.push_back(tinted(paint.at(p)));
    }
    std::vector<int> tris;
    // Works out the winding itself, so a mirroring transform needs no special case. n points give
    // n - 2 triangles.
    triangulate(px, tris);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto ia = static_cast<size_t>(tris[i]), ib = static_cast<size_t>(tris[i + 1]),
                   ic = static_cast<size_t>(tris[i + 2]);
        emitTriangle({px[ia], colors[ia], {}}, {px[ib], colors[ib], {}}, {px[ic], colors[ic], {}});
    }
    // Fades the outline only; fringes on the inner edges between triangles would overlap the fill.
    if (antialias_) emitFringe(px, colors, true);
}

// ---- outlines ----

void Painter::strokePath(std::span<const Vec2> points, bool closed, float width, Color color) {
    std::vector<Vec2> p(points.begin(), points.end());
    // A zero-length step would have no normal for the corners below.
    dedupe(p, nullptr, closed, 1e-6f);
    const size_t n = p.size();
    if (n < 2 || width <= 0.0f) return;
    // normalOf points to the right of travel, which is outwards on a counter-clockwise path. A
    // clockwise closed path is flipped so that outer really is the outside.
    const float orient = closed && signedArea(p) < 0.0f ? -1.0f : 1.0f;
    auto normalOf = [&](Vec2 from, Vec2 to) {
        const Vec2 e = normalized(to - from);
        return Vec2{e.y, -e.x} * orient;
    };
    std::vector<Vec2> inner(n), outer(n);
    const float half = width * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 m;
        if (!closed && i == 0) {
            m = normalOf(p[0], p[1]);
        } else if (!closed && i == n - 1) {
            m = normalOf(p[n - 2], p[n - 1]);
        } else {
            const Vec2 n0 = normalOf(p[(i + n - 1) % n], p[i]), n1 = normalOf(p[i], p[(i + 1) % n]);
            m = normalized(n0 + n1);
            // Where the path turns straight back the two normals cancel and leave no mitre
            // direction, so the incoming normal is used.
            if (m.lengthSquared() < 0.5f) m = n0;
            // Lengthens the mitre so the band keeps its width past the corner: a right angle gives
            // 1 / 0.707, about 1.41. The floor of 0.34 stops it at about 2.9 times, which cuts
            // short the spikes of bends sharper than about 140 degrees.
            m = m * (1.0f / std::max(dot(m, n0), 0.34f));
        }
        inner[i] = state_.transform.apply(p[i] - m * half);
        outer[i] = state_.transform.apply(p[i] + m * half);
    }
    Color c = tinted(color);
    const float pixelWidth = width * pixelScale();
    // A band thinner than a pixel fades in proportion: 0.4 pixels wide keeps 0.4 of its alpha.
    if (pixelWidth < 1.0f) c.a *= std::max(pixelWidth, 0.0f);
    const size_t quads = closed ? n : n - 1;
    for (size_t i = 0; i < quads; ++i) {
        const size_t j = (i + 1) % n;
        emitTriangle({inner[i], c, {}}, {inner[j], c, {}}, {outer[j], c, {}});
        emitTriangle({inner[i], c, {}}, {outer[j], c, {}}, {outer[i], c, {}});
    }
    if (!antialias_) return;
    std::vector<Vec2> outerFringe(n), innerFringe(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 across = normalized(outer[i] - inner[i]);
        // How much longer the band's cross-section is here than its plain width. A right-angled
        // corner gives about 1.41, so its fringe grows as much and stays one pixel wide measured
        // square to the edges.
        const float stretch = std::min((outer[i] - inner[i]).length() / std::max(pixelWidth, 1e-3f), 3.0f);
        outerFringe[i] = outer[i] + across * (fringeWidth * std::max(stretch, 1.0f));
        innerFringe[i] = inner[i] - across * (fringeWidth * std::max(stretch, 1.0f));
    }
    std::vector<Color> colors(n, c);
    if (closed) {
        emitQuadStrip(outer, outerFringe, colors, true);
        emitQuadStrip(inner, innerFringe, colors, true);
    } else {
        emitQuadStrip(outer, outerFringe, colors, false);
        emitQuadStrip(inner, innerFringe, colors, false);
    }
}

void Painter::strokeCircle(Vec2 centre, float radius, float width, Color color) {
    strokeEllipse(centre, {radius, radius}, width, color);
}

void Painter::strokeEllipse(Vec2 centre, Vec2 radii, float width, Color color, float rotation) {
    // Sized for the outer edge of the band, the longer curve, so that it too stays within the
    // tolerance.
    const int n = segmentsFor((std::max(radii.x, radii.y) + width * 0.5f) * pixelScale(), 2.0f * pi);
    std::vector<Vec2> pts;
    arcPoints(pts, centre, radii, 0.0f, 2.0f * pi * (1.0f - 1.0f / static_cast<float>(n)), n - 1, rotation);
    strokePath(pts, true, width, color);
}

// Needs no separate case for square corners: at radius 0 each arc collapses to one repeated point,
// strokePath drops the repeats, and four mitred corners remain.
void Painter::strokeRoundedRect(Vec2 centre, Vec2 halfSize, float radius, float width, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const int n = std::max(2, segmentsFor(radius * pixelScale(), pi * 0.5f));
    const Vec2 inner{halfSize.x - radius, halfSize.y - radius};
    std::vector<Vec2> pts;
    arcPoints(pts, centre + Vec2{inner.x, inner.y}, {radius, radius}, 0.0f, pi * 0.5f, n);
    arcPoints(pts, centre + Vec2{-inner.x, inner.y}, {radius, radius}, pi * 0.5f, pi, n);
    arcPoints(pts, centre + Vec2{-inner.x, -inner.y}, {radius, radius}, pi, pi * 1.5f, n);
    arcPoints(pts, centre + Vec2{inner.x, -inner.y}, {radius, radius}, pi * 1.5f, pi * 2.0f, n);
    strokePath(pts, true, width, color);
}

void Painter::strokeArc(Vec2 centre, float radius, float from, float to, float width, Color color) {
    std::vector<Vec2> pts;
    arcPoints(pts, centre, {radius, radius}, from, to, segmentsFor(radius * pixelScale(), to - from));
    // Leaves roundCaps at its default of true, which is what rounds the ends.
    LineStyle style;
    style.startWidth = style.endWidth = width;
    style.startColor = style.endColor = color;
    polyline(pts, style);
}

void Painter::line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 pts[2] = {a, b};
    LineStyle style;
    style.startWidth = style.endWidth = width;
    style.startColor = style.endColor = color;
    // When a equals b the strip has no area, and the two round caps leave a dot.
    polyline(pts, style);
}

}  // namespace pawline
