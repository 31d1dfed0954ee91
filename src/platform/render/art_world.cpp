#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

namespace {

// Outline width shared by the rounded shapes of the hive; the other drawings pass their own.
constexpr float line = 0.022f;

// ---- hives ----

struct HiveSkin {
    // Also the source of the outline and of the lighter and darker tones, which are derived from
    // it while drawing.
    Color body;
    Color band;  // the line between the straw rings
    Color drip;
    // Kept last with a default, so that skins for straw hives can leave it out of their
    // initialiser.
    bool box = false;  // a wooden hive box instead of a straw skep
};

void drawHive(Painter& p, const SpriteArgs& a, const HiveSkin& s) {
    const float w = a.size.x * 0.5f;
    shadow(p, {0.0f, -0.47f}, {w * 0.85f, 0.045f});
    if (s.box) {
        roundedRect(p, {0.0f, -0.08f}, {w * 0.8f, 0.36f}, 0.06f,
                    Paint::linear({0, 0.3f}, lighten(s.body, 0.15f), {0, -0.4f}, s.body), ink(s.body), line);
        for (float y : {0.1f, -0.08f, -0.26f}) p.line({-w * 0.75f, y}, {w * 0.75f, y}, 0.02f, s.band);
        roundedRect(p, {0.0f, 0.32f}, {w * 0.92f, 0.07f}, 0.04f, shade(s.body, 0.8f), ink(s.body), line);
        p.fillRoundedRect({0.0f, -0.33f}, {0.12f, 0.05f}, 0.04f, Color{0.15f, 0.08f, 0.05f, 1});
    } else {
        // A straw skep: rings getting narrower towards the top.
        const int rings = 5;
        for (int i = rings - 1; i >= 0; --i) {
            const float t = static_cast<float>(i) / static_cast<float>(rings - 1);
            const float y = -0.36f + t * 0.62f;
            const float half = w * (0.92f - t * t * 0.55f);
            const Color c = i % 2 == 0 ? s.body : shade(s.body, 0.93f);
            roundedRect(p, {0.0f, y}, {half, 0.095f}, 0.09f,
                        Paint::linear({0, y + 0.09f}, lighten(c, 0.2f), {0, y - 0.09f}, c), ink(s.body),
                        line);
            p.line({-half * 0.8f, y - 0.03f}, {half * 0.8f, y - 0.03f}, 0.012f, withAlpha(s.band, 0.5f));
        }
        p.fillCircle({0.0f, 0.39f}, 0.05f, ink(s.body));
        p.fillCircle({0.0f, 0.39f}, 0.035f, shade(s.body, 0.9f));
        // The entrance.
        p.fillEllipse({0.0f, -0.3f}, {0.11f, 0.075f}, Color{0.18f, 0.1f, 0.05f, 1});
        p.fillEllipse({0.0f, -0.32f}, {0.07f, 0.04f}, Color{0.08f, 0.04f, 0.02f, 1});
    }
    // Honey drips, slowly growing and falling back.
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * w * 0.5f + 0.04f;
        const float grow =
            0.04f + 0.03f * (0.5f + 0.5f * std::sin(a.time * loopRate(1.3f) + static_cast<float>(i) * 2.1f));
        const float top = s.box ? 0.27f : 0.2f - std::fabs(x) * 0.3f;
        p.fillCapsule({x, top}, {x, top - grow}, 0.025f, s.drip);
        p.fillCircle({x, top - grow}, 0.033f, s.drip);
    }
    gloss(p, {-w * 0.4f, 0.12f}, {0.08f, 0.04f}, 0.35f, 0.7f);
}

// ---- hazards ----

