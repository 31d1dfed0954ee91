#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pawline {

/// A rectangle in a UI object's own space: canvas units, y up.
struct UiRect {
    Vec2 min;
    Vec2 size;

    Vec2 max() const { return min + size; }
    Vec2 centre() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

/// The layout of a UI object inside its parent's rectangle. Anchors are fractions of the parent
/// (0 = left or bottom, 1 = right or top): equal min and max anchors pin the object to a point, different
/// ones stretch it. anchoredPosition places the pivot relative to the anchors' reference point, and
/// sizeDelta is the size beyond the anchors' span (the plain size when the anchors are equal).
///
/// The UI writes the resulting pivot position into the object's local position (canvas units), so tweens
/// and code can move UI objects through the transform; a move made by code is kept by adjusting
/// anchoredPosition at the next layout.
class RectTransform : public ComponentOf<RectTransform> {
public:
    RectTransform() = default;
    /// A copy lays itself out afresh in its new place.
    RectTransform(const RectTransform& other);

    const char* typeName() const override { return "RectTransform"; }
    void fields(FieldVisitor& v) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    /// The rectangle from the last layout, in the object's own space (the pivot at the origin).
    const UiRect& rect() const { return rect_; }
    /// Lays the object out in its parent's rectangle (given in the parent's own space).
    void layout(const UiRect& parentRect);
    /// Anchors from the parent's edges with fixed insets: stretches across the parent.
    void stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

private:
    UiRect rect_;
    uint64_t writtenVersion_ = UINT64_MAX;  ///< the transform version right after our own last write
};

}  // namespace pawline
