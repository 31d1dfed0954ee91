#pragma once

#include <string>

#include "platform/render/window_target.h"

namespace pawline {

class Content;
class Renderer;
class World;

/// Where frames go: nowhere (headless runs without screenshots), a window, or an offscreen surface.
enum class RenderBackend { none, window, offscreen };

struct RenderOptions {
    RenderBackend backend = RenderBackend::offscreen;
    /// Offscreen surface size in pixels.
    int width = 540;
    int height = 960;
    WindowDef window;
    /// Draw every frame; off, frames are drawn only when asked (Renderer::drawFrame, screenshot).
    bool autoRender = true;
};

/// Registers the renderer components (SpriteRenderer, LineRenderer, ParticleSystem, Animator,
/// PointerTrail) and, unless the backend is none, opens the target and adds the Renderer system.
/// Returns the renderer, or nullptr: for the none backend, or with error filled when the target cannot
/// be made (no display for a window).
Renderer* installRender(World& world, Content& content, const RenderOptions& options, std::string& error);

}  // namespace pawline
