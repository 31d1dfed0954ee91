#pragma once

#include "platform/core/component.h"

namespace pawline {

/// A zone on a lift: with isKinematic, a stroke whose bubble enters it stops falling and rides the lift.
class LiftCollision : public ComponentOf<LiftCollision> {
public:
    const char* typeName() const override { return "LiftCollision"; }
    void fields(FieldVisitor& v) override { v("isKinematic", isKinematic); }
    void onTriggerEnter(Collider& other) override;

    bool isKinematic = false;
};

}  // namespace pawline
