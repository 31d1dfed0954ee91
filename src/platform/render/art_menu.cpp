/*
 * Draws the flat white button icons, the paw mark, the loading bird and the lock badge, and
 * registers each under a string name. addMenuSprites has to run before those names can be drawn;
 * the library then calls the stored function with a painter and the sprite arguments. The drawings
 * use fixed coordinates in a box one unit wide, and only the bird reads its arguments, to flap in
 * time.
 */
#include <cmath>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

namespace {

// ---- white icons of the home screen's corner buttons, drawn in a unit box ----

void iconMore(Painter& p) {
    const Color c{1, 1, 1, 1};
    for (const Vec2 at : {Vec2{-0.17f, 0.17f}, Vec2{0.17f, 0.17f}, Vec2{-0.17f, -0.17f}}) {
        p.fillRoundedRect(at, {0.13f, 0.13f}, 0.05f, c);
    }
    // The fourth square is a plus: there is always another game.
    p.fillRoundedRect({0.17f, -0.17f}, {0.13f, 0.04f}, 0.03f, c);
    p.fillRoundedRect({0.17f, -0.17f}, {0.04f, 0.13f}, 0.03f, c);
}

std::vector<Vec2> shieldPoints() {
    // The right half, top to tip, as a curve; the left half mirrors it.
    std::vector<Vec2> right{{0.0f, 0.42f}, {0.34f, 0.3f}};
    // A quadratic Bezier curve from shoulder to tip; at t = 0.5 it passes through (0.255, -0.135).
    // The loop starts at 1 because the shoulder is already in the list.
    const Vec2 from{0.34f, 0.3f}, control{0.34f, -0.2f}, to{0.0f, -0.44f};
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        right.push_back(from * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + to * (t * t));
    }
    std::vector<Vec2> pts = right;
    // Going back up from the point before the tip and stopping at index 1 leaves out the tip and
    // the top, which lie on the axis and would be doubled. Twelve points on the right and ten
    // mirrored ones make 22.
    for (size_t i = right.size() - 2; i >= 1; --i) pts.push_back({-right[i].x, right[i].y});
    return pts;
}

void iconPrivacy(Painter& p) {
    const auto shield = shieldPoints();
    p.fillStarShaped({0.0f, 0.0f}, shield, Color{1, 1, 1, 1});
    const Vec2 tick[3] = {{-0.14f, 0.0f}, {-0.03f, -0.12f}, {0.16f, 0.12f}};
    LineStyle s;
    s.startWidth = s.endWidth = 0.08f;
    s.startColor = s.endColor = Color{0, 0, 0, 0.35f};
    p.polyline(tick, s);
}

void iconRate(Painter& p) {
    const auto pts = starPoints({0.0f, -0.02f}, 0.44f, 0.2f, 5);
    p.fillStarShaped({0.0f, -0.02f}, pts, Color{1, 1, 1, 1});
}

void iconPrevious(Painter& p) {
    p.fillTriangle({0.34f, -0.28f}, {0.34f, 0.28f}, {-0.05f, 0.0f}, Color{1, 1, 1, 1});
    p.fillTriangle({0.0f, -0.28f}, {0.0f, 0.28f}, {-0.38f, 0.0f}, Color{1, 1, 1, 1});
}

void iconArrow(Painter& p, float direction) {
    const Color c{1, 1, 1, 1};
    const Vec2 tip{0.3f * direction, 0.0f};
    // The shaft ends at 0.08, past the head's base at -0.04, so the two join without a gap.
    // direction is 1 or -1 and mirrors every x.
    p.line({-0.28f * direction, 0.0f}, {0.08f * direction, 0.0f}, 0.14f, c);
    p.fillTriangle(tip, {-0.04f * direction, 0.3f}, {-0.04f * direction, -0.3f}, c);
}

void iconHeart(Painter& p) {
    p.fillPolygon(heartPoints({0.0f, -0.02f}, 0.8f), Color{1, 1, 1, 1});
}

void iconQuit(Painter& p) {
    const Color c{1, 1, 1, 1};
    // The arc runs from 117 to 423 degrees, leaving 54 degrees open at the top for the upright
    // stroke.
    p.strokeArc({0.0f, -0.04f}, 0.3f, 0.65f * pi, 2.35f * pi, 0.1f, c);
    p.line({0.0f, 0.4f}, {0.0f, 0.02f}, 0.1f, c);
}

