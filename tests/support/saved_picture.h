#pragma once

// A picture the game saved (--screenshot), read back pixel by pixel.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>

namespace pawline::testing_support {

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    /// Whether the file was read; every other call needs it.
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    /// Red, green and blue (0..255) at a pixel.
    std::array<int, 3> rgb(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
    /// How opaque a pixel is (0..255).
    int alpha(int x, int y) const {
        return static_cast<const uint8_t*>(surface_->pixels)[y * surface_->pitch + x * 4 + 3];
    }
    /// The brightness (0..255, the mean of red, green and blue) at a pixel.
    int brightness(int x, int y) const {
        const auto c = rgb(x, y);
        return (c[0] + c[1] + c[2]) / 3;
    }
    /// The darkest pixel within radius of (x, y).
    int darkestNear(int x, int y, int radius) const {
        int darkest = 255;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < width() && py < height())
                    darkest = std::min(darkest, brightness(px, py));
            }
        }
        return darkest;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace pawline::testing_support
