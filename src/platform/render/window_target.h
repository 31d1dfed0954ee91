#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/render_target.h"

namespace pawline {

/// How the game window opens.
struct WindowDef {
    std::string title = "Pawline";
    int width = 540;  ///< window size in screen coordinates
    int height = 960;
    /// Where the window opens, in screen coordinates; SDL_WINDOWPOS_CENTERED centres it.
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    bool fullscreen = false;
    /// Shrinks a window taller than the display's usable area to fit it, keeping the aspect.
    bool fitDisplay = true;
    /// Width over height of the game area; the window letterboxes around it when resized.
    float aspect = 9.0f / 16.0f;
    bool resizable = true;
    bool vsync = true;
    /// The colour of the bars beside or above the game area.
    Color border{0.08f, 0.09f, 0.13f, 1.0f};
};

/// The desktop window: portrait, resizable, the game area letterboxed to a fixed aspect and drawn at the
/// window's full pixel resolution, so text and shapes stay crisp at any size. Mouse and first-finger
/// events reach the Input in game-area pixels. F11 and Alt+Enter toggle fullscreen; Escape is the back key;
/// Enter, Space and the arrow keys reach the Input for the menus, the mouse wheel for scroll views.
class WindowTarget : public RenderTarget {
public:
    /// Opens the window (initialising SDL's video, never its audio). nullptr with error filled when there is
    /// no display or SDL cannot make a renderer.
    static std::unique_ptr<WindowTarget> create(const WindowDef& def, std::string& error);
    ~WindowTarget() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override { return viewport_.w; }
    int height() const override { return viewport_.h; }
    void beginFrame() override;
    void present() override;
    bool pumpEvents(Input* input) override;
    bool visible() const override { return true; }

    SDL_Window* window() const { return window_; }
    /// Fills the screen (a borderless window the size of the display) or goes back to the window.
    void setFullscreen(bool on);
    bool fullscreen() const;
    /// The window is shown and in front: false while minimised or hidden, or after it lost the keyboard to
    /// another window (until it has it again).
    bool active() const;
    /// The window's place and size in screen coordinates when not fullscreen.
    SDL_Rect placement() const;
    /// A window position (SDL's screen coordinates) in game-area pixels.
    Vec2 toGamePixels(float windowX, float windowY) const;

private:
    WindowTarget(const WindowDef& def, SDL_Window* window, SDL_Renderer* renderer, bool startedVideo);
    void updateViewport();

    WindowDef def_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool startedVideo_;
    SDL_Rect viewport_{0, 0, 1, 1};
    bool pointerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};  ///< the window's place before it went fullscreen
    bool minimised_ = false;
    bool focused_ = false;
    bool hadFocus_ = false;
};

}  // namespace pawline
