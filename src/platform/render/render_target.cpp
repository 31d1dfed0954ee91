#include "platform/render/render_target.h"

#include <SDL2/SDL_image.h>

namespace pawline {

bool RenderTarget::saveScreenshot(const std::string& file, std::string& error) const {
    SDL_Renderer* r = renderer();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) {
        error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    // The viewport set by beginFrame is still in force, so reading reads the game area only.
    const bool read =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0;
    bool ok = read;
    if (!read) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
    } else if (IMG_SavePNG(shot, file.c_str()) != 0) {
        error = "cannot write the screenshot to " + file + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace pawline
