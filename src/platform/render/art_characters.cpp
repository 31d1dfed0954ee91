/*
 * Paints the dogs, bees, monsters, the chick and the bubbles, and registers them in a
 * SpriteLibrary under names such as "dog/0". A skin table in addCharacterSprites supplies the
 * colours and features of each dog, bee and monster; a lambda keeps one skin and hands it to the
 * family's draw function together with the SpriteArgs. The draw functions keep no state: movement
 * comes from a.time and a.phase, expression from a.face. They paint from back to front, so moving
 * a call changes what covers what. Coordinates are box units around the origin, with the feet near
 * y = -0.47.
 */
#include <cmath>
#include <string>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

namespace {

constexpr float line = 0.022f;  // outline thickness of characters, in box units

// ---- dogs ----

enum class Ears { floppy, pointy, small, fluffy };

// The skin table fills this by position, so reordering fields would silently shift colours and
// flags; a new field belongs at the end, with a default. The ear style decides more than the ears:
// pointy also brings the light patches around the eyes, and fluffy replaces the smooth body and
// head with curls.
struct DogSkin {
    Color fur;
    Color ears;
    Color light;  // muzzle, belly, paws
    Color collar;
    Ears earStyle = Ears::floppy;
    Color iris{0.12f, 0.09f, 0.1f, 1};
    bool spots = false;  // dalmatian
    bool mask = false;   // pug's dark muzzle
    bool eyePatch = false;
};

// Paints in two passes: first all circles enlarged by the outline thickness in the ink colour,
// then all of them at true size in the fill. Outlining circle by circle would leave ink lines
// where neighbours overlap. Without an outline the first pass is skipped. The curls reach 1.07 r
// from the centre (0.62 + 0.45), plus the outline, so r is not the full extent.
void fluffyBall(Painter& p, Vec2 c, float r, Color fill, bool outline) {
    // A poodle's curls: a ring of small circles around a core.
    for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
        const float extra = pass == 0 ? line : 0.0f;
        const Color col = pass == 0 ? ink(fill) : fill;
        // Neighbouring curls sit about 0.47 r apart and are 0.45 r in radius, so they overlap into
        // a closed ring; the core circle then fills the middle.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * pi / 4.0f;
            p.fillCircle(c + Vec2{std::cos(a), std::sin(a)} * r * 0.62f, r * 0.45f + extra, col);
        }
        p.fillCircle(c, r * 0.7f + extra, col);
    }
}

