#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

namespace {

// ---- coins and stars ----

void drawCoin(Painter& p, const SpriteArgs& a) {
    const Color gold = rgb(255, 196, 40);
    p.fillCircle({0.0f, -0.03f}, 0.48f, rgb(200, 120, 20));
    p.fillCircle({}, 0.48f, rgb(150, 85, 15));
    p.fillCircle({}, 0.45f, Paint::linear({0, 0.45f}, rgb(255, 230, 120), {0, -0.45f}, gold));
    p.strokeCircle({}, 0.33f, 0.05f, rgb(225, 150, 25));
    const auto s = starPoints({}, 0.2f, 0.09f, 5);
    p.fillStarShaped({}, s, rgb(235, 160, 30));
    // A glint that sweeps across now and then.
    const float sweep = std::fmod(a.time * 1.6f / loopPeriod(1.6f / 0.6f) + a.phase, 1.6f) - 0.3f;
    if (sweep < 1.0f) {
        const std::vector<Vec2> clip = [] {
            std::vector<Vec2> c;
            for (int i = 0; i < 32; ++i)
                c.push_back(Vec2{std::cos(static_cast<float>(i) * pi / 16.0f),
                                 std::sin(static_cast<float>(i) * pi / 16.0f)} *
                            0.45f);
            return c;
        }();
        p.pushClip(clip);
        const float x = -0.6f + sweep * 1.2f;
        const Vec2 band[4] = {{x - 0.08f, -0.5f}, {x + 0.04f, -0.5f}, {x + 0.24f, 0.5f}, {x + 0.12f, 0.5f}};
        p.fillPolygon(band, Color{1, 1, 1, 0.55f});
        p.popClip();
    }
    gloss(p, {-0.18f, 0.22f}, {0.1f, 0.05f}, 0.6f, 0.7f);
}

void drawStar(Painter& p, bool filled) {
    const Color fill = filled ? rgb(255, 205, 40) : rgb(190, 195, 210);
    const Color rim = filled ? rgb(190, 110, 20) : rgb(120, 125, 145);
    // Rounded points: a star with a thick round outline.
    const auto pts = starPoints({0.0f, -0.03f}, 0.43f, 0.21f, 5);
    std::vector<Vec2> loop(pts.begin(), pts.end());
    // The stroke widens the star and rounds its points, the fill below closes the middle in the
    // same colour, and the smaller star on top leaves the rim visible.
    p.strokePath(loop, true, 0.1f, rim);
    p.fillStarShaped({0.0f, -0.03f}, pts, rim);
    const auto inner = starPoints({0.0f, -0.03f}, 0.38f, 0.18f, 5);
    p.fillStarShaped({0.0f, -0.03f}, inner, Paint::linear({0, 0.4f}, lighten(fill, 0.4f), {0, -0.4f}, fill));
    if (filled) gloss(p, {-0.08f, 0.12f}, {0.08f, 0.04f}, 0.6f, 0.6f);
}

// ---- buttons, panels, bars ----

void drawButton(Painter& p, const SpriteArgs& a, Color base) {
    const Vec2 h = a.size * 0.5f;
    // Corner, lip and rim all follow the shorter half side, so a wide button keeps the look of a
    // narrow one. A 4 by 1 button has m = 0.5, r = 0.275, lip = 0.07 and rim = 0.03. Its face then
    // spans y from -0.40 to 0.47 and the darker layer reaches down to -0.47, so exactly the lip of
    // 0.07 shows below.
    const float m = std::min(h.x, h.y);
    const float r = m * 0.55f;
    const float lip = m * 0.14f;
    const float rim = m * 0.06f;
    // Drop shadow, the darker lip below, the face, a gloss band.
    p.fillRoundedRect({0.0f, -lip * 0.9f}, h + Vec2{rim * 0.5f, rim * 0.5f}, r, Color{0, 0, 0, 0.18f});
    p.fillRoundedRect({}, h, r, ink(base));
    p.fillRoundedRect({0.0f, -rim * 0.5f}, h - Vec2{rim, rim * 1.5f}, r - rim, shade(base, 0.72f));
    const Vec2 faceHalf{h.x - rim, h.y - rim - lip * 0.5f};
    p.fillRoundedRect({0.0f, lip * 0.5f}, faceHalf, r - rim,
                      Paint::linear({0, h.y}, lighten(base, 0.28f), {0, -h.y}, base));
    // The gloss covers 0.13 to 0.77 of the upper half of the face. Its radius is capped at its own
    // half height, so the corners never outgrow the band.
    p.fillRoundedRect({0.0f, lip * 0.5f + faceHalf.y * 0.45f}, {faceHalf.x - m * 0.18f, faceHalf.y * 0.32f},
                      std::min(r - rim, faceHalf.y * 0.32f), Color{1, 1, 1, 0.28f});
}

void drawPanel(Painter& p, const SpriteArgs& a, Color base, Color border) {
    const Vec2 h = a.size * 0.5f;
    const float m = std::min(h.x, h.y);
    // The second limit keeps nearly square panels from getting very round corners. With half sizes
    // of 1 by 1 the radius is 0.09; with 4 by 1 the short side decides and it is 0.2. The rim
    // below is limited the same way.
    const float r = std::min(m * 0.2f, 0.09f * std::max(h.x, h.y));
    const float rim = std::min(m * 0.05f, 0.03f * std::max(h.x, h.y));
    p.fillRoundedRect({0.0f, -rim * 1.5f}, h, r, Color{0, 0, 0, 0.2f});
    p.fillRoundedRect({}, h, r, border);
    p.fillRoundedRect({}, h - Vec2{rim, rim}, r - rim,
                      Paint::linear({0, h.y}, lighten(base, 0.12f), {0, -h.y}, base));
    // A thin light line inside the border. With the factors above, r is at least three times rim,
    // so the clamp to zero matters only if those factors change.
    p.strokeRoundedRect({}, h - Vec2{rim * 2.2f, rim * 2.2f}, std::max(r - rim * 2.2f, 0.0f), rim * 0.4f,
                        Color{1, 1, 1, 0.35f});
}

void drawBarBack(Painter& p, const SpriteArgs& a) {
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(h.x, h.y);
    p.fillRoundedRect({}, h, r, rgb(60, 50, 80));
    // Shifted down as well as inset, so the lighter edge is 0.32 r thick at the top and 0.16 r at
    // the bottom, which makes the bar look sunken.
    p.fillRoundedRect({0.0f, -r * 0.08f}, h - Vec2{r * 0.16f, r * 0.24f}, r * 0.84f, rgb(35, 28, 50));
}

void drawBarFill(Painter& p, const SpriteArgs& a, Color base) {
    // The box is the filled part itself. No progress value is read here, so the caller shows
    // progress through the size it passes.
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(h.x, h.y);
    p.fillRoundedRect({}, h, r, Paint::linear({0, h.y}, lighten(base, 0.35f), {0, -h.y}, shade(base, 0.85f)));
    p.fillRoundedRect({0.0f, h.y * 0.35f}, {std::max(h.x - r * 0.6f, 0.0f), h.y * 0.22f}, h.y * 0.2f,
                      Color{1, 1, 1, 0.4f});
}

// ---- icons, white, drawn in a unit box ----

void iconHome(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.fillTriangle({-0.42f, 0.02f}, {0.42f, 0.02f}, {0.0f, 0.4f}, c);
    p.fillRoundedRect({0.0f, -0.17f}, {0.28f, 0.22f}, 0.04f, c);
    p.fillRoundedRect({0.0f, -0.24f}, {0.08f, 0.15f}, 0.03f, Color{0, 0, 0, 0.3f});
}

void iconReplay(Painter& p) {
    // The arc runs from 63 to 351 degrees. The triangle sits on its 63 degree end and points
    // clockwise into the gap.
    p.strokeArc({}, 0.3f, 0.35f * pi, 1.95f * pi, 0.12f, Color{1, 1, 1, 1});
    p.fillTriangle({0.08f, 0.2f}, {0.12f, 0.48f}, {0.34f, 0.28f}, Color{1, 1, 1, 1});
}

void iconPlay(Painter& p) {
    p.fillTriangle({-0.22f, -0.32f}, {-0.22f, 0.32f}, {0.32f, 0.0f}, Color{1, 1, 1, 1});
}

void iconNext(Painter& p) {
    p.fillTriangle({-0.34f, -0.28f}, {-0.34f, 0.28f}, {0.05f, 0.0f}, Color{1, 1, 1, 1});
    // Starts 0.05 left of the first triangle's tip, so the two overlap; this is the mirror image
    // of iconPrevious.
    p.fillTriangle({0.0f, -0.28f}, {0.0f, 0.28f}, {0.38f, 0.0f}, Color{1, 1, 1, 1});
}

void iconSettings(Painter& p) {
    const auto teeth = starPoints({}, 0.42f, 0.32f, 8);
    p.fillStarShaped({}, teeth, Color{1, 1, 1, 1});
    // Has the inner radius of the star, so it fills the notches into a round wheel and leaves the
    // eight points as teeth.
    p.fillCircle({}, 0.32f, Color{1, 1, 1, 1});
    p.fillCircle({}, 0.13f, Color{0, 0, 0, 0.35f});
}

void iconSound(Painter& p, bool on) {
    const Color c{1, 1, 1, 1};
    p.fillRect({-0.24f, 0.0f}, {0.1f, 0.12f}, c);
    const Vec2 cone[4] = {{-0.16f, -0.12f}, {0.06f, -0.32f}, {0.06f, 0.32f}, {-0.16f, 0.12f}};
    p.fillPolygon(cone, c);
    if (on) {
        // Both waves are centred on the cone's mouth at x = 0.06 and open 54 degrees up and down.
        // The muted version draws a cross in the same place.
        p.strokeArc({0.06f, 0.0f}, 0.16f, -0.3f * pi, 0.3f * pi, 0.06f, c);
        p.strokeArc({0.06f, 0.0f}, 0.3f, -0.3f * pi, 0.3f * pi, 0.06f, c);
    } else {
        p.line({0.15f, -0.14f}, {0.4f, 0.14f}, 0.07f, c);
        p.line({0.15f, 0.14f}, {0.4f, -0.14f}, 0.07f, c);
    }
}

void iconMusic(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.fillEllipse({-0.16f, -0.24f}, {0.12f, 0.09f}, c, 0.4f);
    p.fillEllipse({0.2f, -0.16f}, {0.12f, 0.09f}, c, 0.4f);
    p.line({-0.07f, -0.22f}, {-0.07f, 0.32f}, 0.06f, c);
    p.line({0.29f, -0.14f}, {0.29f, 0.4f}, 0.06f, c);
    // The beam rises by 0.08 from left to right, the same as the difference between the stem tops,
    // so both stems end inside it.
    const Vec2 beam[4] = {{-0.1f, 0.26f}, {0.32f, 0.34f}, {0.32f, 0.44f}, {-0.1f, 0.36f}};
    p.fillPolygon(beam, c);
}

void iconLock(Painter& p) {
    const Color c{1, 1, 1, 1};
    // The shackle and body use the same numbers as drawLockBadge in the menu sprites; change both
    // to keep the two locks alike. The legs run 0.06 into the body, so no gap shows.
    p.strokeArc({0.0f, 0.08f}, 0.18f, 0.0f, pi, 0.09f, c);
    p.line({-0.18f, 0.08f}, {-0.18f, -0.02f}, 0.09f, c);
    p.line({0.18f, 0.08f}, {0.18f, -0.02f}, 0.09f, c);
    p.fillRoundedRect({0.0f, -0.18f}, {0.3f, 0.22f}, 0.06f, c);
    p.fillCircle({0.0f, -0.15f}, 0.05f, Color{0, 0, 0, 0.4f});
    p.fillRect({0.0f, -0.23f}, {0.02f, 0.06f}, Color{0, 0, 0, 0.4f});
}

void iconClose(Painter& p) {
    p.line({-0.26f, -0.26f}, {0.26f, 0.26f}, 0.13f, Color{1, 1, 1, 1});
    p.line({-0.26f, 0.26f}, {0.26f, -0.26f}, 0.13f, Color{1, 1, 1, 1});
}

void iconCheck(Painter& p) {
    const Vec2 pts[3] = {{-0.3f, 0.0f}, {-0.08f, -0.22f}, {0.32f, 0.24f}};
    LineStyle s;
    s.startWidth = s.endWidth = 0.14f;
    s.startColor = s.endColor = Color{1, 1, 1, 1};
    p.polyline(pts, s);
}

void iconAd(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.fillRoundedRect({-0.06f, 0.0f}, {0.28f, 0.2f}, 0.06f, c);
    p.fillTriangle({0.2f, 0.0f}, {0.42f, 0.18f}, {0.42f, -0.18f}, c);
    p.fillTriangle({-0.14f, -0.1f}, {-0.14f, 0.1f}, {0.04f, 0.0f}, Color{0, 0, 0, 0.35f});
}

void iconStore(Painter& p) {
    const Color c{1, 1, 1, 1};
    // The handle's ends lie 0.02 below the top of the bag, so the two shapes join.
    p.strokeArc({0.0f, 0.12f}, 0.14f, 0.0f, pi, 0.06f, c);
    const Vec2 bag[4] = {{-0.3f, 0.14f}, {0.3f, 0.14f}, {0.36f, -0.36f}, {-0.36f, -0.36f}};
    p.fillPolygon(bag, c);
}

void iconInk(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.fillCircle({0.0f, -0.12f}, 0.26f, c);
    // The base corners lie on the circle: 0.1 above its centre, a radius of 0.26 gives a half
    // width of 0.24. Moving or resizing either shape alone puts a step into the drop's outline.
    p.fillTriangle({-0.24f, -0.02f}, {0.24f, -0.02f}, {0.0f, 0.42f}, c);
    p.fillEllipse({-0.08f, -0.06f}, {0.06f, 0.1f}, Color{0, 0, 0, 0.2f}, 0.3f);
}

void iconClock(Painter& p) {
    const Color c{1, 1, 1, 1};
    p.strokeCircle({}, 0.34f, 0.09f, c);
    p.line({}, {0.0f, 0.2f}, 0.07f, c);
    p.line({}, {0.15f, -0.06f}, 0.07f, c);
    p.fillRoundedRect({0.0f, 0.45f}, {0.1f, 0.04f}, 0.03f, c);
}

void drawSpinWheel(Painter& p, const SpriteArgs&) {
    const Color slices[] = {rgb(255, 90, 95),   rgb(255, 190, 50), rgb(90, 200, 120), rgb(80, 170, 255),
                            rgb(180, 110, 240), rgb(255, 140, 60), rgb(60, 210, 200), rgb(250, 110, 180)};
    p.fillCircle({}, 0.5f, rgb(90, 50, 30));
    p.fillCircle({}, 0.47f, rgb(255, 210, 90));
    // Eight slices of 45 degrees; the count, the angle and the colour table must change together.
    // Slice 0 starts on the right and they run anticlockwise, so slice 2 starts straight up and a
    // border, not the middle of a slice, is at the top.
    for (int i = 0; i < 8; ++i) {
        const float a0 = static_cast<float>(i) * pi / 4.0f, a1 = a0 + pi / 4.0f;
        p.fillPie({}, 0.42f, a0, a1, Paint::radial({}, 0.42f, lighten(slices[i], 0.3f), slices[i]));
        p.line({}, Vec2{std::cos(a0), std::sin(a0)} * 0.42f, 0.012f, Color{1, 1, 1, 0.8f});
        // Radius 0.445 is the middle of the gold ring, between the slices at 0.42 and its edge at
        // 0.47.
        const Vec2 dot = Vec2{std::cos(a0), std::sin(a0)} * 0.445f;
        p.fillCircle(dot, 0.018f, Color{1, 1, 0.9f, 1});
    }
    // Drawn last to cover the point where all slices and lines meet.
    circle(p, {}, 0.09f, rgb(255, 220, 100), 0.02f);
    gloss(p, {-0.05f, 0.04f}, {0.03f, 0.02f}, 0.6f, 0.6f);
}

void drawToggle(Painter& p, const SpriteArgs& a, bool on) {
    const Vec2 h = a.size * 0.5f;
    const float r = std::min(h.x, h.y);
    const Color track = on ? rgb(90, 205, 110) : rgb(170, 175, 190);
    p.fillRoundedRect({}, h, r, ink(track));
    p.fillRoundedRect({}, h - Vec2{r * 0.12f, r * 0.12f}, r * 0.88f, track);
    // The knob's centre coincides with that of the rounded end. A 2 by 1 toggle has r = 0.5, so
    // the knob sits at 0.5 or -0.5. There is no position in between, as the state is part of the
    // sprite's name.
    const float x = on ? h.x - r : -h.x + r;
    p.fillCircle({x, -r * 0.08f}, r * 0.8f, Color{0, 0, 0, 0.2f});
    p.fillCircle({x, 0.0f}, r * 0.76f, Paint::linear({0, r}, Color{1, 1, 1, 1}, {0, -r}, rgb(225, 228, 235)));
}

void drawTile(Painter& p, const SpriteArgs& a, bool done) {
    const Color base = done ? rgb(255, 180, 60) : rgb(150, 140, 175);
    drawButton(p, a, base);
}

}  // namespace

