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
    // A scene being taken down switches its panels off too: nothing is brought back to life then.
    if (object.destroyed() || gameObject().destroyed()) return;
    // A drawing already off has ended with its stroke (a touch that draws nothing leaves it on):
    // switching it on again would let a second stroke be drawn while the dogs play.
    if (!object.activeSelf()) return;
    object.setActive(false);
    object.setActive(true);
}

}  // namespace pawline
