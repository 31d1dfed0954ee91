#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class Rigidbody2D;

/// Can hold a body still while the player's finger is down (when the drawing asks for it). Every drawn
/// body gets one when its stroke ends; its start also hides the tutorial hand.
class FreezeMoving : public ComponentOf<FreezeMoving> {
public:
    /// True from touch-down to touch-up.
    static bool freeze;

    const char* typeName() const override { return "FreezeMoving"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    Ref<Rigidbody2D> rigiThis;
    Ref<GameObject> drawingManager;
};

}  // namespace pawline
