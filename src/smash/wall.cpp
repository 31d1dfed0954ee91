/*
 * In line-reverse levels, stops the spin of a stroke that hits the wall; the body is looked up on
 * the parent of the touching "Line" object.
 */
#include "smash/wall.h"

#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"

namespace pawline {

void Wall::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!isLineReverseLevel || !other || !other->compareTag("Line")) return;
    GameObject* parent = other->parent();
    auto* body = parent ? parent->getComponent<Rigidbody2D>() : nullptr;
    if (!body) return;
    world().log().info("InLine");
    world().log().info(parent->name());
    body->setAngularVelocity(0.0f);
}

}  // namespace pawline
