/*
 * Holds a switch's value and passes changes on: setIsOn stores the value, updates the look, then
 * runs the bound calls and last the listeners added by code. The visitor in fields reaches isOn_
 * directly, past setIsOn, so start brings the look in line, and nobody is notified of that.
 */
#include "platform/ui/toggle.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_image.h"

namespace pawline {

// listeners_ is left out: a copy starts with none, so callbacks added to the original do not fire
// for it.
Toggle::Toggle(const Toggle& other)
    : ComponentOf<Toggle>(other),
      Selectable(other),
      graphic(other.graphic),
      onSprite(other.onSprite),
      offSprite(other.offSprite),
      onValueChangedTargets(other.onValueChangedTargets),
      onValueChangedCalls(other.onValueChangedCalls),
      isOn_(other.isOn_) {}

void Toggle::fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("onSprite", onSprite);
    v("offSprite", offSprite);
    v("onValueChangedTargets", onValueChangedTargets);
    v("onValueChangedCalls", onValueChangedCalls);
}

int Toggle::addListener(std::function<void(bool)> action) {
    listeners_.emplace_back(nextListener_, std::move(action));
    return nextListener_++;
}

void Toggle::refreshLook() {
    if (GameObject* g = graphic.get()) g->setActive(isOn_);
    if (onSprite.empty() || offSprite.empty()) return;
    if (auto* image = gameObject().getComponent<UIImage>()) image->sprite = isOn_ ? onSprite : offSprite;
}

void Toggle::setIsOn(bool on, bool notify) {
    // An unchanged value ends here, so a listener that sets the same value again starts no endless
    // round.
    if (on == isOn_) return;
    isOn_ = on;
    refreshLook();
    if (!notify || !gameObject().world()) return;
    runBoundCalls(world(), gameObject(), onValueChangedTargets, onValueChangedCalls, on ? "true" : "false");
    // Loops over a copy, because a listener may add or clear listeners; such an edit takes effect
    // from the next change on.
    const auto actions = listeners_;
    for (const auto& [id, action] : actions) {
        if (action) action(on);
    }
}

void Toggle::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    setIsOn(!isOn_);
}

}  // namespace pawline
