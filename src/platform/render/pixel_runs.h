#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace pawline {

/// A cached image (a sprite, a still line) kept as runs of pixels along each row, for copying straight
/// into a surface the software renderer draws on: see-through runs are skipped, opaque runs copied whole
/// and only the soft edges between them blended. Blending is done as SDL's own copies do, so the picture
/// is the same as a texture copy's, at a fraction of the work per frame.
class PixelRuns {
public:
    /// Runs of a width x height image of 32-bit ARGB pixels with straight (not premultiplied) colour.
    PixelRuns(const Uint32* pixels, int pitchPixels, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    size_t bytes() const;

    /// Blends the image onto a 32-bit ARGB surface with its top-left corner at (x, y), the colour and
    /// alpha multiplied by mod; what falls outside the surface is left out.
    void copyTo(SDL_Surface* target, int x, int y, SDL_Color mod) const;

private:
    struct Run {
        int32_t x;       ///< first pixel of the run in its row
        int32_t length;  ///< pixels
        uint32_t first;  ///< index of its first pixel in pixels_
        bool opaque;
    };

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> rowRuns_;  ///< runs_ of row y: [rowRuns_[y], rowRuns_[y + 1])
    std::vector<Run> runs_;
    std::vector<Uint32> pixels_;  ///< the pixels of every run, one after another
};

/// Fills a rectangle of a 32-bit ARGB surface with one straight-alpha colour, blended as SDL blends a
/// filled triangle (through a copy of a surface), what falls outside the surface left out.
void fillBlended(SDL_Surface* target, const SDL_Rect& rect, Uint32 argb);

}  // namespace pawline
