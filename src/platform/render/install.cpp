/*
 * Makes the render components known to the content, then opens the chosen target and puts a
 * Renderer that owns it into the world.
 */
#include "platform/render/install.h"

#include <memory>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/render/animator.h"
#include "platform/render/line_renderer.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/particle_system.h"
#include "platform/render/pointer_trail.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace pawline {

Renderer* installRender(World& world, Content& content, const RenderOptions& options, std::string& error) {
    auto& components = content.components();
    components.add<SpriteRenderer>();
    components.add<LineRenderer>();
    components.add<ParticleSystem>();
    components.add<Animator>();
    components.add<PointerTrail>();
    components.add<ShapeRenderer>();
    // Comes after the registration, so content using these components also works in a run that
    // draws nothing.
    if (options.backend == RenderBackend::none) return nullptr;
    // A repeated call returns the first renderer and leaves its target and settings as they are.
    if (Renderer* existing = world.system<Renderer>()) return existing;

    std::unique_ptr<RenderTarget> target;
    if (options.backend == RenderBackend::window) {
        target = WindowTarget::create(options.window, error);
    } else {
        target = OffscreenTarget::create(options.width, options.height, error);
    }
    if (!target) return nullptr;
    // Takes the size from the opened target, since a window does not use options.width and height.
    // It must be read before the move below empties target.
    screenOf(world).setSize(target->width(), target->height());
    Renderer& renderer = world.addSystem(std::make_unique<Renderer>(std::move(target)));
    renderer.setAutoRender(options.autoRender);
    return &renderer;
}

}  // namespace pawline
