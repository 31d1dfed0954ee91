/*
 * Turns a list of points into a thick line whose width and colour vary along its length. Points
 * are mapped to target pixels, thinned where the line is nearly straight, and cut into dashes if
 * asked; each resulting piece is then built as a strip of cross-sections, with discs at sharp
 * corners and round ends. From the mapping on, widths and lengths are all in pixels, so the strip
 * and disc code must not apply the transform again.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/painter_geometry.h"

namespace pawline {

using namespace painter_geometry;

// ---- polylines ----

void Painter::discPixels(Vec2 centre, float radius, Color color) {
    const int n = segmentsFor(radius, 2.0f * pi);
    std::vector<Vec2> pts;
    std::vector<Color> colors(static_cast<size_t>(n), color);
    // Stops before the full turn, which would repeat the first point.
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    fillConvexPixels(pts, colors, true);
}

void Painter::polyline(std::span<const Vec2> points, const LineStyle& style) {
    if (points.empty()) return;
    // Widths and colours follow the fraction of the length travelled, as a trail's gradient does.
    std::vector<float> along(points.size(), 0.0f);
    // Measured in local units over the given points only. The closing segment of a closed line is
    // not counted: it blends from the end width and colour back to the start ones.
    for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + distance(points[i - 1], points[i]);
    const float total = along.back();
    const float toPixels = pixelScale();
    std::vector<Vec2> px;
    std::vector<float> half;
    std::vector<Color> colors;
    std::vector<float> lengthAt;
    std::vector<Vec2> all(points.size());
    for (size_t i = 0; i < points.size(); ++i) all[i] = state_.transform.apply(points[i]);
    // A point the line would pass within a fraction of a pixel of anyway is left out (long, finely
    // sampled strokes): fewer joins, the same picture. Dashes keep every point for their lengths.
    const bool simplify = style.dashLength <= 0.0f && !style.closed;
    size_t kept = 0;
    auto straightEnough = [&](size_t next) {
        // Checks the chord from the last kept point to the next one against every point between
        // them: each must lie within 0.15 pixels of it and project inside it. The projection
        // catches a line that doubles back: with points at 0, 10 and 5 on one axis the distance is
        // 0, but 10 * 5 exceeds 5 * 5, so the tip at 10 stays.
        const Vec2 a = all[kept], chord = all[next] - a;
        const float len = chord.length();
        if (len < 1e-6f) return true;
        for (size_t j = kept + 1; j < next; ++j) {
            if (std::fabs(cross(chord, all[j] - a)) / len > curveTolerance * 0.5f) return false;
            const float projected = dot(all[j] - a, chord);
            if (projected < 0.0f || projected > len * len) return false;
        }
        return true;
    };
    // Each test rescans the points since the last kept one, so this bounds the work on long
    // straight strokes: after keeping point 0, point 24 can no longer be dropped as straight.
    constexpr size_t longestRun = 24;
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        const Vec2 p = all[i];
        // Drops points within 0.05 pixels of the last kept one, since so short a step gives no
        // reliable direction. The final point is exempt, so the line still reaches its end.
        if (!px.empty() && (p - px.back()).lengthSquared() < 0.0025f && i + 1 < points.size()) continue;
        if (simplify && !px.empty() && i + 1 < points.size() && i - kept < longestRun &&
            straightEnough(i + 1))
            continue;
        kept = i;
        px.push_back(p);
        half.push_back(std::max(lerp(style.startWidth, style.endWidth, t), 0.0f) * toPixels * 0.5f);
        colors.push_back(tinted(lerp(style.startColor, style.endColor, t)));
        lengthAt.push_back(along[i] * toPixels);
    }
    if (style.dashLength <= 0.0f) {
        polylineSolid(px, half, colors, style.closed, style.roundCaps);
        return;
    }
    // Dashes: pieces of dashLength, gaps as long, cut along the pixel length.
    const float dash = style.dashLength * toPixels;
    std::vector<Vec2> piece;
    std::vector<float> pieceHalf;
    std::vector<Color> pieceColors;
    auto flushPiece = [&] {
        if (!piece.empty()) polylineSolid(piece, pieceHalf, pieceColors, false, style.roundCaps);
        piece.clear();
        pieceHalf.clear();
        pieceColors.clear();
    };
    for (size_t i = 0; i + 1 < px.size(); ++i) {
        const float l0 = lengthAt[i], l1 = lengthAt[i + 1];
        float l = l0;
        while (l < l1) {
            const float phase = std::fmod(l, 2.0f * dash);
            const bool on = phase < dash;
            const float next = std::min(l1, l + (on ? dash - phase : 2.0f * dash - phase));
            if (on) {
                const float ta = (l - l0) / std::max(l1 - l0, 1e-6f),
                            tb = (next - l0) / std::max(l1 - l0, 1e-6f);
                // A dash carried over from the previous segment already ends at px[i], so only its
                // new end is added and the dash bends round the corner as one piece.
                if (piece.empty()) {
                    piece.push_back(lerp(px[i], px[i + 1], ta));
                    pieceHalf.push_back(lerp(half[i], half[i + 1], ta));
                    pieceColors.push_back(lerp(colors[i], colors[i + 1], ta));
                }
                piece.push_back(lerp(px[i], px[i + 1], tb));
                pieceHalf.push_back(lerp(half[i], half[i + 1], tb));
                pieceColors.push_back(lerp(colors[i], colors[i + 1], tb));
                // The dash is finished if it ended before the segment did, or if both end at the
                // same place within rounding.
                if (next < l1 || std::fmod(next, 2.0f * dash) >= dash - 1e-3f) flushPiece();
            }
            // Steps just past the boundary; exactly on it, rounding could put the phase back in
            // the part just finished.
            l = next + 1e-4f;
        }
    }
    flushPiece();
}

void Painter::polylineSolid(std::span<const Vec2> px, std::span<const float> halfWidths,
                            std::span<const Color> colors, bool closed, bool roundCaps) {
    const size_t n = px.size();
    if (n == 0) return;
    auto visible = [](Color c, float h) {
        // Lines thinner than a pixel keep a pixel's width and fade instead, so they neither vanish nor alias.
        if (h < 0.5f) c.a *= std::max(h * 2.0f, 0.0f);
        return c;
    };
    if (n == 1) {
        if (roundCaps) discPixels(px[0], std::max(halfWidths[0], 0.5f), visible(colors[0], halfWidths[0]));
        return;
    }
    const size_t segments = closed ? n : n - 1;
    auto normalOf = [&](size_t seg) {
        const Vec2 d = normalized(px[(seg + 1) % n] - px[seg]);
        return Vec2{-d.y, d.x};
    };
    // The line is one strip with mitred joins where it bends gently; at a sharp bend the strip is cut and a
    // disc rounds the corner. Each strip vertex: left and right edge, and their fringes.
    using Edge = PolylineEdge;
    // A member reused between calls to save allocations, hence the clear before the loop.
    std::vector<Edge>& strip = stripEdges_;
    auto edgeAt = [&](size_t i, Vec2 normal, float miter) {
        const float h = std::max(halfWidths[i], 0.5f);
        const Vec2 off = normal * (h * miter);
        const Vec2 fringe = normal * (fringeWidth * miter);
        return Edge{px[i] + off, px[i] - off, px[i] + off + fringe, px[i] - off - fringe,
                    visible(colors[i], halfWidths[i])};
    };
    auto flushStrip = [&] {
        for (size_t k = 0; k + 1 < strip.size(); ++k) {
            const Edge& e0 = strip[k];
            const Edge& e1 = strip[k + 1];
            emitTriangle({e0.left, e0.color, {}}, {e1.left, e1.color, {}}, {e1.right, e1.color, {}});
            emitTriangle({e0.left, e0.color, {}}, {e1.right, e1.color, {}}, {e0.right, e0.color, {}});
            if (!antialias_) continue;
            const Color t0 = withAlpha(e0.color, 0.0f), t1 = withAlpha(e1.color, 0.0f);
            emitTriangle({e0.left, e0.color, {}}, {e0.leftFringe, t0, {}}, {e1.leftFringe, t1, {}});
            emitTriangle({e0.left, e0.color, {}}, {e1.leftFringe, t1, {}}, {e1.left, e1.color, {}});
            emitTriangle({e0.right, e0.color, {}}, {e1.right, e1.color, {}}, {e1.rightFringe, t1, {}});
            emitTriangle({e0.right, e0.color, {}}, {e1.rightFringe, t1, {}}, {e0.rightFringe, t0, {}});
        }
        strip.clear();
    };
    constexpr float sharpTurn = 0.7f;  // radians; gentler bends are mitred
    strip.clear();
    for (size_t seg = 0; seg < segments; ++seg) {
        const size_t i = seg, j = (seg + 1) % n;
        const Vec2 nrm = normalOf(seg);
        // After a cut the next segment starts with an edge square to itself, not to the one
        // before.
        if (strip.empty()) strip.push_back(edgeAt(i, nrm, 1.0f));
        const bool last = seg + 1 == segments;
        if (last && !closed) {
            strip.push_back(edgeAt(j, nrm, 1.0f));
            break;
        }
        const Vec2 next = normalOf((seg + 1) % segments);
        const float turn = std::acos(std::clamp(dot(nrm, next), -1.0f, 1.0f));
        // The first edge of a closed line was placed square to its first segment, so the last
        // segment cannot be mitred into it; the seam is cut and rounded like a sharp corner.
        if (turn < sharpTurn && !(last && closed)) {
            const Vec2 m = normalized(nrm + next);
            // The dot product is the cosine of half the bend. A bend of 0.6 radians gives 1 /
            // 0.955, so the joint is about 1.05 times as long and the line keeps its width on both
            // sides.
            strip.push_back(edgeAt(j, m, 1.0f / std::max(dot(m, nrm), 0.5f)));
        } else {
            strip.push_back(edgeAt(j, nrm, 1.0f));
            flushStrip();
            const float h = std::max(halfWidths[j], 0.5f);
            // turn * h is roughly the width of the wedge left open on the outside of the corner;
            // below about a third of a pixel no disc is spent on it.
            if (turn * h > 0.35f) discPixels(px[j], h, visible(colors[j], halfWidths[j]));
        }
    }
    flushStrip();
    if (!closed && roundCaps) {
        discPixels(px[0], std::max(halfWidths[0], 0.5f), visible(colors[0], halfWidths[0]));
        discPixels(px[n - 1], std::max(halfWidths[n - 1], 0.5f), visible(colors[n - 1], halfWidths[n - 1]));
    }
}

}  // namespace pawline
