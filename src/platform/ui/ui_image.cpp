/*
 * Draws a sprite or a rounded rectangle, whole or in part. drawUi turns the fill settings into
 * clip shapes and has drawContent draw the picture inside each one. The picture keeps its full
 * size throughout, so a fill uncovers it and does not squeeze it.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_library.h"

namespace pawline {

void UIImage::fields(FieldVisitor& v) {
    v("sprite", sprite);
    v("color", color);
    v("cornerRadius", cornerRadius);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount);
    v("raycastTarget", raycastTarget);
}

void UIImage::drawContent(Painter& painter, const UiRect& rect) {
    painter.save();
    painter.translate(rect.centre());
    if (sprite.empty()) {
        painter.fillRoundedRect({}, rect.size * 0.5f, cornerRadius, color);
    } else {
        painter.multiplyTint(color);
        SpriteArgs args;
        args.size = rect.size;
        World* w = gameObject().world();
        args.time = w ? static_cast<float>(w->time().unscaledTime) : 0.0f;
        // Shifts the animation by the object's order so that images with the same sprite do not
        // move in step: orders 1 and 2 get 0.41 and 0.82, and order 31 is back at 0.
        args.phase = static_cast<float>(gameObject().order() % 31) * 0.41f;
        SpriteLibrary::instance().draw(sprite, painter, args);
    }
    painter.restore();
}

void UIImage::drawUi(Painter& painter, const UiContext& context) {
    const UiRect& r = context.rect;
    const float amount = clamp01(fillAmount);
    if (fillMethod == "none" || fillMethod.empty() || amount >= 1.0f) {
        drawContent(painter, r);
        return;
    }
    if (amount <= 0.0f) return;
    const Vec2 lo = r.min, hi = r.max();
    if (fillMethod == "horizontal" || fillMethod == "vertical") {
        const bool horizontal = fillMethod == "horizontal";
        // Any origin other than 1 counts as 0 here. With a width of 200 and an amount of 0.25,
        // origin 1 shows the last 50 units.
        const bool fromEnd = fillOrigin == 1;
        Vec2 a = lo, b = hi;
        if (horizontal) {
            if (fromEnd)
                a.x = hi.x - r.size.x * amount;
            else
                b.x = lo.x + r.size.x * amount;
        } else {
            if (fromEnd)
                a.y = hi.y - r.size.y * amount;
            else
                b.y = lo.y + r.size.y * amount;
        }
        const Vec2 clip[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
        painter.save();
        painter.pushClip(clip);
        drawContent(painter, r);
        painter.restore();
        return;
    }
    // Radial: the swept wedge in pieces of at most a quarter turn, each convex, each drawn clipped.
    const float start = (std::clamp(fillOrigin, 0, 3) - 1) * pi * 0.5f;  // 0 bottom, 1 right, 2 top, 3 left
    // Angles grow anticlockwise because y points up, so a clockwise fill sweeps towards negative
    // angles.
    const float sweep = amount * 2.0f * pi * (fillClockwise ? -1.0f : 1.0f);
    const Vec2 c = r.centre();
    // Long enough that the straight outer edge of a quarter-turn wedge, at its nearest about 1.4
    // diagonals from the centre, stays clear of the corners, which are half a diagonal away.
    const float reach = r.size.length() * 2.0f + 1.0f;
    // An amount of 0.6 is 2.4 quarter turns, so 3 pieces of 72 degrees each. The small subtraction
    // keeps rounding from adding a piece when the sweep is an exact number of quarters.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (pi * 0.5f) - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        const Vec2 wedge[3] = {c, c + Vec2{std::cos(a0), std::sin(a0)} * reach,
                               c + Vec2{std::cos(a1), std::sin(a1)} * reach};
        painter.save();
        painter.pushClip(wedge);
        drawContent(painter, r);
        painter.restore();
    }
}

}  // namespace pawline
