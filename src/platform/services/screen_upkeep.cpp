/*
 * Each frame, passes the keep-awake request on to the window system and recomputes the safe area
 * from the current screen size.
 */
#include "platform/services/screen_upkeep.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/services/application.h"

namespace pawline {

void ScreenUpkeep::beginFrame(World& world) {
    apply(world);
}

void ScreenUpkeep::apply(World& world) {
    if (Application* app = world.service<Application>()) app->applyToWindowSystem();
    // Without insets the screen's own safe area is left alone.
    if (!insets_.any()) return;
    Screen& screen = screenOf(world);
    const auto w = static_cast<float>(screen.width());
    const auto h = static_cast<float>(screen.height());
    // Measured from the bottom-left with y up, as the screen service gives safe areas.
    const float left = std::min(insets_.left, w);
    const float bottom = std::min(insets_.bottom, h);
    // On a 1080x1920 screen a top inset of 80 gives {0, 0, 1080, 1840}. Insets larger than the
    // screen give a size of 0, not a negative one.
    screen.setSafeArea(
        {left, bottom, std::max(0.0f, w - left - insets_.right), std::max(0.0f, h - bottom - insets_.top)});
}

}  // namespace pawline
