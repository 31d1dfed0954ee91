/*
 * Opens an SDL window with a renderer and letterboxes a fixed-aspect game area inside it. The area
 * is held in viewport_, which updateViewport() derives from the renderer's output size;
 * beginFrame() draws through it, and toGamePixels() and the finger handling use it to turn window
 * events into game pixels. pumpEvents() drains SDL's queue, updates the focus, minimised and
 * pointer flags, and forwards input in that coordinate space. Fullscreen switches remember the
 * windowed place so that it can be restored and reported meanwhile.
 */
#include "platform/render/window_target.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/game_icon.h"

namespace pawline {

// Each failure path undoes what was already made in reverse order, so a nullptr result leaves no
// window behind and the video subsystem as it was found.
std::unique_ptr<WindowTarget> WindowTarget::create(const WindowDef& def, std::string& error) {
    // Video is started only when nobody else has, and the flag travels into the object so that the
    // destructor stops only what was started here.
    const bool startedVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (startedVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The same floor as the minimum size set on the window below, so a tiny definition cannot open
    // smaller than the user could drag it.
    int width = std::max(180, def.width), height = std::max(320, def.height);
    SDL_Rect usable;
    // Only display 0 is measured, and a failed query leaves the requested size alone.
    if (def.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
        // A laptop's 768-pixel screen: the window keeps its portrait shape at the height there is.
        const float aspect = def.aspect > 0.0f ? def.aspect : 9.0f / 16.0f;
        // With 720 usable rows and an aspect of 9:16, a 540x960 request becomes 720 high and 720 *
        // 0.5625 = 405 wide. The floors win over the aspect on very small displays.
        height = std::max(320, usable.h);
        width = std::max(180, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
    }
    int x = def.x, y = def.y;
    if (x != static_cast<int>(SDL_WINDOWPOS_CENTERED) || y != static_cast<int>(SDL_WINDOWPOS_CENTERED)) {
        // A remembered place on a display that is gone (a second monitor unplugged) opens centred instead.
        bool onADisplay = false;
        // At least 64x64 units must overlap a single display, so a window showing only a sliver at
        // an edge is centred too.
        const SDL_Rect wanted{x, y, width, height};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds, overlap;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap) &&
                overlap.w >= 64 && overlap.h >= 64)
                onADisplay = true;
        }
        if (!onADisplay) x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    }
    SDL_Window* window = SDL_CreateWindow(def.title.c_str(), x, y, width, height, flags);
    if (!window) {
        // The text is copied before the clean-up, since later SDL calls may replace the message
        // SDL_GetError returns.
        error = std::string("cannot open the window: ") + SDL_GetError();
        if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    std::string iconError;
    // The icon is optional: on failure the window keeps its default one and iconError is dropped.
    // SDL makes its own copy, so the surface can be freed straight away.
    if (SDL_Surface* icon = drawGameIcon(64, iconError)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Machines without a GPU (CI under Xvfb) still get a window through the software renderer.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Reached only when both the accelerated and the software attempt failed; SDL_GetError then
    // describes the software one.
    if (!renderer) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Touches are read as fingers; the mouse events SDL would synthesise from them are ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The constructor is private, which rules out std::make_unique. From here the target owns
    // window and renderer, and its destructor does the clean-up.
    auto target = std::unique_ptr<WindowTarget>(new WindowTarget(def, window, renderer, startedVideo));
    // Going through setFullscreen() rather than a creation flag records the windowed place first,
    // so leaving fullscreen has somewhere to return to.
    if (def.fullscreen) target->setFullscreen(true);
    target->updateViewport();
    return target;
}

WindowTarget::WindowTarget(const WindowDef& def, SDL_Window* window, SDL_Renderer* renderer,
                           bool startedVideo)
    : def_(def), window_(window), renderer_(renderer), startedVideo_(startedVideo) {}

// The renderer draws into the window, so it goes first, and the video subsystem goes last.
WindowTarget::~WindowTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Fits the largest centred rectangle of the wanted aspect into the output, measured in real pixels
// rather than window units, which differ on high-DPI displays.
void WindowTarget::updateViewport() {
    int w = 1, h = 1;
    // A failed query or an empty output keeps the last good viewport, so width and height never
    // become zero.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const float aspect = def_.aspect > 0.0f ? def_.aspect : 9.0f / 16.0f;
    SDL_Rect v{0, 0, w, h};
    // Too wide: full height with bars at the sides. At 1920x1080 and 9:16 the area is 607.5,
    // rounded to 608 wide, and starts at x = 656.
    if (static_cast<float>(w) / static_cast<float>(h) > aspect) {
        v.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * aspect)));
        v.x = (w - v.w) / 2;
    } else {
        // Too tall: full width with bars above and below. At 540x1200 the area is 960 high and
        // starts at y = 120.
        v.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect)));
        v.y = (h - v.h) / 2;
    }
    viewport_ = v;
}

