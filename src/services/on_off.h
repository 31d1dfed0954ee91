#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// Resets the drawing when a panel closes: hiding the panel switches the drawing component's object off
/// and on again at once (what the drawing does on that is its own affair; no field is cleared here). A
/// drawing already switched off by its finished stroke stays off.
class OnOff : public ComponentOf<OnOff> {
public:
    const char* typeName() const override { return "OnOff"; }
    void fields(FieldVisitor& v) override;
    void onDisable() override;

    /// The DrawingManager to reset, or empty.
    Ref<Component> MyDrawingManager;
};

}  // namespace pawline
