#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// The pointer of a prize wheel: a trigger that remembers the last object whose collider entered it, so
/// the wheel can tell which segment it stopped under.
class WheelPin : public ComponentOf<WheelPin> {
public:
    const char* typeName() const override { return "WheelPin"; }
    void fields(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;

    /// The object of the collider that entered the pin's trigger most recently; empty until the first.
    Ref<GameObject> selectedObject;
};

}  // namespace pawline
