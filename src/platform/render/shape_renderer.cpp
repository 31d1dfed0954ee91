/*
 * Paints a polygon in one of seven surface styles out of fills, bands and strokes. Each frame
 * draw() picks the style from lookTable, sets the object's transform and tint, and derives the
 * edges and bounds that the style's function needs. Styles that ignore time go through the
 * painter's SpriteCache, keyed by stillLook() and sized by pixelBounds(), so an unchanged shape is
 * copied as an image; lava and water are painted anew every frame. Scattered details come from
 * hash(), not from a random generator, so they stay in place from one frame to the next.
 */
#include "platform/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/affine.h"
#include "platform/render/paint.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_cache.h"

namespace pawline {

namespace {

// ---- geometry of the outline ----

float signedArea(const std::vector<Vec2>& p) {
    // Shoelace sum: positive when the points run counterclockwise with y up, negative when
    // clockwise. The default 2 by 1 rectangle gives four terms of 1, so 4 / 2 = 2. edgesOf()
    // relies on the sign, draw() on the size.
    float area = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) area += cross(p[i], p[(i + 1) % p.size()]);
    return area / 2.0f;
}

// Even-odd test: counts the edges crossed by a ray from q towards +x, an odd count meaning inside.
// Comparing with > on both ends counts a shared corner once and skips level edges, which would
// otherwise divide by zero.
bool inside(const std::vector<Vec2>& p, Vec2 q) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

// A segment cut to the parts that lie inside the outline.
void clippedLine(Painter& painter, const std::vector<Vec2>& p, Vec2 a, Vec2 b, float width, Color color) {
    // Positions along a to b, from 0 to 1, where the line may enter or leave the shape. Both ends
    // are in from the start, so a line that crosses nothing is still tested as one piece.
    std::vector<float> cuts{0.0f, 1.0f};
    const Vec2 d = b - a;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 e0 = p[i], e = p[(i + 1) % p.size()] - e0;
        const float denom = cross(d, e);
        // Parallel to this edge: there is no single crossing, and the division below would blow
        // up.
        if (std::fabs(denom) < 1e-9f) continue;
        const float t = cross(e0 - a, e) / denom;
        const float u = cross(e0 - a, d) / denom;
        // t is the place on the line and u the place on the edge; both must fall within their own
        // segment.
        if (t > 0.0f && t < 1.0f && u >= 0.0f && u <= 1.0f) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float t0 = cuts[i], t1 = cuts[i + 1];
        // A line through a corner meets both edges there and records nearly the same t twice; the
        // sliver between is dropped.
        if (t1 - t0 < 1e-4f) continue;
        // No crossing lies between two neighbouring cuts, so the midpoint answers for the whole
        // piece. This is what makes concave outlines work. Only the centre line is cut: half the
        // width can still reach past the outline.
        if (!inside(p, a + d * ((t0 + t1) / 2))) continue;
        painter.line(a + d * t0, a + d * t1, width, color);
    }
}

struct Edge {
    Vec2 a, b;
    Vec2 outward;  ///< unit normal pointing out of the shape
};

std::vector<Edge> edgesOf(const std::vector<Vec2>& p) {
    std::vector<Edge> edges;
    // The winding decides which side is out, so outlines may be given in either direction.
    const bool ccw = signedArea(p) > 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        const Vec2 d = b - a;
        const float len = d.length();
        // Repeated points give an edge without direction, and dividing by its length would spoil
        // the normal. The result can therefore hold fewer edges than there are points.
        if (len < 1e-5f) continue;
        // The direction turned a quarter: for the default rectangle's bottom edge d = (2, 0) and
        // len = 2, which gives (0, -1), pointing down.
        const Vec2 n = ccw ? Vec2{d.y / len, -d.x / len} : Vec2{-d.y / len, d.x / len};
        edges.push_back({a, b, n});
    }
    return edges;
}

// Edges facing up (the surface one stands on) or down (the underside that takes the shade).
bool facesUp(const Edge& e) {
    // A unit normal with y above 0.5 leans less than 60 degrees from straight up, so slopes count
    // as a surface but steep sides do not.
    return e.outward.y > 0.5f;
}
bool facesDown(const Edge& e) {
    return e.outward.y < -0.5f;
}

