#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace pawline {

/// The game's icon drawn by its own painter: a happy dog under the drawn line that shields it, on a sky
/// tile with rounded corners. A new 32-bit ARGB surface of size x size pixels (the caller frees it), or
/// nullptr with error filled.
SDL_Surface* drawGameIcon(int size, std::string& error);

/// Writes the icon as a PNG file. False with error filled.
bool saveGameIcon(int size, const std::string& file, std::string& error);

}  // namespace pawline
