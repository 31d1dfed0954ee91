/*
 * A click passes one gate, interactable and enabled, before it is counted and run; listeners are
 * kept as id and action pairs so that one can be removed by its number.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

Button::Button(const Button& other)
    : ComponentOf<Button>(other),
      Selectable(other),
      onClickTargets(other.onClickTargets),
      onClickCalls(other.onClickCalls) {}

void Button::fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("onClickTargets", onClickTargets);
    v("onClickCalls", onClickCalls);
    v.readOnly("clicks", clicks);
}

// Ids rise from 1 and are not reused, even after removeAllListeners, so an old id cannot remove a
// newer action.
int Button::addListener(std::function<void()> action) {
    listeners_.emplace_back(nextListener_, std::move(action));
    return nextListener_++;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::removeAllListeners() {
    listeners_.clear();
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    ++clicks;
    runBoundCalls(world(), gameObject(), onClickTargets, onClickCalls, "");
    // An action may add or remove actions (or destroy the button); run the list as it was.
    const auto actions = listeners_;
    // An action removed during this click still runs, and one added waits for the next.
    for (const auto& [id, action] : actions) {
        if (action) action();
    }
}

}  // namespace pawline
