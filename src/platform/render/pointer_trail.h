#pragma once

#include "platform/core/component.h"

namespace pawline {

/// Traces the pointer's drags with the LineRenderer on the same object: a press starts a new line, and
/// while the pointer is held every point further than minDistance from the last one is added, in world
/// units; presses on the UI are left alone. For sandboxes, the showcase and the window test; the game's
/// drawing has its own component.
class PointerTrail : public ComponentOf<PointerTrail> {
public:
    const char* typeName() const override { return "PointerTrail"; }
    void fields(FieldVisitor& v) override;
    void update() override;

    float minDistance = 0.05f;
    int maxPoints = 1000;
    /// Strokes drawn so far.
    int strokes = 0;

private:
    bool drawing_ = false;
};

}  // namespace pawline
