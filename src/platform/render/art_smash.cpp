/*
 * Draws a level's scenery, props and HUD icons and registers them by name in addSmashSprites. The
 * draw area, skies, hills and log stretch with the sprite, working out their half extents from the
 * size in the arguments, while the others use fixed coordinates around the origin. Of the drawings
 * made here, only the blast moves with time. The sad hero has no drawing of its own and hands over
 * to another sprite with a changed expression.
 */
#include <cmath>
#include <string>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

namespace {

// ---- Vidu Re Rivar: the drawing area, backgrounds, props, effects and HUD icons ----

void drawDrawArea(Painter& p, const SpriteArgs& a) {
    // A soft, see-through zone with a dashed rim: where a stroke may begin.
    const Vec2 h = a.size * 0.5f;
    // Capped at half the shorter side, so the corner arcs can't overlap in a small area.
    const float r = std::min(std::min(h.x, h.y), 0.35f);
    p.fillRoundedRect({}, h - Vec2{0.04f, 0.04f}, r, Color{1, 1, 1, 0.16f});
    const Color dash{1, 1, 1, 0.75f};
    const float step = 0.42f;
    auto edge = [&](Vec2 from, Vec2 to) {
        const float length = distance(from, to);
        const Vec2 dir = (to - from) / std::max(length, 0.001f);
        // Dashes are 0.231 long in steps of 0.42, and one starts only if more than half a step
        // remains. A length of 1.1 gives dashes at 0, 0.42 and 0.84; at 1.0 the third is left out.
        for (float s = 0.0f; s + step * 0.5f < length; s += step)
            p.line(from + dir * s, from + dir * std::min(s + step * 0.55f, length), 0.06f, dash);
    };
    // Insets the dashes from the ends of each side, leaving the rounded corners open.
    const float in = r * 0.7f + 0.04f;
    edge({-h.x + in, h.y - 0.06f}, {h.x - in, h.y - 0.06f});
    edge({-h.x + in, -h.y + 0.06f}, {h.x - in, -h.y + 0.06f});
    edge({-h.x + 0.06f, -h.y + in}, {-h.x + 0.06f, h.y - in});
    edge({h.x - 0.06f, -h.y + in}, {h.x - 0.06f, h.y - in});
}

void drawSky(Painter& p, const SpriteArgs& a, Color top, Color bottom) {
    const Vec2 h = a.size * 0.5f;
    p.fillRect({}, h, Paint::linear({0, h.y}, top, {0, -h.y}, bottom));
}

void drawSnowHills(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<Vec2> shape;
        const int n = 40;
        for (int i = 0; i <= n; ++i) {
            const float x = -h.x + a.size.x * static_cast<float>(i) / static_cast<float>(n);
            // The sine takes x in sprite units, so a wider picture shows more hills instead of
            // stretched ones. After the shift below, the back crest stays between 0.13 and 0.37 of
            // the height above the centre and the front one between -0.17 and 0.07, so they never
            // cross.
            const float y = (layer == 0 ? 0.35f : 0.05f) * a.size.y +
                            std::sin(x * (layer == 0 ? 0.7f : 1.2f) + static_cast<float>(layer) * 2.5f) *
                                a.size.y * 0.12f;
            shape.push_back({x, y - h.y * 0.2f});
        }
        shape.push_back({h.x, -h.y});
        shape.push_back({-h.x, -h.y});
        const Color c = layer == 0 ? rgb(214, 232, 250) : rgb(240, 248, 255);
        p.fillPolygon(shape, Paint::linear({0, h.y}, lighten(c, 0.2f), {0, -h.y}, shade(c, 0.94f)));
    }
}

