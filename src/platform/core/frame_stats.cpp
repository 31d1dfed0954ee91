/*
 * Times the work between each beginFrame and the endFrame that must follow it, samples process CPU
 * time alongside, and derives percentiles and a per-frame CPU average on request.
 */
#include "platform/core/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace pawline {

double FrameStats::processCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void FrameStats::beginFrame() {
    // Negative means not yet sampled; only the first frame sets it, so CPU time spent between
    // frames counts too.
    if (cpuStartMs_ < 0.0) cpuStartMs_ = processCpuMs();
    frameStart_ = Clock::now();
}

void FrameStats::endFrame() {
    frameMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
    cpuEndMs_ = processCpuMs();
}

double FrameStats::percentileMs(double p) const {
    // With no frames, size() - 1 below would wrap around.
    if (frameMs_.empty()) return 0.0;
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    // Rounds to the nearest rank: for 10 frames, p 0.99 gives 8.91, hence index 9, the slowest.
    return sorted[static_cast<size_t>(at + 0.5)];
}

double FrameStats::cpuMsPerFrame() const {
    if (frameMs_.empty() || cpuStartMs_ < 0.0) return 0.0;
    return (cpuEndMs_ - cpuStartMs_) / static_cast<double>(frameMs_.size());
}

std::string FrameStats::summary() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "frames %zu: frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms; CPU %.2f ms a frame",
                  frames(), percentileMs(0.5), percentileMs(0.99), percentileMs(1.0), cpuMsPerFrame());
    return text;
}

}  // namespace pawline
