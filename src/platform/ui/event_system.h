#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pawline {

/// The scene's face of the UI event system (its object is usually named "EventSystem"): whether the pointer
/// is over the UI, every element under a point, and the selected control (the one pressed last).
class EventSystem : public ComponentOf<EventSystem> {
public:
    const char* typeName() const override { return "EventSystem"; }
    void fields(FieldVisitor& v) override;

    /// The first active event system of the world, or nullptr.
    static EventSystem* current(const World& world);

    /// Whether the pointer is over a UI element that catches it. The pointer id is accepted for the
    /// first touch (0) or the mouse (-1); there is only one pointer.
    bool isPointerOverGameObject(int pointerId = -1) const;
    /// The objects of every UI element under a screen point (pixels, origin top-left), topmost first.
    std::vector<GameObject*> raycastAll(Vec2 screenPixels) const;
    GameObject* currentSelectedGameObject() const;
    void setSelectedGameObject(GameObject* object);
};

}  // namespace pawline
