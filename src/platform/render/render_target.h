#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace pawline {

class Input;

/// Where frames are drawn: a window or an offscreen surface. Both give an SDL renderer and the game area's
/// size in pixels, so the same drawing code serves the desktop game and headless runs.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    virtual SDL_Renderer* renderer() const = 0;
    /// The game area in pixels (a window's letterboxed part, or the whole surface).
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Prepares a frame: clears everything outside the game area and limits drawing to it.
    virtual void beginFrame() = 0;
    /// Shows the frame (a window) or keeps it for reading (a surface).
    virtual void present() = 0;
    /// Hands pending window events to the input (pointer) and reacts to resizing. Returns false once the
    /// player closed the window. A surface has no events and always returns true.
    virtual bool pumpEvents(Input*) { return true; }
    /// False for a surface: nobody watches, so frames may be skipped.
    virtual bool visible() const { return false; }
    /// The pixels the software renderer draws on, when this target is one in memory; nullptr otherwise.
    virtual SDL_Surface* softwareSurface() const { return nullptr; }

    /// Saves the last drawn frame (the game area) as a PNG file. False with error filled on failure.
    bool saveScreenshot(const std::string& file, std::string& error) const;
};

}  // namespace pawline
