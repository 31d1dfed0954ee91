/*
 * Paints layered cartoon shapes onto a Painter from back to front: a rim goes down first as an
 * enlarged copy, and the fill then covers all but its edge. The point builders only compute
 * outlines, which the heart, the star and other recipes hand to the painter. The face routine
 * combines these pieces with arcs and lines to suit an expression. Nothing is kept between calls,
 * so motion comes purely from the time and phase passed in, at rates rounded to fit the sprite
 * loop.
 */
#include "platform/render/art_kit.h"

#include <cmath>

namespace pawline::art {

void circle(Painter& p, Vec2 c, float r, Color fill, float outline) {
    // An outline of zero or less skips the rim. The rim lies outside r: a radius of 0.34 with an
    // outline of 0.035 covers 0.375 in total.
    if (outline > 0.0f) p.fillCircle(c, r + outline, ink(fill));
    p.fillCircle(c, r, fill);
}

void ellipse(Painter& p, Vec2 c, Vec2 radii, Color fill, float outline, float rotation) {
    if (outline > 0.0f) p.fillEllipse(c, {radii.x + outline, radii.y + outline}, ink(fill), rotation);
    p.fillEllipse(c, radii, fill, rotation);
}

// The rim colour is passed in because fill is a Paint, which may be a gradient with no single
// colour for ink() to darken.
void roundedRect(Painter& p, Vec2 c, Vec2 half, float radius, const Paint& fill, Color outlineColor,
                 float outline) {
    // Adding the outline to the corner radius as well keeps both corners concentric, so the rim
    // has the same width around the bends.
    if (outline > 0.0f)
        p.fillRoundedRect(c, {half.x + outline, half.y + outline}, radius + outline, outlineColor);
    p.fillRoundedRect(c, half, radius, fill);
}

void capsule(Painter& p, Vec2 a, Vec2 b, float r, Color fill, float outline) {
    if (outline > 0.0f) p.fillCapsule(a, b, r + outline, ink(fill));
    p.fillCapsule(a, b, r, fill);
}

void gloss(Painter& p, Vec2 c, Vec2 radii, float alpha, float rotation) {
    p.fillEllipse(c, radii, Color{1.0f, 1.0f, 1.0f, alpha}, rotation);
}

void shadow(Painter& p, Vec2 c, Vec2 radii, float alpha) {
    p.fillEllipse(
        c, radii,
        Paint::radial(c, std::max(radii.x, radii.y), {0.0f, 0.0f, 0.0f, alpha}, {0.0f, 0.0f, 0.0f, 0.0f}));
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // With no rotation the first tip points straight up. Five points give ten vertices 36
        // degrees apart, at 90, 126, 162 and so on, alternating tip and valley.
        const float a = rotation + pi * 0.5f + static_cast<float>(i) * pi / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return out;
}

std::vector<Vec2> heartPoints(Vec2 c, float size) {
    std::vector<Vec2> out;
    for (int i = 0; i < 48; ++i) {
        const float t = static_cast<float>(i) / 48.0f * 2.0f * pi;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The curve is 32 units wide and runs from y = -17 to about 12, so adding 2 roughly
        // centres it. Dividing by 34 makes size a little more than the width: a size of 0.8 comes
        // out about 0.75 wide.
        out.push_back(c + Vec2{x, y + 2.0f} * (size / 34.0f));
    }
    return out;
}

void heart(Painter& p, Vec2 c, float size, Color fill, float outline) {
    // size measures the full width, so the rim needs about twice the outline to gain one outline
    // on each side.
    if (outline > 0.0f) p.fillPolygon(heartPoints(c, size + outline * 2.2f), ink(fill));
    p.fillPolygon(heartPoints(c, size), fill);
    p.fillEllipse(c + Vec2{-size * 0.22f, size * 0.12f}, {size * 0.1f, size * 0.07f}, Color{1, 1, 1, 0.5f},
                  0.6f);
}

void star(Painter& p, Vec2 c, float outer, Color fill, float outline) {
    if (outline > 0.0f) {
        const auto rim = starPoints(c, outer + outline * 1.6f, (outer + outline * 1.6f) * 0.5f, 5);
        p.fillStarShaped(c, rim, ink(fill));
    }
    const auto pts = starPoints(c, outer, outer * 0.5f, 5);
    p.fillStarShaped(c, pts,
                     Paint::linear(c + Vec2{0, outer}, lighten(fill, 0.35f), c - Vec2{0, outer}, fill));
}

namespace {

void openEye(Painter& p, Vec2 at, float r, Color iris, float lookX, float pupilScale) {
    p.fillEllipse(at, {r * 1.08f, r * 1.18f}, Color{0.12f, 0.08f, 0.08f, 1});
    p.fillEllipse(at, {r * 0.88f, r}, Color{1, 1, 1, 1});
    // The widest glance face() asks for is 0.6, which moves the pupil 0.15 r sideways. With its
    // full radius of 0.62 r it reaches 0.77 r, inside the white's 0.88 r.
    const Vec2 pupil = at + Vec2{lookX * r * 0.25f, -r * 0.1f};
    p.fillCircle(pupil, r * 0.62f * pupilScale, iris);
    p.fillCircle(pupil + Vec2{r * 0.22f, r * 0.25f}, r * 0.22f, Color{1, 1, 1, 1});
}

void arcEye(Painter& p, Vec2 at, float r, bool up, Color c) {
    // Angles run anticlockwise from the right. With up set this is the top of a circle, 27 to 153
    // degrees, which reads as a smiling eye; otherwise it is the bottom, 207 to 333. The centre
    // moves 0.4 r the other way to keep the arc near the eye's position.
    const float from = up ? 0.15f * pi : 1.15f * pi, to = up ? 0.85f * pi : 1.85f * pi;
    p.strokeArc(at + Vec2{0, up ? -r * 0.4f : r * 0.4f}, r, from, to, r * 0.45f, c);
}

}  // namespace

void face(Painter& p, const FaceStyle& s, Face expression, float time, float phase) {
    const Color dark{0.16f, 0.09f, 0.09f, 1};
    const Vec2 left = s.centre + Vec2{-s.eyeSpacing * 0.5f, 0},
               right = s.centre + Vec2{s.eyeSpacing * 0.5f, 0};
    const float r = s.eyeSize;
    const Vec2 mouth = s.centre + s.mouth;
    const float mw = s.mouthWidth;
    // Blinks: a short closing every few seconds, offset per instance.
    const float cycle = std::fmod(time + phase, loopPeriod(3.7f));
    const bool blinking = cycle > loopPeriod(3.7f) - 0.15f;
    if (s.cheeks && expression != Face::hurt) {
        const Color blush{1.0f, 0.45f, 0.5f, expression == Face::love ? 0.55f : 0.35f};
        p.fillEllipse(left + Vec2{-r * 0.6f, -r * 1.5f}, {r * 0.8f, r * 0.45f}, blush);
        p.fillEllipse(right + Vec2{r * 0.6f, -r * 1.5f}, {r * 0.8f, r * 0.45f}, blush);
    }
    switch (expression) {
        case Face::normal:
        case Face::surprised: {
            // phase shifts only this glance and the blink. The other expressions run on time
            // alone, so their copies move in step.
            const float look = std::sin((time + phase) * loopRate(0.7f)) * 0.6f;
            if (blinking) {
                arcEye(p, left, r * 0.8f, false, dark);
                arcEye(p, right, r * 0.8f, false, dark);
            } else {
                const float pupils = expression == Face::surprised ? 0.6f : 1.0f;
                openEye(p, left, r, s.iris, look, pupils);
                openEye(p, right, r, s.iris, look, pupils);
            }
            if (expression == Face::surprised) {
                p.fillEllipse(mouth, {mw * 0.3f, mw * 0.38f}, dark);
            } else {
                p.strokeArc(mouth + Vec2{0, mw * 0.45f}, mw * 0.55f, 1.2f * pi, 1.8f * pi, mw * 0.22f, dark);
            }
            break;
        }
        case Face::happy: {
            arcEye(p, left, r * 0.85f, true, dark);
            arcEye(p, right, r * 0.85f, true, dark);
            // A pie from pi to 2 pi is the lower half of a disc, an open mouth, and the tongue
            // sits within its depth. A mouthWidth of 0 shrinks both to nothing.
            p.fillPie(mouth + Vec2{0, mw * 0.12f}, mw * 0.6f, pi, 2 * pi, dark);
            p.fillEllipse(mouth + Vec2{0, -mw * 0.3f}, {mw * 0.28f, mw * 0.16f}, Color{1.0f, 0.45f, 0.5f, 1});
            break;
        }
        case Face::love: {
            heart(p, left, r * 1.5f, Color{0.95f, 0.2f, 0.35f, 1}, 0.0f);
            heart(p, right, r * 1.5f, Color{0.95f, 0.2f, 0.35f, 1}, 0.0f);
            p.fillPie(mouth + Vec2{0, mw * 0.12f}, mw * 0.55f, pi, 2 * pi, dark);
            // Little hearts rising over the head.
            for (int i = 0; i < 3; ++i) {
                // Offsets of 0.33 spread the three hearts over the cycle. t runs from 0 to 1 and
                // drives the height, the size, from 1.2 r down to 0.7 r, and the fill's alpha.
                const float t = std::fmod(time / loopPeriod(1.25f) + static_cast<float>(i) * 0.33f, 1.0f);
                const Vec2 at = s.centre + Vec2{(static_cast<float>(i) - 1.0f) * s.eyeSpacing * 0.8f +
                                                    std::sin(t * 6.0f) * r,
                                                s.eyeSpacing * 0.9f + t * s.eyeSpacing * 1.6f};
                heart(p, at, r * (1.2f - t * 0.5f), Color{1.0f, 0.3f, 0.45f, 1.0f - t}, 0.0f);
            }
            break;
        }
        case Face::hurt: {
            for (Vec2 e : {left, right}) {
                p.line(e + Vec2{-r, -r}, e + Vec2{r, r}, r * 0.45f, dark);
                p.line(e + Vec2{-r, r}, e + Vec2{r, -r}, r * 0.45f, dark);
            }
            std::vector<Vec2> wave;
            for (int i = 0; i <= 8; ++i) {
                const float x = -mw * 0.5f + mw * static_cast<float>(i) / 8.0f;
                // Sine at quarter turns gives 0, 1, 0, -1, so the nine points make two full zigzag
                // waves.
                wave.push_back(mouth + Vec2{x, std::sin(static_cast<float>(i) * pi * 0.5f) * mw * 0.12f});
            }
            LineStyle style;
            style.startWidth = style.endWidth = mw * 0.18f;
            style.startColor = style.endColor = dark;
            p.polyline(wave, style);
            // Stars circling the head.
            for (int i = 0; i < 3; ++i) {
                const float a = time * loopRate(3.0f) + static_cast<float>(i) * 2.0f * pi / 3.0f;
                const Vec2 at = s.centre + Vec2{std::cos(a) * s.eyeSpacing * 1.1f,
                                                s.eyeSpacing * 1.1f + std::sin(a) * r * 1.2f};
                star(p, at, r * 0.9f, Color{1.0f, 0.85f, 0.2f, 1}, 0.0f);
            }
            break;
        }
        case Face::worried: {
            openEye(p, left, r * 0.95f, s.iris, 0.0f, 0.55f);
            openEye(p, right, r * 0.95f, s.iris, 0.0f, 0.55f);
            // The inner end of each brow is the higher one, 1.8 r against 1.2 r. The angry brows
            // after the switch slope the other way.
            p.line(left + Vec2{-r * 1.1f, r * 1.2f}, left + Vec2{r * 0.9f, r * 1.8f}, r * 0.35f, dark);
            p.line(right + Vec2{r * 1.1f, r * 1.2f}, right + Vec2{-r * 0.9f, r * 1.8f}, r * 0.35f, dark);
            p.strokeArc(mouth + Vec2{0, -mw * 0.45f}, mw * 0.42f, 0.25f * pi, 0.75f * pi, mw * 0.18f, dark);
            // A drop of sweat.
            const Vec2 drop = right + Vec2{r * 2.4f, r * 0.6f - std::fmod(time, loopPeriod(1.2f)) * r};
            p.fillCircle(drop, r * 0.45f, Color{0.55f, 0.8f, 1.0f, 0.9f});
            p.fillTriangle(drop + Vec2{-r * 0.4f, r * 0.15f}, drop + Vec2{r * 0.4f, r * 0.15f},
                           drop + Vec2{0, r * 0.9f}, Color{0.55f, 0.8f, 1.0f, 0.9f});
            break;
        }
        case Face::weeping: {
            arcEye(p, left, r * 0.85f, false, dark);
            arcEye(p, right, r * 0.85f, false, dark);
            const Color tear{0.45f, 0.75f, 1.0f, 0.9f};
            for (Vec2 e : {left, right}) {
                const float fall =
                    std::fmod(time / loopPeriod(1.0f / 1.5f) + (e.x < s.centre.x ? 0.0f : 0.5f), 1.0f);
                // Only the lower end moves: it stretches the tear from 0.3 r to 2.3 r before the
                // cycle starts over.
                p.fillCapsule(e + Vec2{0, -r * 0.6f}, e + Vec2{0, -r * (0.9f + fall * 2.0f)}, r * 0.3f, tear);
            }
            p.fillPie(mouth + Vec2{0, -mw * 0.25f}, mw * 0.45f, 0.0f, pi, dark);
            break;
        }
        case Face::sleepy: {
            p.line(left + Vec2{-r, 0}, left + Vec2{r, 0}, r * 0.4f, dark);
            p.line(right + Vec2{-r, 0}, right + Vec2{r, 0}, r * 0.4f, dark);
            p.fillEllipse(mouth, {mw * 0.18f, mw * 0.12f}, dark);
            break;
        }
    }
    if (s.angryBrows && expression == Face::normal) {
        p.line(left + Vec2{-r * 1.1f, r * 1.7f}, left + Vec2{r * 0.9f, r * 1.2f}, r * 0.42f, dark);
        p.line(right + Vec2{r * 1.1f, r * 1.7f}, right + Vec2{-r * 0.9f, r * 1.2f}, r * 0.42f, dark);
    }
}

}  // namespace pawline::art
