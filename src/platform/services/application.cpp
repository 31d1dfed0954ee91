#include "platform/services/application.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace pawline {

Application::Application(Log& log, std::string packageIdentifier, std::string version)
    : log_(log), packageIdentifier_(std::move(packageIdentifier)), version_(std::move(version)) {}

void Application::quit() {
    if (!quitRequested_) log_.info("Application quit requested");
    quitRequested_ = true;
}

void Application::setKeepScreenOn(bool on) {
    if (on != keepScreenOn_) applied_ = false;
    keepScreenOn_ = on;
    applyToWindowSystem();
}

void Application::applyToWindowSystem() {
    // Without a video system there is no screen to keep awake; the request waits for the window.
    if (applied_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (keepScreenOn_) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    applied_ = true;
}

}  // namespace pawline
