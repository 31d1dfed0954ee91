#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pawline {

/// The root of a UI tree, covering the whole screen. Its children are laid out against a reference
/// resolution (1080 x 1920 by default) scaled to the screen: matchWidthOrHeight 0 keeps the width at the
/// reference (portrait phones of any height), 1 the height, values between blend the two.
///
/// UI objects live in canvas units: x right and y up from the screen's bottom-left corner. Canvases are
/// drawn over the world by sorting order, then creation order; within a canvas, in hierarchy order (later
/// siblings on top).
class Canvas : public ComponentOf<Canvas> {
public:
    const char* typeName() const override { return "Canvas"; }
    void fields(FieldVisitor& v) override;

    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit, from the last layout.
    float scaleFactor() const { return scaleFactor_; }
    /// The canvas size in canvas units, from the last layout.
    Vec2 size() const { return size_; }
    /// Computes the scale and size for a screen of this many pixels.
    void fit(Vec2 screenPixels);

private:
    float scaleFactor_ = 0.5f;
    Vec2 size_{1080.0f, 1920.0f};
};

}  // namespace pawline
