#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/selectable.h"

namespace pawline {

/// A push button. A click runs, in order, the calls bound in content (onClickCalls on onClickTargets) and
/// then the actions code added. Copies of a button keep the bound calls but not the code's actions.
class Button : public ComponentOf<Button>, public Selectable {
public:
    Button() = default;
    Button(const Button& other);

    const char* typeName() const override { return "Button"; }
    void fields(FieldVisitor& v) override;

    /// Adds an action run on every click; returns its number for removeListener.
    int addListener(std::function<void()> action);
    void removeListener(int id);
    /// Removes every action added by code (the bound calls stay).
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    /// Clicks the button as a press and release on it would, if it is interactable and active.
    void click() override;

    std::vector<Ref<GameObject>> onClickTargets;
    std::vector<std::string> onClickCalls;
    /// Clicks so far, shown in the state dump.
    int clicks = 0;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace pawline
