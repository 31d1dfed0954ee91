#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_graphic.h"

namespace pawline {

/// A UI picture: a sprite of the sprite library stretched over the object's rectangle (sprites with their
/// own aspect are fitted inside), or, without a sprite, a plain rectangle of `color` with rounded corners.
///
/// A fill shows only part of it, for bars and round timers: fillMethod "horizontal", "vertical" or
/// "radial" with fillAmount from 0 (nothing) to 1 (all). fillOrigin says where the fill starts: for
/// horizontal 0 left and 1 right, for vertical 0 bottom and 1 top, for radial 0 bottom, 1 right, 2 top,
/// 3 left; radial fills run clockwise unless fillClockwise is false.
class UIImage : public ComponentOf<UIImage>, public UiGraphic {
public:
    const char* typeName() const override { return "UIImage"; }
    void fields(FieldVisitor& v) override;

    void drawUi(Painter& painter, const UiContext& context) override;
    bool catchesPointer() const override { return raycastTarget; }

    /// The fill amount, kept within 0 and 1.
    void setFillAmount(float amount) { fillAmount = clamp01(amount); }

    std::string sprite;
    Color color;
    float cornerRadius = 0.0f;  ///< canvas units, for a plain rectangle
    std::string fillMethod = "none";
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Drawn within 0 and 1; write it through setFillAmount so that readers see the kept value too.
    float fillAmount = 1.0f;
    bool raycastTarget = true;

private:
    void drawContent(Painter& painter, const UiRect& rect);
};

}  // namespace pawline