// A band along an edge, on its inner side.
void innerBand(Painter& painter, const Edge& e, float width, Color color) {
    // Pulled in at both ends so the round caps stay inside the corners.
    const Vec2 in = e.outward * (-width / 2);
    const Vec2 along = e.b - e.a;
    const float length = along.length();
    // With width / 2 taken off each end nothing would be left, or the ends would swap over.
    if (length <= width) return;
    // Half the width in length: a 0.16 band on an edge 2 long loses 0.08 at each end, and the
    // round caps fill that back in.
    const Vec2 trim = along * (width / 2 / length);
    painter.line(e.a + in + trim, e.b + in - trim, width, color);
}

// A repeatable scatter value from 0 to 1: the same i gives the same result, so callers use
// different multiples and offsets of their index to get values that look unrelated.
float hash(int i) {
    const float s = std::sin(static_cast<float>(i) * 12.9898f + 4.1414f) * 43758.5453f;
    return s - std::floor(s);
}

struct Bounds {
    Vec2 min, max;
};
// Needs at least one point; draw() turns away outlines with fewer than three.
Bounds boundsOf(const std::vector<Vec2>& p) {
    Bounds b{p[0], p[0]};
    for (Vec2 q : p) {
        b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
        b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
    return b;
}

Paint vertical(const Bounds& b, Color top, Color bottom) {
    return Paint::linear({0.0f, b.max.y}, top, {0.0f, b.min.y}, bottom);
}

// ---- the looks ----

struct Look {
    const char* name;
    // Called with the outline, its edges and bounds in the object's own space, under a transform
    // that is already set. The outline has at least three points and some area.
    void (*draw)(Painter&, const std::vector<Vec2>&, const std::vector<Edge>&, const Bounds&, float time);
    // A style that reads time must set this: stillLook() does not include time, so its cached
    // image would stay frozen.
    bool moves = false;  ///< changes with time (bubbles, waves): drawn every frame
};

constexpr float outline = 0.07f;

// The closing step shared by the styles other than glass: shade along the underside first, then
// the outline over it, so the ink stays unbroken.
void finish(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, Color fill,
            Color ink, float shadeWidth = 0.16f) {
    for (const Edge& e : edges)
        if (facesDown(e)) innerBand(painter, e, shadeWidth, withAlpha(shade(fill, 0.72f), 0.8f));
    painter.strokePath(p, true, outline, ink);
}

void drawGround(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, const Bounds& b,
                float) {
    const Color earth = rgb(176, 118, 72), deep = rgb(132, 84, 52);
    painter.fillPolygon(p, vertical(b, earth, deep));
    // Pebbles scattered through the earth.
    const int pebbles =
        std::clamp(static_cast<int>((b.max.x - b.min.x) * (b.max.y - b.min.y) * 1.2f), 0, 200);
    // About 1.2 tries per square unit of the bounds, at most 200; the 2 by 1 default gives 2.4,
    // cut to 2. Tries that land outside are skipped, not moved, so narrow or concave shapes get
    // fewer pebbles.
    for (int i = 0; i < pebbles; ++i) {
        const Vec2 q{b.min.x + hash(i * 2) * (b.max.x - b.min.x),
                     b.min.y + hash(i * 2 + 1) * (b.max.y - b.min.y)};
        const float r = 0.06f + 0.06f * hash(i * 7 + 3);
        // The centre and two opposite diagonal points stand in for the whole pebble, a cheap test
        // rather than an exact one.
        if (!inside(p, q) || !inside(p, q + Vec2{r, r}) || !inside(p, q - Vec2{r, r})) continue;
        painter.fillEllipse(q, {r * 1.4f, r}, withAlpha(rgb(110, 70, 44), 0.55f));
        painter.fillEllipse(q + Vec2{-r * 0.3f, r * 0.3f}, {r * 0.6f, r * 0.35f},
                            withAlpha(rgb(214, 170, 128), 0.5f));
    }
    // Comes before the grass, which has to cover the outline along the top.
    finish(painter, p, edges, deep, rgb(84, 50, 30));
    // A grassy top: a thick green band, a lighter lip and tufts.
    const Color grass = rgb(112, 196, 76), lip = rgb(168, 230, 108), dark = rgb(58, 128, 48);
    for (const Edge& e : edges) {
        if (!facesUp(e)) continue;
        const Vec2 in = e.outward * -0.14f;
        // Widest first, each layer leaving part of the last one visible. The dark band reaches
        // from 0.04 outside the edge to 0.32 inside, the green from about 0.05 outside to 0.25
        // inside, so dark remains only as a strip of about 0.07 along the lower rim.
        painter.line(e.a + in, e.b + in, 0.36f, dark);
        painter.line(e.a + in * 0.7f, e.b + in * 0.7f, 0.3f, grass);
        painter.line(e.a + e.outward * 0.02f, e.b + e.outward * 0.02f, 0.09f, lip);
        const Vec2 along = e.b - e.a;
        const int tufts = static_cast<int>(along.length() / 0.45f);
        // Starts at 1 and stops before the end to keep tufts off the corners: an edge 2 long gives
        // 4 divisions and tufts at 0.5, 1 and 1.5. Edges shorter than 0.9 get none.
        for (int i = 1; i < tufts; ++i) {
            const Vec2 base = e.a + along * (static_cast<float>(i) / static_cast<float>(tufts));
            const Vec2 side = along / along.length() * 0.08f;
            const float tall = 0.12f + 0.08f * hash(i * 5);
            // The tip stands 0.12 to 0.2 beyond the edge, leaning slightly along it. Taller tufts
            // would need a larger reach in pixelBounds(), or the cached image would cut them off.
            painter.fillTriangle(base - side, base + side, base + e.outward * tall + side * 0.5f, grass);
        }
    }
}

void drawPlatform(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges,
                  const Bounds& b, float) {
    const Color wood = rgb(214, 150, 86), darkWood = rgb(168, 106, 58), ink = rgb(96, 58, 30);
    painter.fillPolygon(p, vertical(b, wood, darkWood));
    // Planks: seams across, grain in between, a nail at each plank's ends.
    const float plank = 0.34f;
    int row = 0;
    // Seams run down from the top, stopping short of the bottom edge so that none lies on the
    // outline: a shape 1 high, from 0.5 to -0.5, gets them at 0.16 and -0.18.
    for (float y = b.max.y - plank; y > b.min.y + 0.05f; y -= plank, ++row) {
        // Runs a unit past the bounds on both sides and leaves it to clippedLine() to find the
        // real ends, also on slanted sides.
        clippedLine(painter, p, {b.min.x - 1, y}, {b.max.x + 1, y}, 0.05f, withAlpha(ink, 0.55f));
        const float gy = y + plank * 0.5f;
        clippedLine(painter, p, {b.min.x + 0.3f + hash(row) * 0.5f, gy},
                    {b.max.x - 0.4f - hash(row + 9) * 0.6f, gy}, 0.025f, withAlpha(darkWood, 0.7f));
    }
    for (const Edge& e : edges)
        if (facesUp(e)) innerBand(painter, e, 0.08f, lighten(wood, 0.35f));
    finish(painter, p, edges, darkWood, ink);
}

void drawWall(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, const Bounds& b,
              float) {
    const Color stone = rgb(164, 168, 190), darkStone = rgb(124, 128, 152), ink = rgb(70, 72, 96);
    painter.fillPolygon(p, vertical(b, stone, darkStone));
    const float course = 0.45f, brick = 0.9f;
    int row = 0;
    for (float y = b.max.y; y > b.min.y; y -= course, ++row) {
        if (y < b.max.y)
            clippedLine(painter, p, {b.min.x - 1, y}, {b.max.x + 1, y}, 0.05f, withAlpha(ink, 0.45f));
        // Odd rows move half a brick over for the usual bond. On the default rectangle the first
        // row has joints at x = -1, -0.1 and 0.8, the second at -0.55 and 0.35.
        const float shift = (row % 2) * brick / 2;
        for (float x = b.min.x + shift; x < b.max.x; x += brick) {
            clippedLine(painter, p, {x, y}, {x, y - course}, 0.05f, withAlpha(ink, 0.45f));
            // A soft light on each brick's top.
            clippedLine(painter, p, {x + 0.08f, y - 0.07f}, {x + brick - 0.08f, y - 0.07f}, 0.04f,
                        withAlpha(lighten(stone, 0.5f), 0.6f));
        }
    }
    finish(painter, p, edges, darkStone, ink);
}

void drawLava(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, const Bounds& b,
              float time) {
    const Color hot = rgb(255, 150, 40), deep = rgb(214, 52, 28), glow = rgb(255, 226, 96);
    painter.fillPolygon(p, vertical(b, hot, deep));
    // Bubbles rise through the pool and pop near the top.
    const float w = b.max.x - b.min.x, h = b.max.y - b.min.y;
    const int bubbles = std::clamp(static_cast<int>(w * h * 1.5f), 3, 120);
    for (int i = 0; i < bubbles; ++i) {
        const float speed = 0.3f + 0.4f * hash(i * 3);
        // Dividing by the height makes speed mean units per second in pools of any depth: at 0.5,
        // a pool 1 deep is crossed in 2 seconds. The fmod sends the bubble back to the bottom, and
        // the max keeps a very flat pool from dividing by almost nothing.
        const float phase = std::fmod(hash(i * 3 + 1) + time * speed / std::max(h, 0.1f), 1.0f);
        const Vec2 q{b.min.x + hash(i * 3 + 2) * w + 0.05f * std::sin(time * 2 + i), b.min.y + phase * h};
        const float r = (0.05f + 0.07f * hash(i * 11)) * (0.6f + 0.4f * phase);
        // Testing the bubble's top as well makes it vanish just before it would poke through the
        // surface.
        if (!inside(p, q) || !inside(p, q + Vec2{0, r})) continue;
        painter.fillCircle(q, r, withAlpha(glow, 0.75f));
        painter.fillCircle(q + Vec2{-r * 0.3f, r * 0.3f}, r * 0.35f, withAlpha(Color{}, 0.6f));
    }
    // A glowing, rippling surface.
    for (const Edge& e : edges) {
        if (!facesUp(e)) continue;
        const Vec2 along = e.b - e.a;
        const int steps = std::max(2, static_cast<int>(along.length() / 0.15f));
        std::vector<Vec2> ripple;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const Vec2 q = e.a + along * t;
            // Keeps the line between 0.04 and 0.12 inside the edge. The wave follows x rather than
            // the distance along the edge, so edges that share a corner are in step there.
            ripple.push_back(q + e.outward * (-0.08f + 0.04f * std::sin(q.x * 5.0f + time * 3.0f)));
        }
        // A wide faint line below the narrow bright one gives the glow; the order matters.
        LineStyle glowStyle{0.45f, 0.45f, withAlpha(glow, 0.25f), withAlpha(glow, 0.25f)};
        painter.polyline(ripple, glowStyle);
        LineStyle surface{0.12f, 0.12f, glow, glow};
        painter.polyline(ripple, surface);
    }
    finish(painter, p, edges, deep, rgb(128, 28, 20));
}

