/*
 * Turns a screen size in pixels into the canvas scale and the size in canvas units.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace pawline {

void Canvas::fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
    v.readOnly("scaleFactor", scaleFactor_);
}

void Canvas::fit(Vec2 screen) {
    const Vec2 reference{std::max(referenceResolution.x, 1.0f), std::max(referenceResolution.y, 1.0f)};
    const float w = std::log(std::max(screen.x, 1.0f) / reference.x);
    const float h = std::log(std::max(screen.y, 1.0f) / reference.y);
    // Blending logarithms multiplies ratios: width ratio 2 and height ratio 1 at 0.5 give about
    // 1.41, not 1.5.
    scaleFactor_ = std::exp(lerp(w, h, clamp01(matchWidthOrHeight)));
    size_ = screen / scaleFactor_;
}

}  // namespace pawline
