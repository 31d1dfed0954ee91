#pragma once

#include "platform/render/affine.h"
#include "platform/ui/rect_transform.h"

namespace pawline {

class Painter;

/// What a UI graphic is drawn with. The painter's transform maps the object's own space (canvas units,
/// y up, the pivot at the origin) to screen pixels.
struct UiContext {
    UiRect rect;            ///< the object's rectangle in its own space
    float scaleFactor = 1;  ///< screen pixels per canvas unit
    Affine canvasToPixels;  ///< canvas space (UI world positions) to screen pixels
};

/// A UI component that draws and may catch the pointer: images, text, particle bursts.
class UiGraphic {
public:
    virtual ~UiGraphic() = default;
    virtual void drawUi(Painter& painter, const UiContext& context) = 0;
    /// Whether the pointer over this graphic counts as over the UI (and reaches buttons above it).
    virtual bool catchesPointer() const = 0;
};

}  // namespace pawline
