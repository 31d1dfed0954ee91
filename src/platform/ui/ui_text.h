#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_graphic.h"

namespace pawline {

/// A text label laid out in the object's rectangle: font (Comfortaa unless another family is named), size
/// in canvas units, colour, an outline for readability over busy art, alignment, wrapping, and shrinking a
/// line that would not fit.
///
/// alignment is "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight",
/// "lowerLeft", "lowerCenter" or "lowerRight". Labels do not catch the pointer unless raycastTarget is set.
class UIText : public ComponentOf<UIText>, public UiGraphic {
public:
    const char* typeName() const override { return "UIText"; }
    void fields(FieldVisitor& v) override;

    void drawUi(Painter& painter, const UiContext& context) override;
    bool catchesPointer() const override { return raycastTarget; }

    std::string text;
    float fontSize = 60.0f;
    Color color;
    std::string font = "Comfortaa";
    bool bold = true;
    std::string alignment = "middleCenter";
    Color outlineColor{0.25f, 0.16f, 0.3f, 1.0f};
    float outlineWidth = 0.0f;  ///< canvas units; 0 for none
    bool wrap = false;
    bool bestFit = true;  ///< shrink a line that is wider than the rectangle
    bool raycastTarget = false;
};

}  // namespace pawline
