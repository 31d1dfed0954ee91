/*
 * Hands one field to the visitor and overwrites it on every trigger entry, without clearing it on
 * exit.
 */
#include "smash/wheel_pin.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace pawline {

void WheelPin::fields(FieldVisitor& v) {
    v("selectedObject", selectedObject);
}

void WheelPin::onTriggerEnter(Collider& other) {
    selectedObject = Ref<GameObject>(world().shared(other.gameObject()));
}

}  // namespace pawline
