/*
 * Sets up input for a world: the camera component, the screen service and the input system; an
 * input system that is already there is kept with its own tap lookup.
 */
#include "platform/input/install.h"

#include <memory>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/tap_hit_test.h"

namespace pawline {

void installInput(World& world, Content& content) {
    content.components().add<Camera>();
    screenOf(world);
    if (!world.system<Input>()) {
        Input& input = world.addSystem(std::make_unique<Input>());
        input.setTapHitTest(physicsTapHitTest());
    }
}

}  // namespace pawline
