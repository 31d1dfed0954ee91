#pragma once

#include "platform/core/component.h"

namespace pawline {

/// The phone's back button (Escape on the desktop), for the whole run: made in the home scene, it survives
/// every scene change (a copy a later scene brings destroys itself). On the home screen it closes the
/// topmost panel or pop-up, or asks whether to quit when nothing is open; in a rescue level or in Vidu Re
/// Rivar it goes home through the loading screen; the loading screen ignores it.
class BackButton : public ComponentOf<BackButton> {
public:
    const char* typeName() const override { return "BackButton"; }
    void awake() override;
    void update() override;

    /// What the back button does in the current scene.
    void Back();
};

}  // namespace pawline
