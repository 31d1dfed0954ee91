/*
 * Holds the screen's pixel size and optional safe area, and creates the world's shared instance on
 * first request.
 */
#include "platform/input/screen.h"

#include <algorithm>
#include <memory>

#include "platform/core/world.h"

namespace pawline {

void Screen::setSize(int width, int height) {
    // At least one pixel each way, so dividing by the size is defined: setSize(0, -5) stores 1 x
    // 1.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

PixelRect Screen::safeArea() const {
    // An area that was set stays as given when the size changes.
    if (hasSafeArea_) return safeArea_;
    return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::setSafeArea(PixelRect area) {
    safeArea_ = area;
    hasSafeArea_ = true;
}

Screen& screenOf(World& world) {
    if (Screen* screen = world.service<Screen>()) return *screen;
    auto screen = std::make_shared<Screen>();
    Screen& ref = *screen;
    world.setService<Screen>(std::move(screen));
    return ref;
}

}  // namespace pawline
