#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pawline {

class GameObject;

/// A scrolling window onto a taller (or wider) content object, like a shop's item grid. It sits on the
/// viewport object, whose rectangle is the visible window; `content` is a direct child that moves inside
/// it. The viewport usually carries an image too, so a press between the items still lands on it.
///
/// A press inside the viewport is watched: once the pointer has moved dragThreshold canvas units along a
/// scrolling axis it becomes a drag, the control under the press is let go (it will not click) and the
/// content follows the pointer. A press that never moves that far is an ordinary tap on the control
/// under it. On release the content glides on with the drag's speed and slows down by decelerationRate
/// (the share of the speed kept after one second). The content never leaves its bounds: its top edge stays
/// at or above the viewport's top and its bottom edge at or below the viewport's bottom (content shorter
/// than the viewport stays at the top); the same holds for left and right when scrolling sideways.
///
/// With mask set, the viewport clips what its children draw and what the pointer can reach to its
/// rectangle. The UI system feeds the pointer in; the motion runs in update on unscaled time.
class ScrollView : public ComponentOf<ScrollView> {
public:
    const char* typeName() const override { return "ScrollView"; }
    void fields(FieldVisitor& v) override;
    void update() override;
    void onDisable() override;

    Ref<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float dragThreshold = 24.0f;  ///< canvas units
    bool mask = true;

    /// Canvas units per second of the content's glide.
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    /// The pointer went down inside the viewport (point in the viewport's own space). Catching a gliding
    /// list stops it.
    void pointerDown(Vec2 local);
    /// The pointer moved while held; true when this move turned the press into a drag.
    bool pointerMove(Vec2 local);
    /// The pointer came up; true when the press was (or at the release became) a drag.
    bool pointerUp(Vec2 local);
    /// Moves the content by an offset in the viewport's space, within its bounds. Returns the offset
    /// actually applied.
    Vec2 scrollBy(Vec2 offset);
    /// The content's position (its local position in the viewport) brought within the bounds.
    void clampContent();

private:
    /// The part of a motion along the scrolling axes.
    Vec2 masked(Vec2 v) const { return {horizontal ? v.x : 0.0f, vertical ? v.y : 0.0f}; }

    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 pressAt_;
    Vec2 lastAt_;
    Vec2 movedThisFrame_;
    bool draggedThisFrame_ = false;
    Vec2 velocity_;
};

}  // namespace pawline
