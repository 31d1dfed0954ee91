#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace pawline {

class GameObject;
class UiSystem;
class World;

/// The menus from the keyboard and the mouse wheel, as a desktop player expects: the arrow keys move a
/// focus ring between the controls a finger could press now (on top where they stand, so never one behind
/// a panel or a full-screen ad), Enter or Space presses the focused one, and the wheel scrolls the scroll
/// view under the pointer. The ring shows from the first arrow key until the pointer is pressed.
class KeyboardNavigation {
public:
    /// Reads this frame's keys and wheel from the Input and acts on them.
    void update(World& world, UiSystem& ui);
    /// The pointer was pressed: the ring hides until the next arrow key.
    void pointerPressed() { showRing_ = false; }
    /// The control the ring is on, or nullptr when it is hidden.
    GameObject* focused() const;
    void clear() { focus_.reset(); }

private:
    std::vector<GameObject*> reachableControls(World& world, UiSystem& ui) const;
    void move(World& world, UiSystem& ui, Vec2 direction);
    void press(World& world, UiSystem& ui);
    void scroll(World& world, UiSystem& ui, float notches);

    std::weak_ptr<GameObject> focus_;
    bool showRing_ = false;
};

/// Whether a control is the one a press at its centre would reach (nothing covers it).
bool reachableAtCentre(World& world, UiSystem& ui, GameObject& control);

}  // namespace pawline