/// A paw print: the game's mark on the logo and the loading screen.
void drawPaw(Painter& p, const SpriteArgs&) {
    const Color fill = rgb(255, 255, 255);
    p.fillEllipse({0.0f, -0.14f}, {0.24f, 0.2f}, fill);
    const Vec2 toes[4] = {{-0.3f, 0.1f}, {-0.11f, 0.3f}, {0.11f, 0.3f}, {0.3f, 0.1f}};
    for (const Vec2& t : toes) p.fillEllipse(t, {0.1f, 0.13f}, fill, t.x * -0.8f);
}

/// The loading screen's bird: a round, flapping little bird.
void drawBird(Painter& p, const SpriteArgs& a) {
    const Color body = rgb(255, 150, 70);
    const Color belly = rgb(255, 225, 170);
    // Scaled to run from 0 to 1. Both wings use it, so they rise and turn together.
    const float flap = std::sin(a.time * loopRate(14.0f) + a.phase) * 0.5f + 0.5f;
    shadow(p, {0.0f, -0.44f}, {0.26f, 0.04f}, 0.12f);
    // Back wing, body, belly, front wing.
    ellipse(p, {0.16f, 0.06f + flap * 0.1f}, {0.2f, 0.1f}, shade(body, 0.85f), 0.03f, 0.6f + flap * 0.6f);
    circle(p, {0.0f, 0.0f}, 0.34f, body, 0.035f);
    ellipse(p, {0.04f, -0.12f}, {0.2f, 0.15f}, belly, 0.0f);
    ellipse(p, {-0.14f, 0.02f + flap * 0.12f}, {0.2f, 0.1f}, lighten(body, 0.15f), 0.03f,
            -0.5f - flap * 0.7f);
    // Beak and tuft.
    p.fillTriangle({0.3f, 0.06f}, {0.46f, 0.0f}, {0.3f, -0.06f}, rgb(255, 200, 40));
    ellipse(p, {-0.02f, 0.36f}, {0.05f, 0.09f}, body, 0.025f, 0.3f);
    FaceStyle style;
    style.centre = {0.12f, 0.1f};
    style.eyeSpacing = 0.16f;
    style.eyeSize = 0.055f;
    style.mouth = {0.0f, -0.5f};
    // The sizes of the happy mouth are all multiples of this width, so 0 leaves the beak as the
    // only mouth.
    style.mouthWidth = 0.0f;
    face(p, style, Face::happy, a.time, a.phase);
    gloss(p, {-0.12f, 0.18f}, {0.08f, 0.04f}, 0.4f, 0.6f);
}

/// A round badge with a lock, for locked modes and tiles.
void drawLockBadge(Painter& p, const SpriteArgs&) {
    circle(p, {}, 0.46f, rgb(255, 196, 60), 0.05f);
    // The lock is drawn in white and coloured by the tint. restore() has to come before the gloss,
    // or the gloss would be shrunk and tinted too.
    p.save();
    p.scale({0.8f, 0.8f});
    p.setTint(rgb(120, 70, 20));
    const Color c{1, 1, 1, 1};
    p.strokeArc({0.0f, 0.08f}, 0.18f, 0.0f, pi, 0.09f, c);
    // The legs carry on from the ends of the half circle and stop at -0.02, inside the body, whose
    // top edge is at 0.04.
    p.line({-0.18f, 0.08f}, {-0.18f, -0.02f}, 0.09f, c);
    p.line({0.18f, 0.08f}, {0.18f, -0.02f}, 0.09f, c);
    p.fillRoundedRect({0.0f, -0.18f}, {0.3f, 0.22f}, 0.06f, c);
    p.restore();
    gloss(p, {-0.16f, 0.2f}, {0.12f, 0.06f}, 0.5f, 0.6f);
}

}  // namespace

void addMenuSprites(SpriteLibrary& library) {
    library.add({"icon/more", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconMore(p); }});
    library.add({"icon/privacy", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconPrivacy(p); }});
    library.add({"icon/rate", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconRate(p); }});
    library.add({"icon/previous", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconPrevious(p); }});
    library.add({"icon/arrow/left", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconArrow(p, -1.0f); }});
    library.add({"icon/arrow/right", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconArrow(p, 1.0f); }});
    library.add({"icon/heart", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconHeart(p); }});
    library.add({"icon/quit", false, 1.0f, [](Painter& p, const SpriteArgs&) { iconQuit(p); }});
    library.add({"paw", false, 1.0f, drawPaw});
    library.add({"bird", false, 1.0f, drawBird});
    library.add({"badge/lock", false, 1.0f, drawLockBadge});
}

}  // namespace pawline