void drawWater(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, const Bounds& b,
               float time) {
    const Color top = rgb(96, 186, 246, 0.8f), bottom = rgb(34, 104, 204, 0.88f), foam = rgb(232, 248, 255);
    painter.fillPolygon(p, vertical(b, top, bottom));
    // Light streaks drifting under the surface.
    int row = 0;
    for (float y = b.max.y - 0.45f; y > b.min.y + 0.1f; y -= 0.55f, ++row) {
        // Drifts right at 0.3 units per second and starts again at the left after one width. A
        // streak near the right side is cut by clippedLine() instead of sticking out.
        const float x =
            b.min.x + std::fmod(hash(row) * 3.0f + time * 0.3f, std::max(b.max.x - b.min.x, 0.5f));
        clippedLine(painter, p, {x, y}, {x + 0.6f, y}, 0.05f, withAlpha(foam, 0.35f));
    }
    for (const Edge& e : edges) {
        if (!facesUp(e)) continue;
        const Vec2 along = e.b - e.a;
        const int steps = std::max(2, static_cast<int>(along.length() / 0.1f));
        std::vector<Vec2> wave;
        for (int i = 0; i <= steps; ++i) {
            const Vec2 q = e.a + along * (static_cast<float>(i) / static_cast<float>(steps));
            // With time subtracted the crests travel towards +x, at 2.5 / 4 = 0.625 units per
            // second; the line stays 0.01 to 0.11 inside the edge.
            wave.push_back(q + e.outward * (-0.06f + 0.05f * std::sin(q.x * 4.0f - time * 2.5f)));
        }
        LineStyle crest{0.1f, 0.1f, foam, foam};
        painter.polyline(wave, crest);
    }
    finish(painter, p, edges, bottom, rgb(24, 70, 150));
}