void drawPine(Painter& p, const SpriteArgs&) {
    roundedRect(p, {0.0f, -0.38f}, {0.06f, 0.1f}, 0.03f, rgb(130, 85, 55), rgb(70, 45, 30), 0.02f);
    const Color green = rgb(60, 150, 110);
    for (int i = 0; i < 3; ++i) {
        // Tiers go from bottom to top, 0.22 apart but 0.3 tall, so each overlaps the one below and
        // hides the upper part of its snow. The last tip is at 0.46.
        const float y = -0.28f + static_cast<float>(i) * 0.22f;
        const float w = 0.36f - static_cast<float>(i) * 0.09f;
        const Vec2 tri[3] = {{-w, y}, {w, y}, {0.0f, y + 0.3f}};
        p.fillPolygon(tri, green);
        // Snow on each tier.
        const Vec2 cap[3] = {{-w * 0.45f, y + 0.17f}, {w * 0.45f, y + 0.17f}, {0.0f, y + 0.3f}};
        p.fillPolygon(cap, Color{1, 1, 1, 0.95f});
    }
}

void drawSnowflake(Painter& p, const SpriteArgs&) {
    const Color c{1, 1, 1, 0.95f};
    for (int i = 0; i < 3; ++i) {
        const float ang = static_cast<float>(i) * pi / 3.0f;
        const Vec2 d{std::cos(ang) * 0.45f, std::sin(ang) * 0.45f};
        // Each line passes through the centre, so three of them make six arms.
        p.line(d * -1.0f, d, 0.09f, c);
    }
    p.fillCircle({}, 0.12f, c);
}

void drawBlast(Painter& p, const SpriteArgs& a) {
    // A cartoon explosion: an orange star with a yellow heart, puffing out.
    const float puff = 1.0f + 0.05f * std::sin(a.time * loopRate(20.0f));
    // Only the tip radius pulses; the valleys stay at 0.32. Different point counts, 11 and 9, keep
    // the tips of the two stars from lining up all the way round.
    const auto outer = starPoints({}, 0.5f * puff, 0.32f, 11, 0.2f);
    p.fillStarShaped({}, outer, rgb(240, 90, 40));
    const auto inner = starPoints({}, 0.36f * puff, 0.22f, 9, 0.5f);
    p.fillStarShaped({}, inner, rgb(255, 180, 40));
    p.fillCircle({}, 0.17f, rgb(255, 240, 150));
}

void drawRod(Painter& p, const SpriteArgs& a) {
    // A heavy log with bark stripes and cut ends.
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(h.y, 0.3f);
    roundedRect(p, {}, h - Vec2{0.02f, 0.02f}, r,
                Paint::linear({0, h.y}, rgb(190, 130, 80), {0, -h.y}, rgb(140, 90, 55)), rgb(80, 50, 30),
                0.025f);
    // The end test leaves room for the 0.25 stripe before the right edge. A log 2 long gets
    // stripes at -0.6, -0.05 and 0.5; one of 0.7 or less gets none.
    for (float x = -h.x + 0.4f; x < h.x - 0.3f; x += 0.55f)
        p.line({x, h.y * 0.35f}, {x + 0.25f, h.y * 0.35f}, 0.035f, Color{0.35f, 0.2f, 0.12f, 0.45f});
    for (float side : {-1.0f, 1.0f}) {
        p.fillEllipse({side * (h.x - r * 0.5f), 0.0f}, {r * 0.35f, h.y * 0.75f}, rgb(230, 190, 130));
        p.strokeEllipse({side * (h.x - r * 0.5f), 0.0f}, {r * 0.2f, h.y * 0.45f}, 0.02f, rgb(170, 120, 70));
    }
}

void drawSpikeBall(Painter& p, const SpriteArgs&) {
    const auto spikes = starPoints({}, 0.5f, 0.34f, 12);
    p.fillStarShaped({}, spikes, rgb(150, 155, 170));
    // With its rim the ball reaches 0.365, which covers the valleys at 0.34 and leaves only the
    // spikes showing.
    circle(p, {}, 0.34f, rgb(100, 104, 120), 0.025f);
    p.fillCircle({}, 0.3f, Paint::radial({-0.1f, 0.1f}, 0.4f, rgb(150, 155, 175), rgb(85, 88, 105)));
    gloss(p, {-0.12f, 0.12f}, {0.09f, 0.05f}, 0.5f, 0.7f);
}

