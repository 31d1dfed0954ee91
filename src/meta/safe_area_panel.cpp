/*
 * Fits the panel once on creation, then again at each safe area event between onEnable() and
 * onDisable().
 */
#include "meta/safe_area_panel.h"

#include "meta/safe_area_detection.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace pawline {

void SafeAreaPanel::fields(FieldVisitor& v) {
    v("_rectTransform", _rectTransform);
}

void SafeAreaPanel::awake() {
    _rectTransform = gameObject().getComponentRef<RectTransform>();
    RefreshPanel(screenOf(world()).safeArea());
}

void SafeAreaPanel::onEnable() {
    // 0 means not subscribed, so a repeated enable cannot add a second handler.
    if (handler_ == 0) {
        handler_ =
            SafeAreaDetection::OnSafeAreaChanged.add([this](const PixelRect& area) { RefreshPanel(area); });
    }
}

void SafeAreaPanel::onDisable() {
    SafeAreaDetection::OnSafeAreaChanged.remove(handler_);
    handler_ = 0;
}

void SafeAreaPanel::RefreshPanel(const PixelRect& safeArea) {
    RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    const Screen& screen = screenOf(world());
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    // A screen without size would cause a division by zero; the anchors keep their old values.
    if (width <= 0.0f || height <= 0.0f) return;
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    rect->anchorMin = {safeArea.x / width, safeArea.y / height};
    rect->anchorMax = {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height};
}

}  // namespace pawline
