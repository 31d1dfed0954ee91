#pragma once

#include "platform/core/component.h"

namespace pawline {

/// A wall of a line-reverse level: a carried stroke that hits it stops the lifter.
class Wall : public ComponentOf<Wall> {
public:
    const char* typeName() const override { return "Wall"; }
    void fields(FieldVisitor& v) override { v("isLineReverseLevel", isLineReverseLevel); }
    void onCollisionEnter(const Collision& collision) override;

    bool isLineReverseLevel = false;
};

}  // namespace pawline
