#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/screen.h"

namespace pawline {

/// Handlers told of a new safe area, each under the number add() gave it.
class SafeAreaEvent {
public:
    using Handler = std::function<void(const PixelRect& safeArea)>;

    int add(Handler handler);
    void remove(int id);
    /// Calls every handler added so far; a handler may add or remove handlers meanwhile.
    void raise(const PixelRect& safeArea) const;
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

/// Watches the screen's safe area (the part no notch or corner covers) and tells the panels when it
/// changes: the device turned, the window was resized, the cut-out setting changed.
class SafeAreaDetection : public ComponentOf<SafeAreaDetection> {
public:
    /// Raised in the frame a change is seen, with the new safe area.
    static SafeAreaEvent OnSafeAreaChanged;

    const char* typeName() const override { return "SafeAreaDetection"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    /// The last safe area seen, in screen pixels from the bottom-left.
    PixelRect _safeArea;
};

}  // namespace pawline
