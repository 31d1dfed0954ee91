#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <algorithm>
#include <memory>

#include "platform/core/host_loop.h"

namespace pawline {

namespace {

struct BrowserLoop {
    FrameStep step;
    std::function<void()> done;
    double last = 0.0;
    bool running = false;
    long frames = 0;
    double busyMs = 0.0;  ///< time spent inside the steps, for the page's frame-time bench
};

// The one loop of the page, alive until the page goes.
BrowserLoop* loop = nullptr;

void runOneFrame(double now) {
    if (!loop || !loop->running) return;
    const double dt = std::clamp((now - loop->last) / 1000.0, 0.0, 0.1);
    loop->last = now;
    const bool more = loop->step(dt);
    loop->busyMs += emscripten_get_now() - now;
    if (++loop->frames == 1)
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    if (!more) {
        loop->running = false;
        emscripten_cancel_main_loop();
        loop->done();
    }
}

void animationFrame() {
    runOneFrame(emscripten_get_now());
}

}  // namespace

void runHostLoop(FrameStep step, std::function<double()>, std::function<void()> done) {
    loop = new BrowserLoop{std::move(step), std::move(done), emscripten_get_now(), true};
    // 0 frames per second: the browser's own animation frames (its display rate, paused in a hidden tab).
    emscripten_set_main_loop(animationFrame, 0, 1);
}

bool hostHasDisplay() {
    return true;
}

HostLoopStats hostLoopStats() {
    return loop ? HostLoopStats{loop->frames, loop->busyMs} : HostLoopStats{};
}

}  // namespace pawline

extern "C" {

// The page calls this as the tab is hidden: animation frames stop then, so the game would only hear of its
// pause on coming back. One frame now lets the pause (and anything saved with it) happen at once.
EMSCRIPTEN_KEEPALIVE void pawline_frame_now() {
    pawline::runOneFrame(emscripten_get_now());
}

// Frames run so far and the milliseconds spent computing and drawing them (not waiting for the display).
EMSCRIPTEN_KEEPALIVE double pawline_frames_run() {
    return pawline::loop ? pawline::loop->frames : 0;
}
EMSCRIPTEN_KEEPALIVE double pawline_frames_busy_ms() {
    return pawline::loop ? pawline::loop->busyMs : 0.0;
}
}
#endif
