#pragma once

#include "platform/core/component.h"

namespace pawline {

/// Marks the canvas that holds a prize wheel. It has no fields and does nothing.
class CanvasWheel : public ComponentOf<CanvasWheel> {
public:
    const char* typeName() const override { return "CanvasWheel"; }
};

}  // namespace pawline
