#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/content/page_hooks.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/ui/ui_system.h"

// Where things are on the game's screen, for the page's tests to press them (web/tests): in game-area
// pixels from the top-left corner, as "x,y", or an empty string when there is no such place.

namespace {

const char* pointText(std::optional<pawline::Vec2> point) {
    static std::string text;
    text.clear();
    if (point) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f,%.2f", static_cast<double>(point->x),
                      static_cast<double>(point->y));
        text = buffer;
    }
    return text.c_str();
}

}  // namespace

extern "C" {

// The centre of the object at this path (a UI element or a world object), as a press would aim at it.
EMSCRIPTEN_KEEPALIVE const char* pawline_screen_point_of(const char* path) {
    pawline::World* world = pawline::pageWorld();
    if (!world || !path) return pointText(std::nullopt);
    pawline::GameObject* object = world->findByPath(path);
    auto* ui = world->system<pawline::UiSystem>();
    return pointText(object && ui ? ui->screenPointOf(*world, *object) : std::nullopt);
}

// A point of the world as the main camera shows it.
EMSCRIPTEN_KEEPALIVE const char* pawline_world_to_screen(double x, double y) {
    pawline::World* world = pawline::pageWorld();
    const pawline::Camera* camera = world ? pawline::Camera::main(*world) : nullptr;
    if (!camera) return pointText(std::nullopt);
    const pawline::Vec3 p = camera->worldToScreen({static_cast<float>(x), static_cast<float>(y), 0.0f});
    return pointText(pawline::Vec2{p.x, p.y});
}
}
#endif
