#include "platform/input/tap_hit_test.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace pawline {

TapHitTest physicsTapHitTest() {
    // Looked up at each tap, so the physics layer may be installed before or after the input.
    return [](World& world, Vec2 point) {
        PhysicsWorld* physics = world.system<PhysicsWorld>();
        Collider* collider = physics ? physics->overlapPoint(point) : nullptr;
        if (!collider) return TapHit{};
        return TapHit{collider, &collider->gameObject()};
    };
}

}  // namespace pawline