void drawLava(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    const float wave = std::min(h.y * 0.25f, 0.12f);
    std::vector<Vec2> shape;
    const int n = std::max(12, static_cast<int>(a.size.x * 10.0f));
    for (int i = 0; i <= n; ++i) {
        const float x = -h.x + a.size.x * static_cast<float>(i) / static_cast<float>(n);
        shape.push_back({x, h.y - wave + std::sin(x * 5.0f + a.time * loopRate(2.0f)) * wave * 0.6f});
    }
    shape.push_back({h.x, -h.y});
    shape.push_back({-h.x, -h.y});
    p.fillPolygon(shape, Paint::linear({0, h.y}, rgb(255, 150, 40), {0, -h.y}, rgb(200, 30, 20)));
    // A bright crust along the surface.
    std::vector<Vec2> top(shape.begin(), shape.end() - 2);
    LineStyle crust;
    crust.startWidth = crust.endWidth = std::min(0.07f, h.y * 0.3f);
    crust.startColor = crust.endColor = rgb(255, 220, 90);
    p.polyline(top, crust);
    // Bubbles rising and popping.
    for (int i = 0; i < std::max(2, static_cast<int>(a.size.x * 1.5f)); ++i) {
        const float seed = static_cast<float>(i) * 1.7f;
        const float t = std::fmod(a.time / loopPeriod(1.0f / 0.6f) + seed * 0.37f, 1.0f);
        const float x = -h.x + std::fmod(seed * 0.61f, 1.0f) * a.size.x;
        const float y = -h.y + t * (a.size.y - wave * 2.0f);
        p.fillCircle({x, y}, (0.03f + 0.04f * t) * std::min(1.0f, a.size.y * 2.0f),
                     Color{1.0f, 0.75f, 0.3f, 0.8f * (1.0f - t * 0.6f)});
    }
}

void drawWater(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    const float wave = std::min(h.y * 0.2f, 0.1f);
    std::vector<Vec2> shape;
    const int n = std::max(12, static_cast<int>(a.size.x * 10.0f));
    for (int i = 0; i <= n; ++i) {
        const float x = -h.x + a.size.x * static_cast<float>(i) / static_cast<float>(n);
        shape.push_back({x, h.y - wave + std::sin(x * 4.0f - a.time * loopRate(2.5f)) * wave * 0.7f});
    }
    shape.push_back({h.x, -h.y});
    shape.push_back({-h.x, -h.y});
    p.fillPolygon(shape, Paint::linear({0, h.y}, Color{0.45f, 0.8f, 1.0f, 0.92f}, {0, -h.y},
                                       Color{0.1f, 0.35f, 0.85f, 0.95f}));
    std::vector<Vec2> top(shape.begin(), shape.end() - 2);
    LineStyle foam;
    foam.startWidth = foam.endWidth = std::min(0.05f, h.y * 0.25f);
    foam.startColor = foam.endColor = Color{1, 1, 1, 0.85f};
    p.polyline(top, foam);
    for (int i = 0; i < std::max(2, static_cast<int>(a.size.x)); ++i) {
        const float x =
            -h.x + (static_cast<float>(i) + 0.5f) * a.size.x / std::max(2.0f, std::floor(a.size.x));
        const float y = -h.y * 0.2f + std::sin(a.time * loopRate(1.0f) + static_cast<float>(i)) * h.y * 0.2f;
        p.strokeArc({x, y}, 0.08f, 0.2f * pi, 0.8f * pi, 0.02f, Color{1, 1, 1, 0.45f});
    }
}

void drawSpikes(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    // Aims at spikes 0.7 times as wide as they are high, rounded to a whole number. A 2 by 0.5
    // sprite gives 2 / 0.35 = 5.7, so six spikes. The floor of 0.05 avoids dividing by zero on a
    // flat sprite, and the minimum of one does the same for w.
    const int count = std::max(1, static_cast<int>(std::round(a.size.x / std::max(a.size.y * 0.7f, 0.05f))));
    const float w = a.size.x / static_cast<float>(count);
    p.fillRoundedRect({0.0f, -h.y + a.size.y * 0.1f}, {h.x, a.size.y * 0.1f}, a.size.y * 0.05f,
                      rgb(90, 95, 110));
    for (int i = 0; i < count; ++i) {
        const float x = -h.x + w * (static_cast<float>(i) + 0.5f);
        // The base sits at 0.15 of the height, inside the plate that fills the lowest 0.2, so no
        // gap can show between them.
        const Vec2 tri[3] = {
            {x - w * 0.5f, -h.y + a.size.y * 0.15f}, {x + w * 0.5f, -h.y + a.size.y * 0.15f}, {x, h.y}};
        // A slightly larger dark triangle under the bright one serves as the outline. Its tip
        // reaches 0.03 above the sprite's own box.
        const Vec2 rim[3] = {tri[0] + Vec2{-0.02f, -0.01f}, tri[1] + Vec2{0.02f, -0.01f},
                             tri[2] + Vec2{0, 0.03f}};
        p.fillPolygon(rim, rgb(50, 52, 62));
        p.fillPolygon(
            tri, Paint::linear({x - w * 0.5f, 0}, rgb(235, 238, 245), {x + w * 0.5f, 0}, rgb(140, 145, 160)));
        const Vec2 shine[3] = {
            {x - w * 0.3f, -h.y + a.size.y * 0.2f}, {x - w * 0.1f, -h.y + a.size.y * 0.2f}, {x, h.y * 0.7f}};
        p.fillPolygon(shine, Color{1, 1, 1, 0.5f});
    }
}

