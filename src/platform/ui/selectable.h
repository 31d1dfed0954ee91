#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace pawline {

class GameObject;
class World;

/// A control the pointer can press: buttons and toggles. The event system presses it when the pointer goes
/// down over it (or over a graphic below it in the hierarchy) and clicks it when the pointer comes up over
/// it again. A control that is not interactable ignores the pointer and looks greyed out.
class Selectable {
public:
    virtual ~Selectable() = default;

    bool interactable = true;
    /// Runs the control's click: the button's actions, or the toggle's switch.
    virtual void click() = 0;

    /// How far the pressed look is shown, from 0 to 1 (animated by the UI).
    float pressLook = 0.0f;

protected:
    /// Runs the calls bound in content (targets[i] receives calls[i]; the own object when no target).
    void runBoundCalls(World& world, GameObject& self, const std::vector<Ref<GameObject>>& targets,
                       const std::vector<std::string>& calls, const std::string& fallbackArgument);
};

}  // namespace pawline
