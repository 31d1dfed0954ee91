#pragma once

#include "platform/core/component.h"

namespace pawline {

/// Marks an object that strokes may be drawn through.
class Target : public ComponentOf<Target> {
public:
    const char* typeName() const override { return "Target"; }
};

}  // namespace pawline
