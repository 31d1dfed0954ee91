#include "services/on_off.h"

#include <string_view>

#include "platform/core/game_object.h"

namespace pawline {

void OnOff::fields(FieldVisitor& v) {
    // Named by its type, so that this folder needs nothing of the drawing's code.
    v.visitComponent("MyDrawingManager", MyDrawingManager.weak(), typeid(Component),
                     [](const Component& c) { return std::string_view(c.typeName()) == "DrawingManager"; });
}

void OnOff::onDisable() {
    Component* drawing = MyDrawingManager.get();
    if (!drawing) return;
    GameObject& object = drawing->gameObject();
    object.setActive(false);
    object.setActive(true);
}

}  // namespace pawline
