/*
 * Draws a spider and a corner cobweb and registers both by name through addRescueSprites. The
 * spider's legs move with time and its expression comes from the sprite arguments, while the web
 * stands still and uses only the aspect ratio of its size.
 */
#include <cmath>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

namespace {

constexpr float line = 0.022f;

// A round little spider with eight bent legs and big friendly eyes.
void drawSpider(Painter& p, const SpriteArgs& a) {
    const Color body = rgb(92, 70, 140);
    const Color legs = rgb(60, 42, 96);
    const float wiggle = 0.03f * std::sin(a.time * loopRate(5.0f));
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            const float s = static_cast<float>(side);
            const float y = 0.1f - static_cast<float>(i) * 0.09f;
            const Vec2 hip{s * 0.16f, y};
            // Neighbouring knees swing in opposite directions by up to 0.03 while hips and feet
            // stay put. The legs are painted before the body, which then hides the hips.
            const Vec2 knee{s * 0.34f, y + 0.12f + (i % 2 == 0 ? wiggle : -wiggle)};
            const Vec2 foot{s * 0.45f, y - 0.12f - static_cast<float>(i) * 0.02f};
            p.fillCapsule(hip, knee, 0.03f, legs);
            p.fillCapsule(knee, foot, 0.026f, legs);
        }
    }
    circle(p, {0.0f, -0.02f}, 0.25f, body, line * 2);
    p.fillCircle({0.0f, 0.02f}, 0.19f, Paint::linear({0, 0.2f}, lighten(body, 0.25f), {0, -0.2f}, body));
    gloss(p, {-0.09f, 0.09f}, {0.07f, 0.04f}, 0.4f, 0.7f);
    FaceStyle style;
    style.centre = {0.0f, 0.0f};
    style.eyeSpacing = 0.14f;
    style.eyeSize = 0.06f;
    style.mouth = {0.0f, -0.1f};
    style.mouthWidth = 0.08f;
    // The fixed phase of 0.3 makes spiders drawn at the same time blink together.
    face(p, style, a.face, a.time, 0.3f);
}

// A corner web: spokes from the corner and sagging rings between them.
void drawWeb(Painter& p, const SpriteArgs& a) {
    const Color silk = Color{1.0f, 1.0f, 1.0f, 0.75f};
    // The box counts as 1 high, so a size of 2 by 1 puts the top-left corner at (-1, 0.5). size.y
    // must not be 0.
    const Vec2 corner{-0.5f * a.size.x / a.size.y, 0.5f};
    constexpr int spokes = 6;
    const float reach = 0.95f;
    std::vector<Vec2> tips;
    for (int i = 0; i < spokes; ++i) {
        // Six spokes, 18 degrees apart, from straight right to straight down.
        const float angle = -static_cast<float>(i) / static_cast<float>(spokes - 1) * 1.5708f;
        tips.push_back(corner + Vec2{std::cos(angle), std::sin(angle)} * reach);
        p.line(corner, tips.back(), 0.012f, silk);
    }
    for (int ring = 1; ring <= 4; ++ring) {
        const float t = static_cast<float>(ring) / 4.5f;
        std::vector<Vec2> arc;
        for (int i = 0; i < spokes; ++i) {
            const Vec2 q = corner + (tips[static_cast<size_t>(i)] - corner) * t;
            arc.push_back(q);
            if (i + 1 < spokes) {
                const Vec2 next = corner + (tips[static_cast<size_t>(i + 1)] - corner) * t;
                const Vec2 mid = (q + next) * 0.5f;
                // Each midpoint is pulled 7 percent towards the corner, which makes the thread sag
                // between the spokes.
                arc.push_back(corner + (mid - corner) * 0.93f);
            }
        }
        p.strokePath(arc, false, 0.01f, silk);
    }
}

}  // namespace

void addRescueSprites(SpriteLibrary& library) {
    library.add({"spider", false, 1.0f, drawSpider});
    library.add({"web", false, 1.0f, drawWeb});
}

}  // namespace pawline
