#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/screen.h"

namespace pawline {

class RectTransform;

/// Keeps a full-screen panel inside the safe area: its anchors become the safe area's corners as fractions
/// of the screen, when it is created and, while it is shown, whenever the safe area changes.
class SafeAreaPanel : public ComponentOf<SafeAreaPanel> {
public:
    SafeAreaPanel() = default;
    /// A copy listens for changes on its own once shown.
    SafeAreaPanel(const SafeAreaPanel& other)
        : ComponentOf<SafeAreaPanel>(other), _rectTransform(other._rectTransform) {}

    const char* typeName() const override { return "SafeAreaPanel"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void RefreshPanel(const PixelRect& safeArea);

    Ref<RectTransform> _rectTransform;

private:
    int handler_ = 0;
};

}  // namespace pawline
