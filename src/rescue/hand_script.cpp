/*
 * Keeps the latest awakened tutorial hand reachable through one static reference.
 */
#include "rescue/hand_script.h"

#include "platform/core/game_object.h"

namespace pawline {

Ref<GameObject> HandScript::Hand;

void HandScript::awake() {
    Hand = Ref<GameObject>(gameObject().shared_from_this());
}

}  // namespace pawline
