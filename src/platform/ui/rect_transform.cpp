/*
 * Computes a UI object's rectangle from its parent's and keeps anchoredPosition and the transform
 * in step. The transform version stored after one layout tells the next whether something else has
 * moved the object.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"

namespace pawline {

// The rectangle and written version keep their defaults, so the copy's first layout uses
// anchoredPosition instead of reading the transform as a move.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf<RectTransform>(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta) {}

void RectTransform::fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v.readOnly("rectSize", rect_.size);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 100 wide, the width is 60 and the centre pivot sits at
    // 40, covering 10 to 70.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::layout(const UiRect& parent) {
    const Vec2 aMin = parent.min + Vec2{parent.size.x * anchorMin.x, parent.size.y * anchorMin.y};
    const Vec2 aMax = parent.min + Vec2{parent.size.x * anchorMax.x, parent.size.y * anchorMax.y};
    const Vec2 span = aMax - aMin;
    const Vec2 size = span + sizeDelta;
    const Vec2 reference = aMin + Vec2{span.x * pivot.x, span.y * pivot.y};
    GameObject& object = gameObject();
    const Vec3 local = object.localPosition();
    // The transform changed since our last write: code or a tween moved the object, and that move stands.
    if (writtenVersion_ != UINT64_MAX && object.transformVersion() != writtenVersion_) {
        anchoredPosition = local.xy() - reference;
    }
    const Vec2 position = reference + anchoredPosition;
    rect_ = {{-size.x * pivot.x, -size.y * pivot.y}, size};
    if (local.x != position.x || local.y != position.y)
        object.setLocalPosition({position.x, position.y, local.z});
    // Read after the write, so that our own change is not taken for an outside move next time.
    writtenVersion_ = object.transformVersion();
}

}  // namespace pawline
