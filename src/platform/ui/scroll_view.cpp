#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace pawline {

namespace {

// Below this speed (canvas units per second) a glide has ended.
constexpr float restingSpeed = 1.0f;

// The range of offsets along one axis that keeps [lo, hi] of the content covering [viewLo, viewHi]; content
// shorter than the view sits at the far end (the top, or the left).
std::pair<float, float> allowedRange(float lo, float hi, float viewLo, float viewHi, bool alignHigh) {
    const float keepHigh = viewHi - hi;  // offset that puts the content's high edge on the view's
    const float keepLow = viewLo - lo;   // offset that puts its low edge on the view's
    if (keepLow >= keepHigh) return {keepHigh, keepLow};
    return alignHigh ? std::pair{keepHigh, keepHigh} : std::pair{keepLow, keepLow};
}

}  // namespace

void ScrollView::fields(FieldVisitor& v) {
    v("content", content);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("dragThreshold", dragThreshold);
    v("mask", mask);
    v.readOnly("velocity", velocity_);
    v.readOnly("dragging", dragging_);
}

void ScrollView::pointerDown(Vec2 local) {
    tracking_ = true;
    dragging_ = false;
    pressAt_ = lastAt_ = local;
    velocity_ = {};
}

bool ScrollView::pointerMove(Vec2 local) {
    if (!tracking_) return false;
    bool begun = false;
    if (!dragging_) {
        const Vec2 along = masked(local - pressAt_);
        if (std::hypot(along.x, along.y) < dragThreshold) return false;
        // From here the content follows the pointer from where the press began, threshold included.
        dragging_ = begun = true;
    }
    const Vec2 moved = scrollBy(masked(local - lastAt_));
    lastAt_ = local;
    movedThisFrame_ = movedThisFrame_ + moved;
    draggedThisFrame_ = true;
    return begun;
}

bool ScrollView::pointerUp(Vec2 local) {
    pointerMove(local);
    const bool dragged = dragging_;
    tracking_ = false;
    dragging_ = false;
    return dragged;
}

Vec2 ScrollView::scrollBy(Vec2 offset) {
    GameObject* c = content.get();
    if (!c) return {};
    const Vec3 before = c->localPosition();
    c->setLocalPosition({before.x + offset.x, before.y + offset.y, before.z});
    clampContent();
    const Vec3 after = c->localPosition();
    return {after.x - before.x, after.y - before.y};
}

void ScrollView::clampContent() {
    GameObject* c = content.get();
    const auto* view = gameObject().getComponent<RectTransform>();
    const auto* inner = c ? c->getComponent<RectTransform>() : nullptr;
    if (!view || !inner) return;
    const UiRect& v = view->rect();
    const UiRect& r = inner->rect();
    Vec3 p = c->localPosition();
    if (horizontal) {
        auto [lo, hi] = allowedRange(r.min.x, r.max().x, v.min.x, v.max().x, false);
        p.x = std::clamp(p.x, lo, hi);
    }
    if (vertical) {
        auto [lo, hi] = allowedRange(r.min.y, r.max().y, v.min.y, v.max().y, true);
        p.y = std::clamp(p.y, lo, hi);
    }
    if (p != c->localPosition()) c->setLocalPosition(p);
}

void ScrollView::update() {
    const float dt = world().time().unscaledDeltaTime;
    if (draggedThisFrame_) {
        // The glide takes the speed of the last frames of the drag, smoothed over two frames.
        if (dt > 0.0f) velocity_ = (velocity_ + movedThisFrame_ / dt) * 0.5f;
        draggedThisFrame_ = false;
        movedThisFrame_ = {};
        if (!dragging_ && !inertia) velocity_ = {};
        clampContent();
        return;
    }
    if (dragging_) {
        // A finger held still stops the glide it would give.
        velocity_ = {};
        return;
    }
    if (!inertia || dt <= 0.0f) {
        velocity_ = {};
        clampContent();
        return;
    }
    velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (std::hypot(velocity_.x, velocity_.y) < restingSpeed) velocity_ = {};
    const Vec2 wanted = velocity_ * dt;
    const Vec2 moved = scrollBy(wanted);
    // A bound stops the glide along that axis.
    if (std::abs(moved.x - wanted.x) > 1e-4f) velocity_.x = 0.0f;
    if (std::abs(moved.y - wanted.y) > 1e-4f) velocity_.y = 0.0f;
}

void ScrollView::onDisable() {
    tracking_ = dragging_ = draggedThisFrame_ = false;
    movedThisFrame_ = velocity_ = {};
}

}  // namespace pawline
