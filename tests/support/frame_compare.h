#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pawline::testing {

/// How far two frames of the same size are apart: the mean difference per channel, and the share of
/// pixels where some channel differs by more than a visible step.
struct FrameDifference {
    double meanChannel = 0.0;
    double visibleShare = 0.0;
    std::string describe() const {
        return "mean channel difference " + std::to_string(meanChannel) + ", pixels visibly apart " +
               std::to_string(visibleShare * 100.0) + " %";
    }
};

inline FrameDifference compareFrames(const SDL_Surface* a, const SDL_Surface* b, int visibleStep = 48) {
    FrameDifference d;
    if (a->w != b->w || a->h != b->h) return {255.0, 1.0};
    uint64_t sum = 0, visible = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {  // the colour channels of 32-bit ARGB
                const int diff = std::abs(int{ra[x * 4 + c]} - int{rb[x * 4 + c]});
                sum += static_cast<uint64_t>(diff);
                worst = std::max(worst, diff);
            }
            if (worst > visibleStep) ++visible;
        }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    d.meanChannel = static_cast<double>(sum) / (pixels * 3.0);
    d.visibleShare = static_cast<double>(visible) / pixels;
    return d;
}

}  // namespace pawline::testing