// Paints the whole output in the border colour, then sets the game viewport, so later drawing has
// its origin at the game area's top left corner.
void WindowTarget::beginFrame() {
    updateViewport();
    SDL_RenderSetViewport(renderer_, nullptr);
    // Clamping first keeps the result within 0..255; the default red of 0.08 gives 20.4, rounded
    // to 20.
    auto byte = [](float c) { return static_cast<Uint8>(std::lround(clamp01(c) * 255.0f)); };
    SDL_SetRenderDrawColor(renderer_, byte(def_.border.r), byte(def_.border.g), byte(def_.border.b), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport_);
}

void WindowTarget::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Must be read before the switch, while placement() still reports the live window.
    if (on) windowed_ = placement();
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // A zero width means no windowed place was ever saved, and then SDL's own choice stands.
    if (!on && windowed_.w > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    // Recomputed at once, so the size is current without waiting for the resize event.
    updateViewport();
}

bool WindowTarget::fullscreen() const {
    // SDL's desktop flag contains the plain fullscreen bit, so this is true for either kind. SDL
    // is asked each time, so no flag of ours can go stale.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool WindowTarget::active() const {
    // A window that never had the keyboard (a display without a window manager) counts as in front.
    return !minimised_ && (focused_ || !hadFocus_);
}

SDL_Rect WindowTarget::placement() const {
    // While fullscreen the live values would be the display's, so the saved ones are returned.
    if (fullscreen() && windowed_.w > 0) return windowed_;
    SDL_Rect r{0, 0, 0, 0};
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    return r;
}

void WindowTarget::present() {
    SDL_RenderPresent(renderer_);
}

// Scales window units to output pixels, then subtracts the viewport's corner. With a 540-wide
// window on a 1080-wide output, x = 100 becomes 200. Points on the bars are not clamped: they come
// out negative or beyond the area's size.
Vec2 WindowTarget::toGamePixels(float windowX, float windowY) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    return {windowX * sx - static_cast<float>(viewport_.x), windowY * sy - static_cast<float>(viewport_.y)};
}

// A null input is allowed: the window's own state is still kept up to date and nothing is
// forwarded. After a quit event the rest of the queue is still drained before false is returned.
bool WindowTarget::pumpEvents(Input* input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                    // Repeats are ignored, or holding the key would flip the mode back and forth.
                    // The break keeps Alt+Enter from also arriving as Return.
                    if (!e.key.repeat) setFullscreen(!fullscreen());
                    break;
                }
                if (!input) break;
                // Escape and the Android back key are the game's back button; closing the window quits.
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                    if (!e.key.repeat) input->injectKey("Escape");
                } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                    if (!e.key.repeat) input->injectKey("Return");
                } else if (key == SDLK_SPACE) {
                    if (!e.key.repeat) input->injectKey("Space");
                } else if (key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT) {
                    // Held arrows repeat, as a menu's focus should.
                    input->injectKey(SDL_GetKeyName(key));
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                if (input && e.wheel.y != 0) {
                    // With flipped scrolling SDL reports the opposite sign, so it is turned back
                    // here.
                    const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                    input->injectWheel(static_cast<float>(e.wheel.y * sign));
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL sends this for size changes made by the program as well as by the user.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateViewport();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // hadFocus_ is never cleared again; from the first focus on, active()
                        // follows focused_.
                        focused_ = hadFocus_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A click into the window brings it to the front, whatever the window system said.
                if (e.type == SDL_MOUSEBUTTONDOWN) focused_ = true;
                // This filter comes after the focus change, so a right click also marks the window
                // as in front without moving the pointer.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // Remembered because motion events pass it on, which is how a drag differs from a
                // hover.
                pointerDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                if (input)
                    input->injectPointer(pointerDown_, toGamePixels(static_cast<float>(e.button.x),
                                                                    static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (input)
                    input->injectPointer(pointerDown_, toGamePixels(static_cast<float>(e.motion.x),
                                                                    static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down is the pointer; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                    fingerDown_ = true;
                    // The id stays the pointer's until that same finger lifts.
                    finger_ = e.tfinger.fingerId;
                } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                    break;
                }
                // Cleared before the injection below, so the lift is reported as a release at its
                // last position.
                if (e.type == SDL_FINGERUP) fingerDown_ = false;
                // SDL's renderer has already made the finger's position relative to its viewport, which
                // is the game area (set in beginFrame and kept until the next frame's): 0..1 across it.
                const Vec2 at{e.tfinger.x * static_cast<float>(viewport_.w),
                              e.tfinger.y * static_cast<float>(viewport_.h)};
                if (input) input->injectPointer(fingerDown_, at);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace pawline
