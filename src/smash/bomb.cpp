/*
 * Turns a bomb's first contact with a "Line" or "Spike" object into a blast. onCollisionEnter
 * filters the contact, and OnCollision runs the shared crush steps, creates the effect, applies
 * the push the level flags select and hides the bomb. start fetches the two manager references by
 * way of the main camera.
 */
#include "smash/bomb.h"

#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "smash/crush.h"
#include "smash/smash_line_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void Bomb::fields(FieldVisitor& v) {
    v("bombTemplate", bombTemplate);
    v("effectedBody", effectedBody);
    v("hasCollided", hasCollided);
    v("camera", camera);
    v("isLinePusherLevel", isLinePusherLevel);
    v("isLineReverseLevel", isLineReverseLevel);
    v("direction", direction);
    v("force", force);
    v("forceDir", forceDir);
    v("smashUIManager", smashUIManager);
    v("smashLineManager", smashLineManager);
    v("forceToEffectedBody", forceToEffectedBody);
}

void Bomb::start() {
    if (GameObject* main = world().mainCamera()) smashUIManager = main->getComponentRef<SmashUIManager>();
    if (SmashUIManager* ui = smashUIManager.get()) smashLineManager = ui->smashLineManager;
}

void Bomb::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other) return;
    if ((other->compareTag("Line") || other->compareTag("Spike")) && !hasCollided) OnCollision(*other);
}

void Bomb::OnCollision(GameObject& other) {
    // Set before the effects, so a later contact is turned away in onCollisionEnter.
    hasCollided = true;
    crushSteps(*this, camera, [](AudioManager& a) -> const AudioManager::Clip& { return a.blast; });
    spawnEffect(*this, bombTemplate, gameObject().position());
    if (isLinePusherLevel) {
        // The push goes to whatever touched the bomb, if it has a body: direction (0, 1) with
        // force 5 gives an impulse of (0, 5).
        if (auto* body = other.getComponent<Rigidbody2D>()) body->addForceImpulse(direction * force);
    }
    if (isLineReverseLevel) {
        // In a reverse level effectedBody is left alone, even when a spike set the bomb off.
        if (other.compareTag("Line")) reverseSpin(spinHolderOf(other), 200.0f);
    } else if (Rigidbody2D* body = effectedBody.get(); body && body->isDynamic()) {
        body->setGravityScale(1.0f);
        // With the defaults the impulse is (1, 0) * 2 = (2, 0).
        body->addForceImpulse(forceDir * forceToEffectedBody);
    }
    gameObject().setActive(false);
}

}  // namespace pawline
