/*
 * Listens from awake to the toggle on its own object and sets the two panels to opposite states at
 * each change, skipping a panel that is unset.
 */
#include "meta/switch_panels.h"

#include "platform/core/game_object.h"
#include "platform/ui/toggle.h"

namespace pawline {

void SwitchPanels::fields(FieldVisitor& v) {
    v("Menu", Menu);
    v("Panel", Panel);
}

void SwitchPanels::awake() {
    if (auto* toggle = gameObject().getComponent<Toggle>()) {
        toggle->addListener([this](bool isOn) { OnToggleClick(isOn); });
    }
}

void SwitchPanels::OnToggleClick(bool isOn) {
    if (Menu) Menu->setActive(isOn);
    if (Panel) Panel->setActive(!isOn);
}

}  // namespace pawline
