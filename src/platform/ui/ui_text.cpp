/*
 * Draws a label as an image made by the painter's text cache at screen resolution and scaled back
 * into canvas units, so that glyphs come out at their final pixel size. The style is settled
 * first, because the image, its size and so its position depend on it.
 */
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/text_cache.h"

namespace pawline {

void UIText::fields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("font", font);
    v("bold", bold);
    v("alignment", alignment);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("wrap", wrap);
    v("bestFit", bestFit);
    v("raycastTarget", raycastTarget);
}

void UIText::drawUi(Painter& painter, const UiContext& context) {
    if (text.empty() || fontSize <= 0.0f) return;
    // Kept above 0, since sizes are divided by it further down.
    const float scale = std::max(context.scaleFactor, 1e-3f);
    const UiRect& r = context.rect;
    TextStyle style;
    style.family = font;
    style.bold = bold;
    style.pixelSize = std::max(4, static_cast<int>(std::lround(fontSize * scale)));
    style.outlinePixels =
        outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    // Matching is case-sensitive: "upperLeft" gives left and upper, and a direction that matches
    // nothing is centred.
    const bool left = alignment.find("Left") != std::string::npos;
    const bool right = alignment.find("Right") != std::string::npos;
    const bool upper = alignment.rfind("upper", 0) == 0;
    const bool lower = alignment.rfind("lower", 0) == 0;
    style.align = left ? TextStyle::Align::left : right ? TextStyle::Align::right : TextStyle::Align::centre;
    // A line break in the text always breaks the line; unwrapped, the font would draw it as a box.
    if (wrap || text.find('\n') != std::string::npos) {
        style.wrapWidth = std::max(1, static_cast<int>(r.size.x * scale));
    } else if (bestFit) {
        int w = 0, h = 0;
        if (painter.text().measure(text, style, w, h) && w > r.size.x * scale && w > 0) {
            style.pixelSize = std::max(6, static_cast<int>(static_cast<float>(style.pixelSize) * r.size.x *
                                                           scale / static_cast<float>(w)));
            style.outlinePixels = style.outlinePixels > 0
                                      ? std::max(1, style.outlinePixels * style.pixelSize /
                                                        std::max(1, static_cast<int>(fontSize * scale)))
                                      : 0;
        }
    }
    const TextImage* image = painter.text().image(text, style);
    if (!image) return;
    const Vec2 size{static_cast<float>(image->width) / scale, static_cast<float>(image->height) / scale};
    const float x = left ? r.min.x : right ? r.max().x - size.x : r.centre().x - size.x * 0.5f;
    // y points up here, so for "lower" the top edge lies one text height above the rectangle's
    // bottom.
    const float top = upper ? r.max().y : lower ? r.min.y + size.y : r.centre().y + size.y * 0.5f;
    // Whole pixels keep glyphs sharp when the label is neither rotated nor scaled.
    Vec2 topLeft{x, top};
    const Affine& m = painter.transform();
    // The label of a control in its pressed squeeze has another scale, so it moves smoothly
    // instead of jumping from pixel to pixel.
    if (m.b == 0.0f && m.c == 0.0f && std::fabs(std::fabs(m.a) - scale) < 1e-3f) {
        const Vec2 px = m.apply(topLeft);
        topLeft = m.inverse().apply({std::round(px.x), std::round(px.y)});
    }
    painter.drawText(text, style, topLeft, 1.0f / scale, color,
                     style.outlinePixels > 0 ? outlineColor : Color{0, 0, 0, 0});
}

}  // namespace pawline