// Draws one dog from back to front: shadow, tail, upright ears, body, paws, head, hanging ears,
// face, collar. The ears are split into two places because pointy ones must be covered by the head
// while the others must cover it.
void drawDog(Painter& p, const SpriteArgs& a, const DogSkin& s) {
    // Swings by 0.08 either way, which moves the tail tip between y = -0.18 and -0.02. The phase
    // lets dogs sharing the same time wag out of step.
    const float wag = std::sin(a.time * loopRate(9.0f) + a.phase) * 0.08f;
    shadow(p, {0.0f, -0.47f}, {0.3f, 0.045f});
    // Tail behind the body, wagging.
    capsule(p, {0.2f, -0.3f}, {0.36f + wag * 0.3f, -0.1f + wag}, 0.045f, s.fur, line);
    // Pointy ears stand behind the head.
    if (s.earStyle == Ears::pointy) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 base{side * 0.16f, 0.3f};
            const Vec2 tri[3] = {base + Vec2{-0.1f, -0.05f}, base + Vec2{0.1f, -0.05f},
                                 base + Vec2{side * 0.05f, 0.2f}};
            // A slightly larger triangle in ink goes down first and shows around the ear as its
            // outline.
            const Vec2 rim[3] = {tri[0] + Vec2{-0.03f, -0.02f}, tri[1] + Vec2{0.03f, -0.02f},
                                 tri[2] + Vec2{0, 0.035f}};
            p.fillPolygon(rim, ink(s.ears));
            p.fillPolygon(tri, s.ears);
            const Vec2 inner[3] = {base + Vec2{-0.05f, -0.02f}, base + Vec2{0.05f, -0.02f},
                                   base + Vec2{side * 0.04f, 0.12f}};
            p.fillPolygon(inner, Color{1.0f, 0.75f, 0.78f, 1});
        }
    }
    // Body, belly, paws.
    if (s.earStyle == Ears::fluffy) {
        // Curly dogs get no belly patch; their light colour still shows on paws and muzzle.
        fluffyBall(p, {0.0f, -0.22f}, 0.25f, s.fur, true);
    } else {
        ellipse(p, {0.0f, -0.22f}, {0.25f, 0.21f}, s.fur, line);
        p.fillEllipse({0.0f, -0.27f}, {0.14f, 0.13f}, s.light);
    }
    if (s.spots) {
        p.fillCircle({-0.15f, -0.15f}, 0.04f, Color{0.17f, 0.17f, 0.19f, 1});
        p.fillCircle({0.16f, -0.28f}, 0.035f, Color{0.17f, 0.17f, 0.19f, 1});
        p.fillCircle({0.1f, -0.1f}, 0.025f, Color{0.17f, 0.17f, 0.19f, 1});
    }
    for (float side : {-1.0f, 1.0f}) {
        ellipse(p, {side * 0.11f, -0.43f}, {0.075f, 0.05f}, s.light, line);
        p.line({side * 0.11f, -0.45f}, {side * 0.11f, -0.41f}, 0.012f, withAlpha(ink(s.light), 0.6f));
    }
    // Head.
    const Vec2 head{0.0f, 0.13f};
    if (s.earStyle == Ears::fluffy) {
        // The topknot comes before the head so that the head's curls hide its lower half.
        fluffyBall(p, head + Vec2{0.0f, 0.16f}, 0.13f, s.fur, true);
        fluffyBall(p, head, 0.27f, s.fur, true);
    } else {
        circle(p, head, 0.27f, s.fur, line);
    }
    gloss(p, head + Vec2{-0.1f, 0.14f}, {0.08f, 0.04f}, 0.35f, 0.5f);
    // The head has just covered whatever lay beneath it, so it needs spots of its own.
    if (s.spots) {
        p.fillCircle(head + Vec2{0.15f, 0.12f}, 0.045f, Color{0.17f, 0.17f, 0.19f, 1});
        p.fillCircle(head + Vec2{-0.19f, -0.02f}, 0.03f, Color{0.17f, 0.17f, 0.19f, 1});
    }
    // Placed at the height of the face's centre and half an eyeSpacing to the side, and painted
    // before the face so that the eye stays on top.
    if (s.eyePatch) p.fillEllipse(head + Vec2{0.1f, 0.05f}, {0.1f, 0.09f}, shade(s.fur, 0.7f), -0.3f);
    // Muzzle and nose.
    const Color muzzle = s.mask ? Color{0.36f, 0.25f, 0.2f, 1} : s.light;
    p.fillEllipse(head + Vec2{0.0f, -0.1f}, {0.15f, 0.1f}, muzzle);
    if (s.earStyle == Ears::pointy) {
        // A husky's white mask around the eyes.
        p.fillEllipse(head + Vec2{-0.09f, 0.02f}, {0.09f, 0.08f}, s.light);
        p.fillEllipse(head + Vec2{0.09f, 0.02f}, {0.09f, 0.08f}, s.light);
    }
    // Must follow the light eye patches: they reach down to 0.06 below the head's centre and would
    // cover the top of the nose.
    p.fillEllipse(head + Vec2{0.0f, -0.05f}, {0.055f, 0.038f}, Color{0.13f, 0.09f, 0.09f, 1});
    p.fillEllipse(head + Vec2{-0.015f, -0.038f}, {0.018f, 0.01f}, Color{1, 1, 1, 0.7f});
    // Floppy or small ears hang over the sides of the head.
    if (s.earStyle == Ears::floppy || s.earStyle == Ears::small) {
        const bool small = s.earStyle == Ears::small;
        for (float side : {-1.0f, 1.0f}) {
            // Adding side puts the two ears 2 radians apart in the swing, so they do not flap as
            // one.
            const float flap = std::sin(a.time * loopRate(3.0f) + a.phase + side) * 0.04f;
            const Vec2 at = head + Vec2{side * (small ? 0.2f : 0.24f), small ? 0.13f : 0.04f};
            const Vec2 radii = small ? Vec2{0.07f, 0.06f} : Vec2{0.085f, 0.16f};
            // Multiplying by side mirrors the tilt, which stays between 0.31 and 0.39 radians.
            ellipse(p, at, radii, s.ears, line, side * (0.35f + flap));
        }
    } else if (s.earStyle == Ears::fluffy) {
        fluffyBall(p, head + Vec2{-0.26f, -0.02f}, 0.1f, shade(s.fur, 0.93f), true);
        fluffyBall(p, head + Vec2{0.26f, -0.02f}, 0.1f, shade(s.fur, 0.93f), true);
    }
    FaceStyle fs;
    fs.centre = head + Vec2{0.0f, 0.05f};
    fs.eyeSpacing = 0.2f;
    fs.eyeSize = 0.052f;
    fs.mouth = {0.0f, -0.17f};
    fs.mouthWidth = 0.085f;
    fs.iris = s.iris;
    // Comes after the muzzle, patches and ears, so that the expression is never hidden by the
    // skin's markings.
    face(p, fs, a.face, a.time, a.phase);
    // Collar with a tag.
    capsule(p, {-0.15f, -0.06f}, {0.15f, -0.06f}, 0.028f, s.collar, 0.012f);
    circle(p, {0.0f, -0.1f}, 0.032f, Color{1.0f, 0.8f, 0.2f, 1}, 0.01f);
}

