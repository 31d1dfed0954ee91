#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace pawline {

/// The game's own measure of its frames: how long each frame's work took on the wall clock (simulation,
/// drawing and presenting, not the wait for the next frame) and the process's CPU time over the run, so a
/// window's cost reads the same way on every machine. The summary gives the median and 99th percentile.
class FrameStats {
public:
    /// Marks the start of a frame's work.
    void beginFrame();
    /// Marks its end.
    void endFrame();

    size_t frames() const { return frameMs_.size(); }
    /// Milliseconds of the p-th fraction of frames (0.5: the median), or zero with no frames.
    double percentileMs(double p) const;
    /// Process CPU milliseconds per frame since the first frame began.
    double cpuMsPerFrame() const;
    /// "frames 600: frame time p50 1.84 ms, p99 4.10 ms, max 12.3 ms; CPU 2.05 ms a frame".
    std::string summary() const;

private:
    using Clock = std::chrono::steady_clock;
    static double processCpuMs();

    Clock::time_point frameStart_;
    double cpuStartMs_ = -1.0;
    double cpuEndMs_ = 0.0;
    std::vector<double> frameMs_;
};

}  // namespace pawline