void drawGlass(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, const Bounds& b,
               float) {
    const Color pane = rgb(196, 236, 255, 0.38f), rim = rgb(236, 250, 255, 0.95f);
    painter.fillPolygon(p, vertical(b, pane, withAlpha(rgb(150, 210, 240), 0.3f)));
    // Two diagonal shine streaks towards the top-left.
    const float w = b.max.x - b.min.x, h = b.max.y - b.min.y;
    // The shorter side sets the streaks' length and spacing, so they keep their 45 degrees and fit
    // long, thin panes too.
    const float s = std::min(w, h);
    const Vec2 corner{b.min.x + w * 0.2f, b.max.y - h * 0.15f};
    for (int i = 0; i < 2; ++i) {
        const Vec2 o = corner + Vec2{s * 0.22f * static_cast<float>(i), 0.0f};
        clippedLine(painter, p, o + Vec2{-s * 0.5f, -s * 0.5f}, o + Vec2{s * 0.25f, s * 0.25f},
                    i == 0 ? 0.1f : 0.05f, withAlpha(Color{}, 0.65f));
    }
    // The thin rim is drawn over this wider one, leaving 0.03 of blue on either side. Glass
    // strokes its own outline rather than calling finish(), so it takes edges only to match
    // Look::draw.
    painter.strokePath(p, true, 0.1f, withAlpha(rgb(120, 180, 214), 0.7f));
    painter.strokePath(p, true, 0.04f, rim);
    (void)edges;
}

