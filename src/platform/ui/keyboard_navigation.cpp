/*
 * Turns this frame's arrow keys, Return or Space and wheel into focus moves, clicks and scrolling.
 * Every arrow key collects the controls afresh and probes each centre with a raycast, so a panel
 * opened since the last key is taken into account. Between frames only the weak focus_ and the
 * showRing_ flag remain: move sets both, and press reads them through focused.
 */
#include "platform/ui/keyboard_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace pawline {

namespace {

// Canvas units the content moves for one notch of the wheel: about one row of the store's grid.
constexpr float wheelStep = 120.0f;

// Returns a greyed-out control too, because it still stops a press from reaching a control further
// up; callers test interactable themselves.
Selectable* controlOn(const GameObject& object) {
    for (const auto& c : object.components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (s && c->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

void collectControls(GameObject& object, std::vector<GameObject*>& out) {
    // Ends the whole branch, so children of an inactive object are not visited.
    if (!object.activeInHierarchy() || object.destroyed()) return;
    if (Selectable* s = controlOn(object); s && s->interactable) out.push_back(&object);
    for (GameObject* child : object.children()) collectControls(*child, out);
}

}  // namespace

bool reachableAtCentre(World& world, UiSystem& ui, GameObject& control) {
    const auto at = ui.screenPointOf(world, control);
    if (!at) return false;
    const auto hits = ui.raycastAll(world, *at);
    if (hits.empty()) return false;
    // The press lands on the topmost graphic and goes to the nearest control above it, as a finger's does.
    for (GameObject* o = hits.front(); o; o = o->parent()) {
        if (controlOn(*o)) return o == &control;
        // The walk ends at the canvas, after a control on the canvas object itself has had its
        // chance.
        if (o->getComponent<Canvas>()) return false;
    }
    return false;
}

// The returned pointer is not owning: the lock ends with this call, so use it at once and do not
// store it.
GameObject* KeyboardNavigation::focused() const {
    auto object = focus_.lock();
    return showRing_ && object && !object->destroyed() && object->activeInHierarchy() ? object.get()
                                                                                      : nullptr;
}

std::vector<GameObject*> KeyboardNavigation::reachableControls(World& world, UiSystem& ui) const {
    std::vector<GameObject*> all;
    for (Canvas* canvas : world.findObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled()) collectControls(canvas->gameObject(), all);
    }
    std::vector<GameObject*> out;
    for (GameObject* control : all) {
        // A control under a nested canvas is collected once for each enabled canvas above it; the
        // search keeps one copy.
        if (std::find(out.begin(), out.end(), control) == out.end() && reachableAtCentre(world, ui, *control))
            out.push_back(control);
    }
    return out;
}

void KeyboardNavigation::move(World& world, UiSystem& ui, Vec2 direction) {
    const auto controls = reachableControls(world, ui);
    if (controls.empty()) return;
    GameObject* current = focus_.lock().get();
    const bool currentUsable =
        current && std::find(controls.begin(), controls.end(), current) != controls.end();
    GameObject* best = nullptr;
    if (!showRing_ || !currentUsable) {
        // The first arrow key lights the control highest on the screen (the leftmost of a row).
        float bestY = std::numeric_limits<float>::max(), bestX = bestY;
        for (GameObject* c : controls) {
            const Vec2 p = ui.screenPointOf(world, *c).value_or(Vec2{});
            // Heights within one pixel count as the same row: after (300, 100.4), a control at
            // (80, 101) wins by its smaller x.
            if (p.y < bestY - 1.0f || (std::abs(p.y - bestY) <= 1.0f && p.x < bestX)) {
                best = c;
                bestY = p.y;
                bestX = p.x;
            }
        }
    } else {
        // The nearest control that lies that way; one straight ahead beats one off to the side.
        const Vec2 from = ui.screenPointOf(world, *current).value_or(Vec2{});
        float bestScore = std::numeric_limits<float>::max();
        for (GameObject* c : controls) {
            if (c == current) continue;
            const Vec2 d = ui.screenPointOf(world, *c).value_or(Vec2{}) - from;
            // direction is a unit step along one axis, so ahead and aside are pixel distances
            // along it and across it. For Right, an offset of (100, 0) scores 100 and (60, 30)
            // scores 60 + 2 * 30 = 120, so the first wins.
            const float ahead = d.x * direction.x + d.y * direction.y;
            if (ahead <= 1.0f) continue;
            const float aside = std::abs(d.x * direction.y - d.y * direction.x);
            const float score = ahead + 2.0f * aside;
            if (score < bestScore) {
                bestScore = score;
                best = c;
            }
        }
        // With nothing that way the ring stays put; it does not wrap round.
        if (!best) best = current;
    }
    focus_ = best->weak_from_this();
    showRing_ = true;
}

void KeyboardNavigation::press(World& world, UiSystem& ui) {
    GameObject* current = focused();
    // In each of these cases move finds no usable current control and takes its starting choice,
    // so the direction passed does not matter. The lit control is not clicked until the next
    // press.
    if (!current || !reachableAtCentre(world, ui, *current)) {
        // Enter with no ring lights one, so a keyboard player can start anywhere.
        move(world, ui, {0.0f, 1.0f});
        return;
    }
    Selectable* control = controlOn(*current);
    // The focused control may have been greyed out since it was lit.
    if (control && control->interactable) {
        // Selection comes before the click, whose actions may change it or destroy the object;
        // current is not used afterwards.
        ui.setSelected(current);
        control->click();
    }
}

void KeyboardNavigation::scroll(World& world, UiSystem& ui, float notches) {
    const Input* input = inputOf(world);
    if (!input) return;
    const auto hits = ui.raycastAll(world, input->mousePosition());
    if (hits.empty()) return;
    for (GameObject* o = hits.front(); o; o = o->parent()) {
        auto* view = o->getComponent<ScrollView>();
        if (!view || !view->isActiveAndEnabled()) continue;
        // Turning the wheel away shows what is above, as in every list on the desktop.
        const float by = -notches * wheelStep;
        // One notch of 1 gives -120, which moves the content down as y points up. A view that
        // scrolls both ways takes the wheel vertically.
        view->scrollBy({view->horizontal && !view->vertical ? by : 0.0f, view->vertical ? by : 0.0f});
        // The innermost enabled view takes the wheel even at its bound, so an outer one does not
        // move.
        return;
    }
}

void KeyboardNavigation::update(World& world, UiSystem& ui) {
    const Input* input = inputOf(world);
    if (!input) return;
    // Runs before the keys, so an arrow in the same frame lights the ring again.
    if (input->pressed()) pointerPressed();
    if (input->wheel() != 0.0f) scroll(world, ui, input->wheel());
    // Screen pixels grow downwards.
    if (input->getKeyDown("Up")) move(world, ui, {0.0f, -1.0f});
    if (input->getKeyDown("Down")) move(world, ui, {0.0f, 1.0f});
    if (input->getKeyDown("Left")) move(world, ui, {-1.0f, 0.0f});
    if (input->getKeyDown("Right")) move(world, ui, {1.0f, 0.0f});
    // Runs after the moves, so an arrow and Return in one frame press the newly focused control.
    if (input->getKeyDown("Return") || input->getKeyDown("Space")) press(world, ui);
}

}  // namespace pawline
