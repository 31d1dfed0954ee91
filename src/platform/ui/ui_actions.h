#pragma once

#include <functional>
#include <map>
#include <string>

namespace pawline {

class Component;
class GameObject;
class World;

/// Operations that content files may bind to buttons and toggles by name: "Store.UnLockDogs(3)" calls
/// UnLockDogs with "3" on the Store component of the target object. Game code registers its operations
/// once at start-up; the UI offers "GameObject.SetActive(true|false)" and "Debug.Log(text)" itself.
class UiActions {
public:
    /// fn receives the target's component and the text between the parentheses (empty when none).
    using Action = std::function<void(Component& component, const std::string& argument)>;

    void add(const std::string& typeAndMethod, Action action) { actions_[typeAndMethod] = std::move(action); }
    template <class T, class Fn>
    void add(const std::string& typeAndMethod, Fn fn) {
        add(typeAndMethod, [fn](Component& c, const std::string& arg) {
            if (auto* t = dynamic_cast<T*>(&c)) fn(*t, arg);
        });
    }
    bool has(const std::string& typeAndMethod) const { return actions_.count(typeAndMethod) > 0; }

    /// Runs one call on target. `fallbackArgument` is used when the call names none (a toggle's value).
    /// Returns false with error filled when the call is malformed, unknown, or its component is missing.
    bool run(World& world, GameObject& target, const std::string& call, const std::string& fallbackArgument,
             std::string& error) const;

private:
    std::map<std::string, Action> actions_;
};

/// The world's UI actions, created on first use.
UiActions& uiActionsOf(World& world);

}  // namespace pawline
