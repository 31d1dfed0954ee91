/*
 * Paints a small scene through a Painter into an in-memory surface, which can then be written as a
 * PNG. drawGameIcon checks the size, puts a software renderer on a new surface and maps a y-up
 * square two units wide onto its pixels; paintIcon then draws from back to front. saveGameIcon
 * builds on it and frees the surface itself.
 */
#include "platform/render/game_icon.h"

#include <SDL2/SDL_image.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/render/painter.h"
#include "platform/render/sprite_library.h"

namespace pawline {

namespace {

// The icon is laid out on a tile 2 units wide, centred on the origin, y up.
void paintIcon(Painter& painter) {
    const Color skyTop = rgb(126, 206, 250);
    const Color skyLow = rgb(206, 240, 255);
    painter.fillRoundedRect({0.0f, 0.0f}, {0.96f, 0.96f}, 0.36f,
                            Paint::linear({0.0f, 0.96f}, skyTop, {0.0f, -0.96f}, skyLow));
    // The meadow the dog stands on: the tile's lower corners, with a gentle hill on top.
    const Color grass = rgb(120, 200, 90);
    painter.fillRoundedRect({0.0f, -0.68f}, {0.96f, 0.28f}, 0.28f, grass);
    painter.fillEllipse({0.0f, -0.44f}, {0.92f, 0.13f}, grass);

    SpriteArgs dog;
    dog.size = {1.0f, 1.0f};
    dog.face = Face::happy;
    painter.save();
    painter.translate({0.0f, -0.28f});
    SpriteLibrary::instance().draw("dog/0", painter, dog);
    painter.restore();

    // The player's line: an arch over the dog, thick and dark-edged as strokes are drawn in play.
    std::vector<Vec2> arch;
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        // The angle runs from 0.08 to 0.92 of a half turn, so the arch goes left to right: the
        // first point is near (-0.70, -0.01), and step 12 gives the top at (0, 0.58).
        const float a = 3.14159265f * (0.08f + 0.84f * static_cast<float>(i) / steps);
        arch.push_back({-0.72f * std::cos(a), -0.2f + 0.78f * std::sin(a)});
    }
    LineStyle edge;
    edge.startWidth = edge.endWidth = 0.2f;
    edge.startColor = edge.endColor = rgb(40, 40, 60);
    painter.polyline(arch, edge);
    // The narrower stroke over the wider one leaves a dark rim of 0.035 units on each side.
    LineStyle ink = edge;
    ink.startWidth = ink.endWidth = 0.13f;
    ink.startColor = ink.endColor = rgb(255, 120, 70);
    painter.polyline(arch, ink);

    SpriteArgs bee;
    bee.size = {0.36f, 0.36f};
    painter.save();
    painter.translate({0.55f, 0.6f});
    SpriteLibrary::instance().draw("bee/0", painter, bee);
    painter.restore();
}

}  // namespace

SDL_Surface* drawGameIcon(int size, std::string& error) {
    if (size < 8 || size > 4096) {
        error = "an icon size must be between 8 and 4096 pixels, not " + std::to_string(size);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        error = std::string("cannot draw the icon: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    {
        // This scope ends the Painter, whose text cache was given the renderer, before the
        // renderer is destroyed.
        Painter painter(renderer);
        painter.begin(size, size);
        const float half = static_cast<float>(size) * 0.5f;
        // With size 256, half is 128: the origin lands on (128, 128) and y = 0.96 on row 5.12, as
        // the negative scale turns y up into SDL's y down.
        painter.setTransform(Affine::translation({half, half}) * Affine::scaling({half, -half}));
        paintIcon(painter);
        // The Painter's destructor does not flush, so the last batch would be lost without this.
        painter.flush();
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool saveGameIcon(int size, const std::string& file, std::string& error) {
    SDL_Surface* icon = drawGameIcon(size, error);
    if (!icon) return false;
    const bool ok = IMG_SavePNG(icon, file.c_str()) == 0;
    if (!ok) error = "cannot write " + file + ": " + IMG_GetError();
    SDL_FreeSurface(icon);
    return ok;
}

}  // namespace pawline
