#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/selectable.h"

namespace pawline {

/// An on/off switch. A click flips isOn and tells every listener the new value: the calls bound in content
/// (with "true" or "false" as their argument when they name none) and the actions code added. The
/// `graphic` object is shown while on; when onSprite and offSprite are set, the UIImage on the toggle's
/// object shows the matching one.
class Toggle : public ComponentOf<Toggle>, public Selectable {
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    const char* typeName() const override { return "Toggle"; }
    void fields(FieldVisitor& v) override;
    void start() override { refreshLook(); }

    bool isOn() const { return isOn_; }
    /// Sets the value; listeners hear of a change unless notify is false.
    void setIsOn(bool on, bool notify = true);
    int addListener(std::function<void(bool)> action);
    void removeAllListeners() { listeners_.clear(); }

    void click() override;

    Ref<GameObject> graphic;
    std::string onSprite;
    std::string offSprite;
    std::vector<Ref<GameObject>> onValueChangedTargets;
    std::vector<std::string> onValueChangedCalls;

private:
    void refreshLook();

    bool isOn_ = true;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace pawline