// ---- props ----

void drawGlass(Painter& p, const SpriteArgs& a, bool broken) {
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(h.x, h.y) * 0.15f;
    roundedRect(p, {}, h - Vec2{0.02f, 0.02f}, r, Color{0.7f, 0.92f, 1.0f, 0.45f},
                Color{0.35f, 0.65f, 0.85f, 0.9f}, 0.025f);
    p.strokeRoundedRect({}, h - Vec2{0.06f, 0.06f}, r * 0.7f, 0.015f, Color{1, 1, 1, 0.5f});
    // Streaks and cracks take their thickness from the shorter side, so a long thin pane does not
    // get oversized ones.
    const float m = std::min(h.x, h.y);
    p.line({-h.x * 0.6f, -h.y * 0.1f}, {-h.x * 0.1f, h.y * 0.6f}, m * 0.1f, Color{1, 1, 1, 0.6f});
    p.line({-h.x * 0.35f, -h.y * 0.4f}, {h.x * 0.1f, h.y * 0.2f}, m * 0.05f, Color{1, 1, 1, 0.45f});
    // Both states share everything up to here, so changing from one sprite to the other only makes
    // the cracks appear.
    if (!broken) return;
    const Color crack{0.2f, 0.35f, 0.5f, 0.9f};
    const Vec2 c{h.x * 0.1f, -h.y * 0.05f};
    const Vec2 ends[] = {{-h.x, h.y * 0.4f},
                         {h.x * 0.5f, h.y},
                         {h.x, -h.y * 0.2f},
                         {-h.x * 0.2f, -h.y},
                         {-h.x * 0.9f, -h.y * 0.6f}};
    for (Vec2 e : ends) {
        // Bends the crack at its middle by 8% of its length, at right angles to its direction. A
        // crack running 1 unit to the right gets its middle moved 0.08 down.
        const Vec2 mid = lerp(c, e, 0.5f) + Vec2{(e.y - c.y) * 0.08f, (c.x - e.x) * 0.08f};
        const Vec2 path[3] = {c, mid, e};
        LineStyle s;
        s.startWidth = m * 0.05f;
        s.endWidth = m * 0.015f;
        s.startColor = s.endColor = crack;
        p.polyline(path, s);
    }
}

void drawBox(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    const float m = std::min(h.x, h.y);
    const Color wood = rgb(214, 150, 82);
    roundedRect(p, {}, h - Vec2{0.02f, 0.02f}, m * 0.12f,
                Paint::linear({0, h.y}, lighten(wood, 0.15f), {0, -h.y}, shade(wood, 0.9f)), ink(wood),
                0.02f);
    const float frame = m * 0.2f;
    // Inset by half the frame width plus the panel's own 0.02, which puts the stroke's middle line
    // inside the panel. The nails below use the same inset to sit on that line, so change both
    // together.
    p.strokeRoundedRect({}, h - Vec2{frame * 0.5f + 0.02f, frame * 0.5f + 0.02f}, m * 0.06f, frame,
                        shade(wood, 0.8f));
    p.line({-h.x + frame, -h.y + frame}, {h.x - frame, h.y - frame}, frame * 0.8f, shade(wood, 0.8f));
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f})
            p.fillCircle({sx * (h.x - frame * 0.5f - 0.02f), sy * (h.y - frame * 0.5f - 0.02f)},
                         frame * 0.18f, ink(wood));
    }
}

