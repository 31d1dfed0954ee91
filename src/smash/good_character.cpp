/*
 * Crushes the character on contact with a "Line", "Spike" or "Dog" object and reports the failed
 * level after a short delay. The contact leads to AfterCollision, whose crushSteps call stores the
 * camera that Fail later uses to find the SmashUIManager.
 */
#include "smash/good_character.h"

#include "platform/core/world.h"
#include "smash/crush.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void GoodCharacter::fields(FieldVisitor& v) {
    v("deathVFX", deathVFX);
    v("dogDeathVFX", dogDeathVFX);
    v("camera", camera);
    v("smashLevelManager", smashLevelManager);
}

void GoodCharacter::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other) return;
    if (other->compareTag("Line") || other->compareTag("Spike")) AfterCollision(*other);
    if (other->compareTag("Dog")) {
        // A dog is hidden as well and gets its own effect where it stood, before the character's
        // crush.
        other->setActive(false);
        spawnEffect(*this, dogDeathVFX, other->position());
        AfterCollision(*other);
    }
}

void GoodCharacter::AfterCollision(GameObject&) {
    crushSteps(*this, camera, [](AudioManager& a) -> const AudioManager::Clip& { return a.smash; });
    // The delayed call is made before the object goes inactive below, and Fail needs only the
    // stored camera.
    invoke("Fail", 0.2f, [this] { Fail(); });
    spawnEffect(*this, deathVFX, gameObject().position());
    gameObject().setActive(false);
}

void GoodCharacter::Fail() {
    if (GameObject* cam = camera.get()) {
        if (auto* ui = cam->getComponent<SmashUIManager>()) ui->GameFail();
    }
}

}  // namespace pawline
