/*
 * Turns SDL window events into pause, resume and focus reports for registered listeners. The event
 * watch only queues names; beginFrame drains the queue and passes on those that change the current
 * state, so listeners hear of window changes in the frame step and not inside SDL's callback. The
 * watch is attached once SDL video is running, which may be later than the request for it.
 */
#include "platform/services/app_lifecycle.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/world.h"

namespace pawline {

int appLifecycleWindowWatch(void* self, void* event) {
    auto& lifecycle = *static_cast<AppLifecycle*>(self);
    const SDL_Event& e = *static_cast<SDL_Event*>(event);
    // The window member of the event union is meaningful only for this type.
    if (e.type != SDL_WINDOWEVENT) return 0;
    switch (e.window.event) {
        // A window minimised or hidden is an app in the background; restored or shown again, back.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            lifecycle.queue("pause");
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            lifecycle.queue("resume");
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            lifecycle.queue("focus-lost");
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            lifecycle.queue("focus-gained");
            break;
        default:
            break;
    }
    // SDL ignores the result of an event watch, so nothing is filtered out.
    return 0;
}

namespace {
int windowWatch(void* self, SDL_Event* event) {
    return appLifecycleWindowWatch(self, event);
}
}  // namespace

AppLifecycle::~AppLifecycle() {
    // SDL holds a raw pointer to this object and would call into it after its destruction. Removal
    // needs the same function and pointer that were added.
    if (watching_) SDL_DelEventWatch(windowWatch, this);
}

int AppLifecycle::addListener(Listener listener) {
    // Ids count upwards and are not reused, so an old id cannot remove a newer listener.
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void AppLifecycle::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void AppLifecycle::reportPause(bool paused) {
    // The state changes before listeners run, so it is already current when they are called.
    paused_ = paused;
    reports_.push_back(paused ? "pause" : "resume");
    reportFrames_.push_back(world_->time().frameCount);
    // Listeners may add or remove listeners while they are told.
    const auto listeners = listeners_;
    for (auto& e : listeners) {
        if (e.listener.onPause) e.listener.onPause(paused);
    }
}

void AppLifecycle::reportFocus(bool focused) {
    focused_ = focused;
    reports_.push_back(focused ? "focus-gained" : "focus-lost");
    reportFrames_.push_back(world_->time().frameCount);
    const auto listeners = listeners_;
    for (auto& e : listeners) {
        if (e.listener.onFocus) e.listener.onFocus(focused);
    }
}

void AppLifecycle::watchWindowEvents() {
    watchWanted_ = true;
    startWatching();
}

void AppLifecycle::startWatching() {
    // Harmless to repeat: without SDL video the wish stays recorded and the next beginFrame tries
    // again.
    if (!watchWanted_ || watching_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_AddEventWatch(windowWatch, this);
    watching_ = true;
}

void AppLifecycle::queue(const std::string& report) {
    queued_.push_back(report);
}

void AppLifecycle::beginFrame(World&) {
    // The window exists once the renderer has started SDL's video.
    startWatching();
    // Anything queued while listeners run lands in the emptied queue and waits for the next frame.
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto& r : queued) {
        // The state is compared entry by entry: pause, pause, resume gives one pause and one
        // resume, as the second pause finds paused_ already true.
        if (r == "pause" && !paused_) reportPause(true);
        if (r == "resume") {
            // Restoring a window that was never minimised reports nothing.
            if (paused_) reportPause(false);
        }
        if (r == "focus-lost" && focused_) reportFocus(false);
        if (r == "focus-gained" && !focused_) reportFocus(true);
    }
}

AppLifecycle* appLifecycleOf(const World& world) {
    return world.system<AppLifecycle>();
}

}  // namespace pawline