void drawBomb(Painter& p, const SpriteArgs& a) {
    shadow(p, {0.0f, -0.47f}, {0.28f, 0.04f});
    circle(p, {0.0f, -0.08f}, 0.36f, rgb(55, 58, 72), 0.02f);
    p.fillCircle({0.0f, -0.08f}, 0.33f,
                 Paint::radial({-0.12f, 0.05f}, 0.45f, rgb(100, 105, 125), rgb(40, 42, 54)));
    gloss(p, {-0.14f, 0.08f}, {0.09f, 0.05f}, 0.5f, 0.7f);
    roundedRect(p, {0.12f, 0.26f}, {0.08f, 0.06f}, 0.02f, rgb(150, 155, 170), rgb(40, 42, 54), 0.015f);
    const Vec2 fuse[4] = {{0.15f, 0.31f}, {0.2f, 0.4f}, {0.28f, 0.42f}, {0.33f, 0.38f}};
    LineStyle s;
    s.startWidth = s.endWidth = 0.03f;
    s.startColor = s.endColor = rgb(170, 130, 80);
    p.polyline(fuse, s);
    const float flicker = 0.7f + 0.3f * std::sin(a.time * loopRate(30.0f));
    const auto spark = starPoints({0.34f, 0.4f}, 0.09f * flicker, 0.035f, 6, a.time * loopRate(5.0f));
    p.fillStarShaped({0.34f, 0.4f}, spark, rgb(255, 200, 40));
    p.fillCircle({0.34f, 0.4f}, 0.03f, Color{1, 1, 0.8f, 1});
}

// Ignores its arguments, so any turning has to come from the transform it is drawn under. The
// discs go from large to small, each leaving a ring of the one before: the tyre is what remains
// between 0.36 and 0.47.
void drawWheel(Painter& p, const SpriteArgs&) {
    p.fillCircle({}, 0.5f, rgb(45, 45, 55));
    p.fillCircle({}, 0.47f, rgb(70, 72, 85));
    p.fillCircle({}, 0.36f, rgb(45, 45, 55));
    p.fillCircle({}, 0.33f, Paint::radial({-0.1f, 0.1f}, 0.4f, rgb(250, 210, 80), rgb(225, 160, 40)));
    for (int i = 0; i < 6; ++i) {
        const float ang = static_cast<float>(i) * pi / 3.0f;
        p.line({}, Vec2{std::cos(ang), std::sin(ang)} * 0.3f, 0.05f, rgb(180, 120, 30));
    }
    // Drawn after the spokes to cover the point where they meet.
    circle(p, {}, 0.08f, rgb(200, 70, 60), 0.015f);
    // Tread marks, so that turning shows.
    for (int i = 0; i < 12; ++i) {
        const float ang = static_cast<float>(i) * pi / 6.0f;
        // Runs from 0.4 to 0.47, so the marks stay on the tyre.
        p.line(Vec2{std::cos(ang), std::sin(ang)} * 0.4f, Vec2{std::cos(ang), std::sin(ang)} * 0.47f, 0.03f,
               rgb(35, 35, 42));
    }
}

