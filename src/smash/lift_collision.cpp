/*
 * Catches a drawn stroke by one bubble: the trigger reports a "Line" child, and its parent, which
 * holds the body, is made kinematic and attached to this object.
 */
#include "smash/lift_collision.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody_2d.h"

namespace pawline {

void LiftCollision::onTriggerEnter(Collider& other) {
    world().log().info("out");
    GameObject& entering = other.gameObject();
    if (!isKinematic || !entering.compareTag("Line")) return;
    world().log().info("Triiger");
    GameObject* stroke = entering.parent();
    if (!stroke) return;
    if (auto* body = stroke->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::kinematicBody);
    stroke->setParent(&gameObject(), true);
}

}  // namespace pawline