// ---- bees ----

struct BeeSkin {
    // Filled by position like the dog's skin; the bees in the table leave wing at its default.
    Color body;
    Color stripe;
    Color wing{0.92f, 0.97f, 1.0f, 0.75f};
};

// Lists n points counter-clockwise from the +x end, without repeating the first one at the end.
// The points lie on the ellipse, so the polygon stays just inside it: with 40 points and a radius
// of 0.36 the gap is about 0.001.
std::vector<Vec2> ellipsePolygon(Vec2 c, Vec2 radii, int n) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(n) * 2.0f * pi;
        out.push_back(c + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    return out;
}

// Draws a bee heading towards +x: the stinger is at the left end, the face and antennae are on the
// right, and the stripes keep to the rear half and the middle.
void drawBee(Painter& p, const SpriteArgs& a, const BeeSkin& s) {
    // Runs between 0.55 and 1; the absolute value gives two beats for each turn of the sine.
    const float flap = 0.55f + 0.45f * std::fabs(std::sin(a.time * loopRate(38.0f) + a.phase));
    const Vec2 body{0.0f, -0.06f};
    const Vec2 radii{0.36f, 0.29f};
    // Wings behind the body, beating.
    for (int i = 0; i < 2; ++i) {
        // The wing rises as it grows, so its lower end stays tucked behind the body, whose top is
        // at 0.23: before tilting, that end is at 0.09 with flap 1 and near 0.14 with flap 0.55.
        const Vec2 at{i == 0 ? -0.1f : 0.08f, 0.2f + 0.08f * flap};
        const Vec2 wr{0.13f, 0.19f * flap};
        p.fillEllipse(at, {wr.x + 0.018f, wr.y + 0.018f}, Color{0.35f, 0.45f, 0.6f, 0.8f},
                      i == 0 ? 0.45f : -0.25f);
        p.fillEllipse(at, wr, s.wing, i == 0 ? 0.45f : -0.25f);
        p.fillEllipse(at + Vec2{-0.03f, 0.04f}, {wr.x * 0.4f, wr.y * 0.35f}, Color{1, 1, 1, 0.6f}, 0.4f);
    }
    // Stinger at the back.
    p.fillTriangle({-0.33f, -0.02f}, {-0.33f, -0.16f}, {-0.49f, -0.1f}, ink(s.body));
    p.fillTriangle({-0.33f, -0.04f}, {-0.33f, -0.14f}, {-0.45f, -0.1f}, s.stripe);
    // Body with stripes kept inside it.
    ellipse(p, body, radii, s.body, line);
    // Built from the same centre and radii as the body, so the two must change together or the
    // stripes will spill out or stop short.
    const auto clip = ellipsePolygon(body, radii, 40);
    p.pushClip(clip);
    // The stripes are 0.4 tall to each side, more than the body's 0.29, and rely on the clip to
    // round off their ends.
    for (float x : {-0.2f, 0.0f}) p.fillRect({x, body.y}, {0.055f, 0.4f}, s.stripe);
    p.fillEllipse(body + Vec2{0.0f, -0.2f}, {0.4f, 0.12f}, Color{0.0f, 0.0f, 0.0f, 0.12f});
    // Must come before the antennae, legs and face, parts of which lie outside the body and would
    // be cut away.
    p.popClip();
    gloss(p, body + Vec2{-0.08f, 0.17f}, {0.12f, 0.05f}, 0.45f, 0.2f);
    // Antennae.
    for (float dx : {0.1f, 0.2f}) {
        p.line({dx + 0.02f, 0.18f}, {dx + 0.08f, 0.36f}, 0.022f, ink(s.body));
        p.fillCircle({dx + 0.08f, 0.37f}, 0.035f, ink(s.body));
    }
    // A little leg pair under the body.
    p.line({-0.05f, -0.33f}, {-0.08f, -0.42f}, 0.025f, ink(s.body));
    p.line({0.1f, -0.33f}, {0.12f, -0.42f}, 0.025f, ink(s.body));
    FaceStyle fs;
    fs.centre = {0.17f, 0.0f};
    fs.eyeSpacing = 0.16f;
    fs.eyeSize = 0.052f;
    fs.mouth = {0.01f, -0.12f};
    fs.mouthWidth = 0.08f;
    fs.angryBrows = true;
    fs.cheeks = true;
    face(p, fs, a.face, a.time, a.phase);
}

