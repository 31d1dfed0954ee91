#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class GameObject;

/// The tutorial hand that shows where to draw. For now it only registers itself, so that the first
/// finished stroke can hide it.
class HandScript : public ComponentOf<HandScript> {
public:
    /// The hand registered most recently; emptied when a finished stroke hides it.
    static Ref<GameObject> Hand;

    const char* typeName() const override { return "HandScript"; }
    void awake() override;
};

}  // namespace pawline
