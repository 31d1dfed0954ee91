/*
 * Places the object once, at start: a half width of 5 and side -1 give x = -5.5. Without a main
 * camera it stays put.
 */
#include "meta/set_position.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"

namespace pawline {

void SetPosition::start() {
    const Camera* camera = Camera::main(world());
    if (!camera) return;
    const float halfWidth = camera->halfWidth();
    const Vec3 p = gameObject().position();
    gameObject().setPosition({side * (halfWidth + 0.5f), 0.0f, p.z});
}

}  // namespace pawline