// ---- Vidu Re Rivar: enemies, the good character, the stroke's bubbles ----

struct MonsterSkin {
    // The three flags are independent of each other, so a skin may combine them; the table sets
    // them by position.
    Color body;
    Color belly;
    bool horns = false;
    bool oneEye = false;
    bool spikes = false;
};

// Draws a monster from back to front. Horns and spikes precede the body, which hides their bases,
// and the face comes last in one of two ways: a single eye with a grin, or the shared face.
void drawMonster(Painter& p, const SpriteArgs& a, const MonsterSkin& s) {
    shadow(p, {0.0f, -0.47f}, {0.32f, 0.045f});
    const float wobble = std::sin(a.time * loopRate(4.0f) + a.phase) * 0.015f;
    if (s.horns) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 tri[3] = {{side * 0.12f, 0.26f}, {side * 0.26f, 0.2f}, {side * 0.27f, 0.45f}};
            // The larger triangle behind each horn forms its outline. Its base corners, like the
            // horn's, fall inside the body's ellipse, so no cut edge shows.
            const Vec2 rim[3] = {{side * 0.09f, 0.24f}, {side * 0.29f, 0.17f}, {side * 0.28f, 0.5f}};
            p.fillPolygon(rim, Color{0.3f, 0.22f, 0.2f, 1});
            p.fillPolygon(tri, Color{1.0f, 0.95f, 0.85f, 1});
        }
    }
    if (s.spikes) {
        for (int i = -2; i <= 2; ++i) {
            const float x = static_cast<float>(i) * 0.11f;
            // The tips drop towards the sides to follow the round body: 0.36 in the middle, 0.327
            // next to it and 0.294 at the ends.
            const Vec2 tri[3] = {{x - 0.06f, 0.22f}, {x + 0.06f, 0.22f}, {x, 0.36f - std::fabs(x) * 0.3f}};
            p.fillPolygon(tri, ink(s.body));
        }
    }
    // A soft blob body: an ellipse squashed slightly with its breath.
    ellipse(p, {0.0f, -0.05f}, {0.38f + wobble, 0.38f - wobble}, s.body, line);
    p.fillEllipse({0.0f, -0.17f}, {0.24f, 0.2f}, s.belly);
    gloss(p, {-0.15f, 0.18f}, {0.1f, 0.05f}, 0.4f, 0.6f);
    // Feet.
    for (float side : {-1.0f, 1.0f})
        ellipse(p, {side * 0.17f, -0.42f}, {0.1f, 0.055f}, shade(s.body, 0.85f), line);
    // The single eye covers just the normal and surprised expressions. With any other face a
    // one-eyed monster falls through to the shared face below, which carries the expression.
    if (s.oneEye && (a.face == Face::normal || a.face == Face::surprised)) {
        // The eye is closed for the last 0.15 seconds of each period; both loopPeriod calls need
        // the same argument, or the blink would change length or disappear.
        const bool blink = std::fmod(a.time + a.phase, loopPeriod(3.1f)) > loopPeriod(3.1f) - 0.15f;
        if (blink) {
            p.line({-0.1f, 0.08f}, {0.1f, 0.08f}, 0.035f, Color{0.15f, 0.08f, 0.1f, 1});
        } else {
            circle(p, {0.0f, 0.08f}, 0.13f, Color{1, 1, 1, 1}, 0.02f);
            p.fillCircle({0.02f, 0.06f}, 0.07f, Color{0.2f, 0.1f, 0.25f, 1});
            p.fillCircle({0.05f, 0.1f}, 0.025f, Color{1, 1, 1, 1});
        }
        // A toothy grin.
        p.fillPie({0.0f, -0.1f}, 0.12f, pi, 2.0f * pi, Color{0.3f, 0.08f, 0.12f, 1});
        p.fillTriangle({-0.08f, -0.1f}, {-0.03f, -0.1f}, {-0.055f, -0.15f}, Color{1, 1, 1, 1});
        p.fillTriangle({0.03f, -0.1f}, {0.08f, -0.1f}, {0.055f, -0.15f}, Color{1, 1, 1, 1});
        // Leaves before the shared face, which would otherwise be painted over the eye and the
        // grin.
        return;
    }
    FaceStyle fs;
    fs.centre = {0.0f, 0.07f};
    fs.eyeSpacing = 0.24f;
    fs.eyeSize = 0.07f;
    fs.mouth = {0.0f, -0.16f};
    fs.mouthWidth = 0.13f;
    fs.angryBrows = true;
    face(p, fs, a.face, a.time, a.phase);
}

