#pragma once

#include <functional>

namespace pawline {

/// One frame of a windowed run: gets the seconds since the last frame, answers false to end the run.
using FrameStep = std::function<bool(double seconds)>;

/// Runs step once per display frame until it answers false, then calls done once. A stalled frame (a
/// window dragged, a debugger, a tab in the background) counts as at most a tenth of a second.
/// On the desktop this loops here, sleeping out what is left of each frameSeconds(), and returns
/// after done. In the browser it never returns: the page's animation frames drive the steps, and the
/// caller is left without unwinding, so what the program allocated lives on with the page.
void runHostLoop(FrameStep step, std::function<double()> frameSeconds, std::function<void()> done);

/// What the windowed loop has run so far: its frames and the milliseconds spent inside the steps (the
/// game's own work for them, drawing included, without the waits for the display).
struct HostLoopStats {
    long frames = 0;
    double busyMs = 0.0;
};
HostLoopStats hostLoopStats();

/// Whether the host can show a window: a desktop session needs an X or Wayland display; a browser page
/// always has its canvas.
bool hostHasDisplay();

}  // namespace pawline
