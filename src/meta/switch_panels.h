#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// Switches between two panels with the on/off toggle on its own object: Menu while on, Panel while off.
class SwitchPanels : public ComponentOf<SwitchPanels> {
public:
    const char* typeName() const override { return "SwitchPanels"; }
    void fields(FieldVisitor& v) override;
    void awake() override;

    void OnToggleClick(bool isOn);

    Ref<GameObject> Menu;
    Ref<GameObject> Panel;
};

}  // namespace pawline
