#pragma once

#include "platform/core/system.h"
#include "platform/services/app_settings.h"

namespace pawline {

/// Keeps the screen in line with the app settings every frame: the safe area follows the screen size
/// minus the simulated insets (so a notch stays a notch when the window is resized), and the request to
/// keep the screen awake reaches the window once there is one.
class ScreenUpkeep : public System {
public:
    explicit ScreenUpkeep(SafeAreaInsets insets) : insets_(insets) {}

    void beginFrame(World& world) override;
    /// Also right away, so that components created before the first frame see the safe area.
    void apply(World& world);

private:
    SafeAreaInsets insets_;
};

}  // namespace pawline