void drawLift(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(h.y, 0.15f);
    roundedRect(p, {}, h - Vec2{0.02f, 0.02f}, r, rgb(255, 200, 50), rgb(60, 50, 40), 0.02f);
    // The slanted stripes start and end beyond the panel, and the clip cuts them off at its edges.
    // It has to be popped before returning, or it would also cut whatever is drawn next.
    p.pushClip(std::vector<Vec2>{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
    // The lower bound keeps the step above zero; without it the loop below would not end for a
    // lift of zero height.
    const float step = std::max(a.size.y * 0.9f, 0.1f);
    // Starts one height left of the panel because the stripes lean right by 0.6 of the height. A 2
    // by 0.3 lift has a step of 0.27 and gets five stripes, 0.54 apart from -1.3 on.
    for (float x = -h.x - a.size.y; x < h.x + a.size.y; x += step * 2.0f) {
        const Vec2 stripe[4] = {{x, -h.y + 0.03f},
                                {x + step, -h.y + 0.03f},
                                {x + step + a.size.y * 0.6f, h.y - 0.03f},
                                {x + a.size.y * 0.6f, h.y - 0.03f}};
        p.fillPolygon(stripe, Color{0.16f, 0.14f, 0.14f, 0.85f});
    }
    p.popClip();
    p.fillRoundedRect({0.0f, h.y * 0.45f}, {h.x - 0.06f, h.y * 0.18f}, h.y * 0.15f, Color{1, 1, 1, 0.25f});
}

void drawGround(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    // The grass takes 35% of the height up to a limit of 0.22: 0.14 on a block 0.4 high, 0.22 on
    // one of 1.
    const float grass = std::min(0.22f, a.size.y * 0.35f);
    const float r = std::min(std::min(h.x, h.y), 0.18f);
    roundedRect(p, {}, h - Vec2{0.02f, 0.02f}, r,
                Paint::linear({0, h.y}, rgb(196, 130, 80), {0, -h.y}, rgb(150, 95, 60)), rgb(90, 60, 40),
                0.02f);
    // Pebbles in the soil.
    for (int i = 0; i < static_cast<int>(a.size.x * a.size.y * 3.0f) && i < 60; ++i) {
        // The fractional parts of steady multiples scatter the pebbles without a random source, so
        // they do not jump between frames. Pebble 1 gets 0.618 and 0.577, pebble 2 gets 0.236 and
        // 0.954.
        const float fx = std::fmod(static_cast<float>(i) * 0.618f, 1.0f),
                    fy = std::fmod(static_cast<float>(i) * 0.377f + 0.2f, 1.0f);
        // Keeps centres 0.1 from the sides and, on blocks tall enough, at least 0.12 below the
        // grass. The 0.01 stops the range from going negative on thin blocks.
        const Vec2 at{-h.x + 0.1f + fx * (a.size.x - 0.2f),
                      -h.y + 0.08f + fy * std::max(a.size.y - grass - 0.2f, 0.01f)};
        p.fillEllipse(at, {0.05f, 0.03f}, Color{0.45f, 0.28f, 0.18f, 0.45f});
    }
    // Grass on top with a scalloped edge.
    roundedRect(p, {0.0f, h.y - grass * 0.5f - 0.02f}, {h.x - 0.02f, grass * 0.5f}, std::min(r, grass * 0.5f),
                Paint::linear({0, h.y}, rgb(140, 220, 90), {0, h.y - grass}, rgb(90, 180, 70)),
                rgb(50, 110, 40), 0.02f);
    const int bumps = std::max(2, static_cast<int>(a.size.x / 0.25f));
    for (int i = 0; i < bumps; ++i) {
        const float x =
            -h.x + 0.05f + (a.size.x - 0.1f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(bumps);
        // Has the colour of the strip's lower edge and is drawn over its outline, so the bumps
        // merge with the grass. The radius is at most half a slot, so neighbours do not overlap on
        // narrow blocks.
        p.fillCircle({x, h.y - grass - 0.01f}, std::min(0.07f, a.size.x / static_cast<float>(bumps) * 0.5f),
                     rgb(90, 180, 70));
    }
    p.fillRoundedRect({0.0f, h.y - grass * 0.25f - 0.02f}, {h.x - 0.1f, grass * 0.12f}, grass * 0.1f,
                      Color{1, 1, 1, 0.2f});
}

void drawPlatform(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(std::min(h.x, h.y), 0.14f);
    const Color stone = rgb(150, 160, 185);
    roundedRect(p, {}, h - Vec2{0.02f, 0.02f}, r,
                Paint::linear({0, h.y}, lighten(stone, 0.2f), {0, -h.y}, shade(stone, 0.85f)), ink(stone),
                0.02f);
    p.fillRoundedRect({0.0f, h.y * 0.5f}, {h.x - 0.08f, std::max(h.y * 0.15f, 0.01f)}, r * 0.5f,
                      Color{1, 1, 1, 0.25f});
    // One block per 0.8 of width. The loop starts at 1 to draw only inner seams: a width of 2 has
    // one seam in the middle, and below 1.6 there is none.
    const int joints = std::max(1, static_cast<int>(a.size.x / 0.8f));
    for (int i = 1; i < joints; ++i) {
        const float x = -h.x + a.size.x * static_cast<float>(i) / static_cast<float>(joints);
        p.line({x, -h.y + 0.06f}, {x, h.y - 0.06f}, 0.02f, withAlpha(ink(stone), 0.35f));
    }
}

void drawCloud(Painter& p, const SpriteArgs&) {
    const Color c{1, 1, 1, 0.95f};
    // Matched by index with radii, and both loops count to 5, so a new puff needs a change in all
    // of these places.
    const Vec2 puffs[] = {{-0.3f, -0.05f}, {-0.1f, 0.08f}, {0.15f, 0.1f}, {0.32f, -0.04f}, {0.0f, -0.08f}};
    const float radii[] = {0.17f, 0.22f, 0.2f, 0.15f, 0.18f};
    // All shadows go down before any white puff; in a single pass, a puff's shadow would darken
    // its neighbour.
    for (int i = 0; i < 5; ++i)
        p.fillCircle(puffs[i] + Vec2{0.0f, -0.03f}, radii[i], Color{0.75f, 0.85f, 0.95f, 0.6f});
    for (int i = 0; i < 5; ++i) p.fillCircle(puffs[i], radii[i], c);
}

void drawSun(Painter& p, const SpriteArgs& a) {
    const float turn = a.time * loopRate(0.3f * 12.0f) / 12.0f;  // 12 rays: a ray's turn loops
    const auto rays = starPoints({}, 0.5f, 0.36f, 12, turn);
    p.fillStarShaped({}, rays, rgb(255, 214, 80));
    p.fillCircle({}, 0.33f, Paint::radial({-0.08f, 0.08f}, 0.4f, rgb(255, 245, 170), rgb(255, 190, 50)));
    FaceStyle fs;
    fs.centre = {0.0f, 0.04f};
    fs.eyeSpacing = 0.18f;
    fs.eyeSize = 0.04f;
    fs.mouth = {0.0f, -0.12f};
    fs.mouthWidth = 0.1f;
    face(p, fs, Face::happy, a.time, 0.0f);
}

void drawBush(Painter& p, const SpriteArgs&) {
    const Color leaf = rgb(90, 185, 80);
    const Vec2 puffs[] = {{-0.28f, -0.15f}, {0.0f, -0.05f}, {0.28f, -0.15f}, {-0.14f, 0.08f}, {0.14f, 0.1f}};
    // All rims first, then all fills 0.02 smaller: the fills hide the rims inside the bush and
    // leave an outline around the whole shape only.
    for (Vec2 c : puffs) p.fillCircle(c, 0.22f, ink(leaf));
    for (Vec2 c : puffs)
        p.fillCircle(c, 0.2f, Paint::radial(c + Vec2{-0.05f, 0.06f}, 0.25f, lighten(leaf, 0.25f), leaf));
    // Fills the notches between the lower puffs and gives the bush a flat base.
    p.fillRect({0.0f, -0.35f}, {0.45f, 0.07f}, leaf);
    for (Vec2 c : {Vec2{-0.15f, 0.0f}, Vec2{0.2f, -0.1f}, Vec2{0.05f, 0.15f}})
        p.fillCircle(c, 0.03f, rgb(255, 120, 140));
}

void drawTree(Painter& p, const SpriteArgs& a) {
    const float sway = std::sin(a.time * loopRate(1.2f)) * 0.02f;
    roundedRect(p, {0.0f, -0.28f}, {0.06f, 0.22f}, 0.04f, rgb(150, 95, 55), rgb(80, 50, 30), 0.02f);
    const Color leaf = rgb(100, 195, 90);
    const Vec2 puffs[] = {{-0.18f, 0.05f}, {0.18f, 0.05f}, {0.0f, 0.25f}, {0.0f, 0.02f}};
    for (Vec2 c : puffs) p.fillCircle(c + Vec2{sway, 0}, 0.23f, ink(leaf));
    for (Vec2 c : puffs)
        p.fillCircle(c + Vec2{sway, 0}, 0.21f,
                     Paint::radial(c + Vec2{-0.06f, 0.08f}, 0.28f, lighten(leaf, 0.25f), leaf));
    for (Vec2 c : {Vec2{-0.12f, 0.12f}, Vec2{0.15f, 0.0f}, Vec2{0.05f, 0.3f}})
        p.fillCircle(c + Vec2{sway, 0}, 0.035f, rgb(235, 80, 70));
}

void drawHills(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<Vec2> shape;
        const int n = 40;
        for (int i = 0; i <= n; ++i) {
            const float x = -h.x + a.size.x * static_cast<float>(i) / static_cast<float>(n);
            // The far layer is drawn first and runs from 0.13 to 0.37 of the height above the
            // centre, the near one from -0.17 to 0.07, so the near hills cannot hide the far
            // ridge. The sine takes x in units, so a wider sprite shows more hills rather than
            // stretched ones.
            const float y = (layer == 0 ? 0.35f : 0.05f) * a.size.y +
                            std::sin(x * (layer == 0 ? 0.8f : 1.3f) + static_cast<float>(layer) * 2.0f) *
                                a.size.y * 0.12f;
            shape.push_back({x, y - h.y * 0.2f});
        }
        shape.push_back({h.x, -h.y});
        shape.push_back({-h.x, -h.y});
        const Color c = layer == 0 ? rgb(170, 225, 150) : rgb(125, 205, 115);
        p.fillPolygon(shape, Paint::linear({0, h.y}, lighten(c, 0.1f), {0, -h.y}, c));
    }
}

void drawHand(Painter& p, const SpriteArgs&) {
    // The tutorial hand: a white glove pointing up-left with the index finger.
    const Color glove{1, 1, 1, 1};
    const Color rim = rgb(60, 60, 80);
    // Draws the whole glove in one colour with each part widened by grow. A dark, grown pass
    // followed by a white one of normal size leaves an outline around the joined shape, with no
    // lines between the parts.
    auto shape = [&](float grow, Color c) {
        p.fillCapsule({-0.08f, 0.05f}, {-0.08f, 0.42f}, 0.075f + grow, c);
        p.fillRoundedRect({0.04f, -0.12f}, {0.2f + grow, 0.2f + grow}, 0.1f + grow, c);
        for (int i = 0; i < 3; ++i)
            p.fillCapsule({0.04f + static_cast<float>(i) * 0.09f, 0.02f},
                          {0.04f + static_cast<float>(i) * 0.09f, 0.14f}, 0.055f + grow, c);
        p.fillCapsule({-0.15f, -0.1f}, {-0.25f, 0.02f}, 0.06f + grow, c);
        p.fillRoundedRect({0.06f, -0.4f}, {0.17f + grow, 0.09f + grow}, 0.05f + grow, c);
    };
    shape(0.025f, rim);
    shape(0.0f, glove);
    // Repeats the cuff of the white pass with the same measures, so it has to change along with
    // it.
    p.fillRoundedRect({0.06f, -0.4f}, {0.17f, 0.09f}, 0.05f, rgb(90, 160, 255));
    p.line({-0.04f, -0.02f}, {0.2f, -0.02f}, 0.012f, Color{0.6f, 0.6f, 0.7f, 1});
}

}  // namespace

// Registers the drawings under the names they are looked up by. The flag after the name is true
// for the drawings that lay themselves out from both sides of a.size, and false for the hives,
// which read only the width, and for those with fixed coordinates.
void addWorldSprites(SpriteLibrary& library) {
    const HiveSkin hives[] = {
        {rgb(250, 190, 60), rgb(180, 110, 30), rgb(255, 170, 20)},
        {rgb(200, 140, 90), rgb(120, 75, 45), rgb(255, 175, 30), true},
        {rgb(255, 160, 200), rgb(200, 90, 140), rgb(255, 120, 170)},
        {rgb(150, 210, 255), rgb(70, 130, 200), rgb(230, 245, 255)},
        {rgb(240, 110, 90), rgb(160, 50, 40), rgb(255, 190, 60)},
    };
    // The position in the table becomes part of the name, so add new skins at the end: inserting
    // one earlier would renumber those after it.
    for (size_t i = 0; i < std::size(hives); ++i) {
        // The closure takes its own copy, because the table is local and gone once this function
        // returns.
        const HiveSkin skin = hives[i];
        library.add({"hive/" + std::to_string(i), false, 0.9f,
                     [skin](Painter& p, const SpriteArgs& a) { drawHive(p, a, skin); }});
    }
    // The plain name draws the same skin as hive/0.
    library.add(
        {"hive", false, 0.9f, [skin = hives[0]](Painter& p, const SpriteArgs& a) { drawHive(p, a, skin); }});

    library.add({"lava", true, 1.0f, drawLava});
    library.add({"water", true, 1.0f, drawWater});
    library.add({"spike", true, 1.0f, drawSpikes});
    library.add({"glass", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawGlass(p, a, false); }});
    library.add({"glass/broken", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawGlass(p, a, true); }});
    library.add({"box", true, 1.0f, drawBox});
    library.add({"bomb", false, 1.0f, drawBomb});
    library.add({"wheel", false, 1.0f, drawWheel});
    library.add({"lift", true, 1.0f, drawLift});
    library.add({"ground", true, 1.0f, drawGround});
    library.add({"platform", true, 1.0f, drawPlatform});
    library.add({"cloud", false, 1.6f, drawCloud});
    library.add({"sun", false, 1.0f, drawSun});
    library.add({"bush", false, 1.3f, drawBush});
    library.add({"tree", false, 0.8f, drawTree});
    library.add({"hills", true, 1.0f, drawHills});
    library.add({"hand", false, 0.75f, drawHand});
}

}  // namespace pawline
