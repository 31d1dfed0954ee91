/*
 * Registers one TweenManager with the world, and does nothing when the world already has one.
 */
#include "platform/tween/install.h"

#include <memory>

#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"

namespace pawline {

void installTween(World& world, Content&) {
    if (world.system<TweenManager>()) return;
    world.addSystem(std::make_unique<TweenManager>(world));
}

}  // namespace pawline
