#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/paint.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_library.h"

namespace pawline::art {

// Shared helpers of the sprite recipes: outlined shapes, faces and a few outlines of common figures.
// Every recipe draws in its box with y up, centred on the origin.

/// The ink colour of outlines: a deep, warm shade of the fill, so outlines read as part of the figure.
inline Color ink(Color fill) {
    return {fill.r * 0.35f + 0.05f, fill.g * 0.28f + 0.04f, fill.b * 0.3f + 0.06f, fill.a};
}

/// A rate (radians a second) rounded to whole turns in the sprite loop, so the motion joins up where the
/// loop starts again.
inline float loopRate(float radiansPerSecond) {
    const float turns = std::max(1.0f, std::round(radiansPerSecond * loopSeconds / (2.0f * pi)));
    return turns * 2.0f * pi / loopSeconds;
}
/// A period (seconds) rounded so that a whole number of them fills the sprite loop.
inline float loopPeriod(float seconds) {
    return loopSeconds / std::max(1.0f, std::round(loopSeconds / seconds));
}

void circle(Painter& p, Vec2 c, float r, Color fill, float outline);
void ellipse(Painter& p, Vec2 c, Vec2 radii, Color fill, float outline, float rotation = 0.0f);
void roundedRect(Painter& p, Vec2 c, Vec2 half, float radius, const Paint& fill, Color outlineColor,
                 float outline);
void capsule(Painter& p, Vec2 a, Vec2 b, float r, Color fill, float outline);
/// A soft white gloss, for the top-left of round things.
void gloss(Painter& p, Vec2 c, Vec2 radii, float alpha = 0.45f, float rotation = 0.5f);
/// A soft dark ellipse under a figure.
void shadow(Painter& p, Vec2 c, Vec2 radii, float alpha = 0.18f);

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points, float rotation = 0.0f);
std::vector<Vec2> heartPoints(Vec2 c, float size);
void heart(Painter& p, Vec2 c, float size, Color fill, float outline);
void star(Painter& p, Vec2 c, float outer, Color fill, float outline);

/// Two eyes and a mouth for an expression; `scale` is the face's width.
struct FaceStyle {
    Vec2 centre;  ///< between the eyes
    float eyeSpacing = 0.2f;
    float eyeSize = 0.07f;
    Vec2 mouth{0.0f, -0.1f};  ///< relative to centre
    float mouthWidth = 0.1f;
    Color iris{0.12f, 0.09f, 0.1f, 1.0f};
    bool cheeks = true;
    bool angryBrows = false;  ///< bees look mischievous
};
void face(Painter& p, const FaceStyle& style, Face expression, float time, float phase);

}  // namespace pawline::art
