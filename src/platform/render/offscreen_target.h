#pragma once

#include <memory>
#include <string>

#include "platform/render/render_target.h"

namespace pawline {

/// A frame in memory: SDL's software renderer drawing into a surface. Needs no display and no video
/// driver, so headless runs, tests and benchmarks draw exactly what the window would show.
class OffscreenTarget : public RenderTarget {
public:
    /// A surface of width x height pixels; nullptr with error filled when SDL cannot make one.
    static std::unique_ptr<OffscreenTarget> create(int width, int height, std::string& error);
    ~OffscreenTarget() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    void beginFrame() override;
    void present() override {}
    SDL_Surface* softwareSurface() const override { return surface_; }

    /// The pixels of the last frame (32-bit ARGB).
    SDL_Surface* surface() const { return surface_; }
    /// One pixel of the last frame, for tests.
    SDL_Color pixel(int x, int y) const;

private:
    OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer) : surface_(surface), renderer_(renderer) {}

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

}  // namespace pawline
