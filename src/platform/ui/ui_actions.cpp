/*
 * Carries out calls written as text. run splits the text into a name and an argument, tries the
 * two built-in names, then looks the name up among the registered actions and hands the argument
 * to the matching component on the target. Each failure returns false with its reason in error.
 */
#include "platform/ui/ui_actions.h"

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

bool UiActions::run(World& world, GameObject& target, const std::string& call,
                    const std::string& fallbackArgument, std::string& error) const {
    std::string name = call;
    std::string argument = fallbackArgument;
    // Parentheses replace the fallback even when empty: X.Y() passes an empty argument, X.Y passes
    // the fallback.
    if (const size_t open = call.find('('); open != std::string::npos) {
        if (call.back() != ')') {
            error = "'" + call + "' has no closing parenthesis";
            return false;
        }
        name = call.substr(0, open);
        // In "Store.UnLockDogs(3)" open is 16 and the size 19, so one character is taken from 17:
        // "3".
        argument = call.substr(open + 1, call.size() - open - 2);
    }
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        error = "'" + call + "' is not of the form Type.Method or Type.Method(argument)";
        return false;
    }
    const std::string type = name.substr(0, dot);
    // Built-in names are tested first, so an action registered under the same name is not reached.
    if (name == "GameObject.SetActive") {
        if (argument != "true" && argument != "false") {
            error = "'" + call + "' needs true or false";
            return false;
        }
        target.setActive(argument == "true");
        return true;
    }
    if (name == "Debug.Log") {
        world.log().info(argument);
        return true;
    }
    auto action = actions_.find(name);
    if (action == actions_.end()) {
        error = "no action '" + name + "' is registered";
        return false;
    }
    for (const auto& component : target.components()) {
        if (component->typeName() == type && !target.destroyed()) {
            // Only the first component of the type gets the call. Returning at once also avoids
            // going on through a list the action may have changed.
            action->second(*component, argument);
            return true;
        }
    }
    error = "'" + target.path() + "' has no " + type + " component for '" + call + "'";
    return false;
}

UiActions& uiActionsOf(World& world) {
    if (UiActions* actions = world.service<UiActions>()) return *actions;
    auto actions = std::make_shared<UiActions>();
    // Taken before the move below, which leaves actions empty.
    UiActions& ref = *actions;
    world.setService<UiActions>(std::move(actions));
    return ref;
}

}  // namespace pawline