// Draws the chick from back to front, with colours fixed here rather than taken from a skin. The
// wings go under the body to hide their inner ends, while the beak and scarf go over the finished
// face.
void drawHero(Painter& p, const SpriteArgs& a) {
    // The good character: a round, cheerful chick in a blue scarf.
    shadow(p, {0.0f, -0.47f}, {0.3f, 0.045f});
    const Color body{1.0f, 0.84f, 0.25f, 1};
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 foot{side * 0.12f, -0.44f};
        p.fillEllipse(foot, {0.09f, 0.04f}, Color{0.95f, 0.5f, 0.15f, 1});
    }
    // Used with opposite signs for the two wings, so they beat as mirror images, tilted between
    // 0.35 and 0.65 radians.
    const float flap = std::sin(a.time * loopRate(5.0f) + a.phase) * 0.15f;
    ellipse(p, {-0.34f, -0.08f}, {0.08f, 0.15f}, shade(body, 0.9f), line, 0.5f + flap);
    ellipse(p, {0.34f, -0.08f}, {0.08f, 0.15f}, shade(body, 0.9f), line, -0.5f - flap);
    ellipse(p, {0.0f, -0.05f}, {0.35f, 0.39f}, body, line);
    p.fillEllipse({0.0f, -0.2f}, {0.22f, 0.18f}, Color{1.0f, 0.95f, 0.7f, 1});
    // Hair tuft.
    for (int i = -1; i <= 1; ++i) {
        // These have no outline and use the body's colour, so their lower ends, at about 0.29,
        // blend into the body, whose top is at 0.34.
        p.fillEllipse({static_cast<float>(i) * 0.05f, 0.37f}, {0.03f, 0.08f}, body,
                      static_cast<float>(i) * 0.5f);
    }
    gloss(p, {-0.13f, 0.2f}, {0.1f, 0.05f}, 0.4f, 0.6f);
    FaceStyle fs;
    fs.centre = {0.0f, 0.1f};
    fs.eyeSpacing = 0.22f;
    fs.eyeSize = 0.06f;
    fs.mouth = {0.0f, -0.12f};
    fs.mouthWidth = 0.1f;
    face(p, fs, a.face, a.time, a.phase);
    // Beak over the mouth.
    p.fillTriangle({-0.05f, 0.0f}, {0.05f, 0.0f}, {0.0f, -0.06f}, Color{0.95f, 0.5f, 0.15f, 1});
    // Scarf.
    capsule(p, {-0.25f, -0.12f}, {0.25f, -0.12f}, 0.04f, Color{0.25f, 0.55f, 0.95f, 1}, 0.012f);
    // The loose end of the scarf, starting within the band so that the two read as one piece.
    capsule(p, {0.15f, -0.14f}, {0.22f, -0.3f}, 0.035f, Color{0.25f, 0.55f, 0.95f, 1}, 0.012f);
}

// The darker disc shows as a rim 0.05 wide around the gradient. Nothing here depends on time, so
// bubbles are still pictures.
void drawBubble(Painter& p, Color base) {
    p.fillCircle({}, 0.5f, ink(base));
    p.fillCircle({}, 0.45f, Paint::radial({-0.15f, 0.15f}, 0.6f, lighten(base, 0.5f), base));
    gloss(p, {-0.16f, 0.17f}, {0.12f, 0.08f}, 0.7f, 0.7f);
}

}  // namespace

