/*
 * Hides its own object a set time after each enabling, using a delayed call made in onEnable.
 */
#include "services/loading_ad.h"

#include "platform/core/game_object.h"

namespace pawline {

void LoadingAD::fields(FieldVisitor& v) {
    v("time", time);
}

void LoadingAD::onEnable() {
    invoke("OffLoading", static_cast<float>(time), [this] { gameObject().setActive(false); });
}

void LoadingAD::onDisable() {
    gameObject().setActive(false);
}

}  // namespace pawline
