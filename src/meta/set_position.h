#pragma once

#include "platform/core/component.h"

namespace pawline {

/// Parks its object just beyond the left (side -1) or right (side +1) edge of the main camera's view, half
/// a unit out, at height 0: where menu props wait before they slide in.
class SetPosition : public ComponentOf<SetPosition> {
public:
    const char* typeName() const override { return "SetPosition"; }
    void fields(FieldVisitor& v) override { v("side", side); }
    void start() override;

    float side = -1.0f;
};

}  // namespace pawline