// Registers each skin under its family name and table index, and the first skin again under the
// bare family name for dogs and bees. Inserting or reordering rows changes which picture an
// existing name gives, so new skins go at the end.
void addCharacterSprites(SpriteLibrary& library) {
    // Values follow the field order of DogSkin, so a later flag needs the earlier ones written
    // out: the fourth dog gives "false, true" to skip spots and set mask. Rows that stop at the
    // ear style keep the default iris.
    const DogSkin dogs[] = {
        {rgb(242, 184, 99), rgb(196, 124, 58), rgb(255, 241, 220), rgb(232, 65, 79), Ears::floppy},
        {rgb(250, 250, 250), rgb(50, 50, 56), rgb(255, 255, 255), rgb(58, 123, 234), Ears::floppy,
         rgb(30, 24, 26), true},
        {rgb(140, 155, 176), rgb(110, 122, 140), rgb(250, 252, 255), rgb(255, 140, 40), Ears::pointy,
         rgb(40, 120, 220)},
        {rgb(224, 185, 138), rgb(92, 64, 48), rgb(255, 236, 210), rgb(60, 180, 90), Ears::small,
         rgb(30, 20, 18), false, true},
        {rgb(247, 168, 200), rgb(240, 150, 190), rgb(255, 225, 238), rgb(150, 90, 220), Ears::fluffy},
        {rgb(138, 90, 60), rgb(98, 60, 40), rgb(233, 201, 168), rgb(255, 205, 40), Ears::floppy,
         rgb(30, 20, 18), false, false, true},
    };
    for (size_t i = 0; i < std::size(dogs); ++i) {
        // The lambda takes its own copy of the skin, because the table is a local array that is
        // gone once this function returns, while the library draws later.
        const DogSkin skin = dogs[i];
        library.add({"dog/" + std::to_string(i), false, 1.0f,
                     [skin](Painter& p, const SpriteArgs& a) { drawDog(p, a, skin); }});
    }
    library.add(
        {"dog", false, 1.0f, [skin = dogs[0]](Painter& p, const SpriteArgs& a) { drawDog(p, a, skin); }});

    const BeeSkin bees[] = {
        {rgb(255, 205, 40), rgb(50, 40, 40)},  {rgb(238, 64, 64), rgb(45, 30, 35)},
        {rgb(170, 110, 230), rgb(60, 35, 90)}, {rgb(110, 200, 250), rgb(30, 60, 120)},
        {rgb(130, 220, 130), rgb(30, 90, 50)},
    };
    for (size_t i = 0; i < std::size(bees); ++i) {
        const BeeSkin skin = bees[i];
        library.add({"bee/" + std::to_string(i), false, 1.0f,
                     [skin](Painter& p, const SpriteArgs& a) { drawBee(p, a, skin); }});
    }
    library.add(
        {"bee", false, 1.0f, [skin = bees[0]](Painter& p, const SpriteArgs& a) { drawBee(p, a, skin); }});

    // The rows are plain, horned, one-eyed and spiked, in that order; the leading false values
    // skip the flags before the one being set.
    const MonsterSkin monsters[] = {
        {rgb(120, 210, 90), rgb(190, 240, 160)},
        {rgb(160, 100, 220), rgb(210, 175, 245), true},
        {rgb(240, 90, 80), rgb(255, 180, 160), false, true},
        {rgb(255, 150, 50), rgb(255, 215, 150), false, false, true},
    };
    for (size_t i = 0; i < std::size(monsters); ++i) {
        const MonsterSkin skin = monsters[i];
        library.add({"enemy/" + std::to_string(i), false, 1.0f,
                     [skin](Painter& p, const SpriteArgs& a) { drawMonster(p, a, skin); }});
    }
    library.add({"hero", false, 1.0f, [](Painter& p, const SpriteArgs& a) { drawHero(p, a); }});
    library.add(
        {"bubble", false, 1.0f, [](Painter& p, const SpriteArgs&) { drawBubble(p, rgb(90, 180, 255)); }});
    library.add(
        {"bubble/red", false, 1.0f, [](Painter& p, const SpriteArgs&) { drawBubble(p, rgb(240, 80, 90)); }});
}

}  // namespace pawline