void drawIce(Painter& painter, const std::vector<Vec2>& p, const std::vector<Edge>& edges, const Bounds& b,
             float) {
    const Color ice = rgb(214, 242, 255, 0.96f), deep = rgb(150, 206, 240, 0.96f), ink = rgb(78, 146, 200);
    painter.fillPolygon(p, vertical(b, ice, deep));
    // Cracks: short zigzags.
    const float w = b.max.x - b.min.x, h = b.max.y - b.min.y;
    const int cracks = std::clamp(static_cast<int>(w * h * 0.4f), 1, 30);
    for (int i = 0; i < cracks; ++i) {
        // The start may fall anywhere in the bounds, even outside the shape; clippedLine() keeps
        // just the parts of the crack that are inside.
        Vec2 q{b.min.x + hash(i * 5 + 1) * w, b.min.y + hash(i * 5 + 2) * h};
        for (int k = 0; k < 3; ++k) {
            // Each piece goes 0.18 to 0.28 to the right, and the odd middle one goes up between
            // two that go down.
            const Vec2 next = q + Vec2{0.18f + 0.1f * hash(i * 13 + k), (k % 2 ? 0.12f : -0.1f)};
            clippedLine(painter, p, q, next, 0.03f, withAlpha(Color{}, 0.8f));
            q = next;
        }
    }
    for (const Edge& e : edges)
        if (facesUp(e)) innerBand(painter, e, 0.1f, withAlpha(Color{}, 0.85f));
    finish(painter, p, edges, deep, ink, 0.12f);
}

// The order matters: draw() falls back to entry 1, and looks() lists the names in this sequence.
const Look lookTable[] = {
    {"ground", drawGround},     {"platform", drawPlatform}, {"wall", drawWall}, {"lava", drawLava, true},
    {"water", drawWater, true}, {"glass", drawGlass},       {"ice", drawIce},
};

// Exact, case-sensitive match. The pointer refers to the static table and stays valid; null means
// there is no such name.
const Look* findLook(const std::string& name) {
    for (const Look& l : lookTable)
        if (name == l.name) return &l;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ShapeRenderer::looks() {
    // Built from the table on the first call and kept, so the returned reference stays valid and a
    // new table entry appears in it by itself.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Look& l : lookTable) out.emplace_back(l.name);
        return out;
    }();
    return names;
}

void ShapeRenderer::fields(FieldVisitor& v) {
    v("look", look);
    v("points", points);
    v("color", color);
    v("sortingOrder", sortingOrder);
}

