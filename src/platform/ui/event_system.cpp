/*
 * Passes pointer, raycast and selection requests to the world's UiSystem and keeps no state of its
 * own. Without a UiSystem the queries answer false, an empty list or nullptr, and setting the
 * selection does nothing.
 */
#include "platform/ui/event_system.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace pawline {

void EventSystem::fields(FieldVisitor& v) {
    // The world is checked first because the selection is looked up through it; an object outside
    // a world shows an empty path.
    GameObject* selected = gameObject().world() ? currentSelectedGameObject() : nullptr;
    v.readOnly("selected", selected ? selected->path() : std::string());
}

EventSystem* EventSystem::current(const World& world) {
    return world.findObjectOfType<EventSystem>();
}

bool EventSystem::isPointerOverGameObject(int) const {
    UiSystem* ui = uiOf(world());
    return ui && ui->isPointerOverUi(world());
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 screenPixels) const {
    UiSystem* ui = uiOf(world());
    return ui ? ui->raycastAll(world(), screenPixels) : std::vector<GameObject*>{};
}

GameObject* EventSystem::currentSelectedGameObject() const {
    UiSystem* ui = uiOf(world());
    return ui ? ui->selected() : nullptr;
}

void EventSystem::setSelectedGameObject(GameObject* object) {
    if (UiSystem* ui = uiOf(world())) ui->setSelected(object);
}

}  // namespace pawline