void addUiSprites(SpriteLibrary& library) {
    library.add({"coin", false, 1.0f, drawCoin});
    library.add({"star", false, 1.0f, [](Painter& p, const SpriteArgs&) { drawStar(p, true); }});
    library.add({"star/empty", false, 1.0f, [](Painter& p, const SpriteArgs&) { drawStar(p, false); }});
    library.add({"heart", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     heart(p, {0.0f, 0.0f}, 0.42f, rgb(245, 70, 100), 0.03f);
                 }});
    const std::pair<const char*, Color> buttons[] = {
        {"button/green", rgb(95, 205, 90)},    {"button/blue", rgb(70, 160, 250)},
        {"button/orange", rgb(255, 160, 40)},  {"button/red", rgb(245, 85, 85)},
        {"button/purple", rgb(165, 110, 235)}, {"button/yellow", rgb(255, 205, 50)},
        {"button/grey", rgb(160, 165, 180)},
    };
    for (auto& [name, color] : buttons) {
        // The recipe outlives this array, so it must hold the colour by value. The plain copy also
        // avoids capturing a structured binding, which C++ does not allow before C++20.
        const Color base = color;
        library.add({name, true, 1.0f, [base](Painter& p, const SpriteArgs& a) { drawButton(p, a, base); }});
    }
    // The plain name has the same colour as "button/green"; the two are set separately.
    library.add(
        {"button", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawButton(p, a, rgb(95, 205, 90)); }});
    library.add({"panel", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     drawPanel(p, a, rgb(255, 250, 240), rgb(120, 85, 60));
                 }});
    library.add({"panel/blue", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     drawPanel(p, a, rgb(120, 190, 255), rgb(40, 80, 150));
                 }});
    library.add({"panel/dark", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     // Skips drawPanel, so this one has no border, shadow or inner line, just a
                     // single translucent layer.
                     const Vec2 h = a.size * 0.5f;
                     p.fillRoundedRect({}, h, std::min(h.x, h.y) * 0.25f, Color{0.1f, 0.08f, 0.18f, 0.6f});
                 }});
    library.add({"panel/header", true, 1.0f,
                 [](Painter& p, const SpriteArgs& a) { drawButton(p, a, rgb(255, 120, 90)); }});
    library.add({"bar/back", true, 1.0f, drawBarBack});
    library.add({"bar/fill", true, 1.0f,
                 [](Painter& p, const SpriteArgs& a) { drawBarFill(p, a, rgb(90, 200, 255)); }});
    library.add({"bar/green", true, 1.0f,
                 [](Painter& p, const SpriteArgs& a) { drawBarFill(p, a, rgb(110, 215, 90)); }});
    library.add({"bar/orange", true, 1.0f,
                 [](Painter& p, const SpriteArgs& a) { drawBarFill(p, a, rgb(255, 170, 50)); }});
    library.add({"icon/home", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconHome(p); }});
    library.add({"icon/replay", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconReplay(p); }});
    library.add({"icon/play", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconPlay(p); }});
    library.add({"icon/next", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconNext(p); }});
    library.add({"icon/settings", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconSettings(p); }});
    library.add({"icon/sound", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconSound(p, true); }});
    library.add({"icon/sound/off", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconSound(p, false); }});
    library.add({"icon/music", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconMusic(p); }});
    library.add({"icon/lock", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconLock(p); }});
    library.add({"icon/close", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconClose(p); }});
    library.add({"icon/check", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconCheck(p); }});
    library.add({"icon/ad", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconAd(p); }});
    library.add({"icon/store", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconStore(p); }});
    library.add({"icon/ink", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconInk(p); }});
    library.add({"icon/clock", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconClock(p); }});
    library.add({"wheel/spin", false, 1.0f, drawSpinWheel});
    library.add({"wheel/pointer", false, 0.7f, [](Painter& p, const SpriteArgs&) {
                     p.fillTriangle({-0.3f, 0.3f}, {0.3f, 0.3f}, {0.0f, -0.45f}, rgb(120, 40, 40));
                     // Slightly smaller than the dark triangle beneath, which shows around it as
                     // an outline.
                     p.fillTriangle({-0.24f, 0.27f}, {0.24f, 0.27f}, {0.0f, -0.36f}, rgb(240, 70, 70));
                     p.fillCircle({0.0f, 0.3f}, 0.12f, rgb(255, 210, 80));
                 }});
    library.add({"toggle/on", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawToggle(p, a, true); }});
    library.add({"toggle/off", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawToggle(p, a, false); }});
    // Tiles are ordinary buttons in two colours; the locked one draws no lock itself.
    library.add({"tile/done", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawTile(p, a, true); }});
    library.add({"tile/locked", true, 1.0f, [](Painter& p, const SpriteArgs& a) { drawTile(p, a, false); }});
}

}  // namespace pawline