void ShapeRenderer::awake() {
    // Only reports: the name is left as it is and draw() uses a substitute. A name changed after
    // this point is not checked here again.
    if (!findLook(look)) {
        std::string known;
        for (auto& name : looks()) known += (known.empty() ? "" : ", ") + name;
        world().log().error("ShapeRenderer on '" + gameObject().path() + "': no look named '" + look +
                            "' (looks: " + known + ")");
    }
}

void ShapeRenderer::draw(Painter& painter, const WorldView& view) {
    // Fewer than three points, or points all on one line, enclose nothing. This also protects the
    // helpers, which read p[0] and take the winding from the area's sign.
    if (points.size() < 3 || std::fabs(signedArea(points)) < 1e-6f) return;
    const Look* l = findLook(look);
    // An unknown name is drawn as "platform", so the shape stays visible.
    if (!l) l = &lookTable[1];
    painter.save();
    // Object space to world first, then to pixels. Transform and tint must both be in place before
    // the cache call below, because stillLook() and pixelBounds() read them back from the painter.
    painter.setTransform(view.worldToPixels * objectMatrix(gameObject()));
    painter.multiplyTint(color);
    const float time = static_cast<float>(world().time().time);
    // Takes the painter as an argument because the cache may run it on a scratch painter of its
    // own. Edges and bounds are worked out inside, so a frame that copies the image skips that
    // work.
    auto paint = [&](Painter& p) { l->draw(p, points, edgesOf(points), boundsOf(points), time); };
    // Scenery that stays put is copied from an image of it once it kept its place for a few frames.
    SpriteCache* cache = painter.spriteCache();
    // drawUnchanged() returns false when it has drawn nothing, for instance for a faded tint or a
    // shape that has just changed or moved; the shape is then painted directly. The order of the
    // tests keeps moving styles out of the cache altogether.
    if (l->moves || !cache ||
        !cache->drawUnchanged(painter, this, stillLook(painter), pixelBounds(painter), paint))
        paint(painter);
    painter.restore();
}

std::vector<float> ShapeRenderer::stillLook(const Painter& painter) const {
    const Affine& m = painter.transform();
    const Color tint = painter.tint();
    // The cache compares this list with the last one and drops the image on any difference. The
    // transform is the full one to pixels, so a moving camera counts as a change too. Anything new
    // that alters a still picture must be added here, or an outdated image would go on being
    // shown.
    std::vector<float> out{m.a, m.b, m.c, m.d, m.tx, m.ty, tint.r, tint.g, tint.b, tint.a};
    // The name goes in letter by letter, since the list holds only floats: "ground" with the
    // default outline makes 10 + 6 + 8 = 24 values.
    for (char c : look) out.push_back(static_cast<float>(c));
    for (Vec2 p : points) out.insert(out.end(), {p.x, p.y});
    return out;
}

SDL_Rect ShapeRenderer::pixelBounds(const Painter& painter) const {
    const Affine& m = painter.transform();
    // Starts inside out so that the first point sets both corners. Every point goes through the
    // transform, as a turned or mirrored object can have its extremes at any of them.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : points) {
        const Vec2 px = m.apply(p);
        lo = {std::min(lo.x, px.x), std::min(lo.y, px.y)};
        hi = {std::max(hi.x, px.x), std::max(hi.y, px.y)};
    }
    // Grass tufts and the round ends of the grass bands stand out a fifth of a unit beyond the edge, the
    // outline's mitred corners less; the fringe a pixel or two beyond.
    const float reach = 0.3f * m.maxScale() + 4.0f;
    // Converting a float beyond int's range is undefined. At this limit even the difference of two
    // corners, 2e8, still fits in an int.
    auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    // Rounded outwards, so no partly covered pixel is lost. At 50 pixels per unit reach is 19, and
    // the default shape, 100 by 50 pixels when upright, gets a box of about 138 by 88. The cache
    // makes its image no larger than this, so too small a box would cut the picture.
    const int x0 = clampToInt(std::floor(lo.x - reach)), y0 = clampToInt(std::floor(lo.y - reach));
    const int x1 = clampToInt(std::ceil(hi.x + reach)), y1 = clampToInt(std::ceil(hi.y + reach));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pawline
