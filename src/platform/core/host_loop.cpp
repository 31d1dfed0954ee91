/*
 * Runs the desktop game loop: each pass measures the time since the one before, calls the step,
 * adds the work done to the shared counters and sleeps out the rest of the frame's budget, until a
 * step answers false.
 */
#ifndef __EMSCRIPTEN__
#include "platform/core/host_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace pawline {

namespace {

HostLoopStats stats;

}  // namespace

HostLoopStats hostLoopStats() {
    return stats;
}

void runHostLoop(FrameStep step, std::function<double()> frameSeconds, std::function<void()> done) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (true) {
        const auto now = Clock::now();
        // A pass that begins 0.25 s after the last hands over 0.1; the rest is dropped, not
        // carried over.
        const double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        const bool more = step(dt);
        const double spent = std::chrono::duration<double>(Clock::now() - now).count();
        if (!more) break;
        ++stats.frames;
        stats.busyMs += spent * 1000.0;
        const double frameBudget = frameSeconds();
        if (spent < frameBudget)
            std::this_thread::sleep_for(std::chrono::duration<double>(frameBudget - spent));
    }
    done();
}

bool hostHasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

}  // namespace pawline
#endif