void iconPen(Painter& p, Vec2 at, float s) {
    const Color c{1, 1, 1, 1};
    const Vec2 tip = at + Vec2{-0.18f, -0.18f} * s;
    const Vec2 back = at + Vec2{0.18f, 0.18f} * s;
    // The barrel's round end stops just at the tip, and the triangle squares it off into a point.
    p.fillCapsule(tip + Vec2{0.05f, 0.05f} * s, back, 0.07f * s, c);
    p.fillTriangle(tip, tip + Vec2{0.1f, 0.0f} * s, tip + Vec2{0.0f, 0.1f} * s, c);
}

void iconLines(Painter& p, int count) {
    // One or two chains of balls beside a pen, on a dark disc: how many strokes the level gives.
    p.fillCircle({}, 0.5f, Color{0.2f, 0.16f, 0.3f, 0.75f});
    const Color ball{1, 1, 1, 1};
    for (int row = 0; row < count; ++row) {
        // Laid out for one or two rows: two sit at 0.12 and -0.14, while a third would land at
        // -0.4 and leave the dark disc.
        const float y = count == 1 ? -0.05f : 0.12f - static_cast<float>(row) * 0.26f;
        for (int i = 0; i < 4; ++i) p.fillCircle({-0.32f + static_cast<float>(i) * 0.13f, y}, 0.055f, ball);
    }
    iconPen(p, {0.24f, 0.05f}, 0.9f);
}

void iconBulb(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.fillCircle({0.0f, 0.1f}, 0.27f, c);
    p.fillRoundedRect({0.0f, -0.2f}, {0.13f, 0.1f}, 0.04f, c);
    p.fillRoundedRect({0.0f, -0.36f}, {0.09f, 0.05f}, 0.03f, c);
    // An arc from 99 to 171 degrees, a faint gleam in the upper left of the glass.
    p.strokeArc({0.0f, 0.1f}, 0.14f, 0.55f * pi, 0.95f * pi, 0.05f, Color{0, 0, 0, 0.25f});
}

void iconSkip(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.fillTriangle({-0.36f, -0.28f}, {-0.36f, 0.28f}, {0.04f, 0.0f}, c);
    p.fillTriangle({-0.02f, -0.28f}, {-0.02f, 0.28f}, {0.32f, 0.0f}, c);
    p.fillRoundedRect({0.38f, 0.0f}, {0.05f, 0.28f}, 0.03f, c);
}

}  // namespace

void addSmashSprites(SpriteLibrary& library) {
    library.add({"drawarea", true, 1.0f, drawDrawArea});
    library.add({"sky/day", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     drawSky(p, a, rgb(120, 200, 245), rgb(225, 246, 255));
                 }});
    library.add({"sky/dusk", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     drawSky(p, a, rgb(255, 170, 140), rgb(255, 232, 190));
                 }});
    library.add({"sky/snow", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     drawSky(p, a, rgb(125, 160, 215), rgb(215, 230, 250));
                 }});
    library.add({"hills/snow", true, 1.0f, drawSnowHills});
    library.add({"pine", false, 0.8f, drawPine});
    library.add({"particle/snow", false, 1.0f, drawSnowflake});
    library.add({"blast", false, 1.0f, drawBlast});
    library.add({"rod", true, 1.0f, drawRod});
    library.add({"spikeball", false, 1.0f, drawSpikeBall});
    library.add({"icon/line/one", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconLines(p, 1); }});
    library.add({"icon/line/two", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconLines(p, 2); }});
    library.add({"icon/hint", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconBulb(p); }});
    library.add({"icon/skip", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconSkip(p); }});
    // The good character in tears, for the fail screen.
    library.add({"hero/sad", false, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     // The arguments are const, so a copy carries the new face. The hero sprite is
                     // looked up when this one is drawn, so it has to be registered in the shared
                     // library by then.
                     SpriteArgs sad = a;
                     sad.face = Face::weeping;
                     SpriteLibrary::instance().draw("hero", p, sad);
                 }});
}

}  // namespace pawline
