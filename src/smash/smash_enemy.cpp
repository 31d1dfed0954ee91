/*
 * Turns collisions into crushes and crushes into a win. onCollisionEnter decides by the tag of the
 * other object, and OnCollision latches hasCollider, counts the crush in the level manager and
 * hides the enemy. When enemyCounter reaches the size of the manager's enemies list, Win is
 * scheduled and calls GameWin on the SmashUIManager of the camera object.
 */
#include "smash/smash_enemy.h"

#include "platform/core/world.h"
#include "smash/crush.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void SmashEnemy::fields(FieldVisitor& v) {
    v("deathVFX", deathVFX);
    v("camera", camera);
    v("isLineReverseLevel", isLineReverseLevel);
    v("smashLevelManager", smashLevelManager);
    v("hasCollider", hasCollider);
    v("selfCollision", selfCollision);
}

void SmashEnemy::start() {
    // The level's own manager, when the map did not name it.
    if (smashLevelManager.empty()) {
        if (GameObject* parent = gameObject().parent()) {
            // shared_from_this gives a pointer to a base type, hence the cast before a typed Ref
            // can be built.
            if (auto* manager = parent->getComponentInParent<SmashLevelManager>())
                smashLevelManager = Ref<SmashLevelManager>(
                    std::static_pointer_cast<SmashLevelManager>(manager->shared_from_this()));
        }
    }
}

void SmashEnemy::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other) return;
    world().log().info("SmashEnenmuy");
    if ((other->compareTag("Line") || other->compareTag("Spike")) && !hasCollider) {
        world().log().info(other->name());
        OnCollision(*other);
    }
    if (selfCollision && other->compareTag("Dog")) {
        OnCollision(*other);
        world().log().info(other->name());
    }
    // This test does not look at hasCollider, so the spin reverses whether or not the same hit
    // crushed the enemy.
    if (isLineReverseLevel && other->compareTag("Line")) reverseSpin(spinHolderOf(*other), 10.0f);
}

void SmashEnemy::OnCollision(GameObject& other) {
    hasCollider = true;
    SmashLevelManager* manager = smashLevelManager.get();
    crushSteps(
        *this, camera, [](AudioManager& a) -> const AudioManager::Clip& { return a.smash; },
        [manager] {
            if (manager) ++manager->enemyCounter;
        });
    if (other.compareTag("Dog")) {
        other.setActive(false);
        // The "Dog" counts beside this enemy: once the crush callback has run too, one meeting
        // takes the counter from 0 to 2.
        if (manager) ++manager->enemyCounter;
        spawnEffect(*this, deathVFX, other.position());
    }
    // The counter can rise by two at once and step over the total, for example from 2 to 4 with
    // three enemies, so equality would not be enough.
    if (manager && manager->enemyCounter >= static_cast<int>(manager->enemies.size())) {
        invoke("Win", 1.0f, [this] { Win(); });
    }
    spawnEffect(*this, deathVFX, gameObject().position());
    gameObject().setActive(false);
}

void SmashEnemy::Win() {
    if (GameObject* cam = camera.get()) {
        if (auto* ui = cam->getComponent<SmashUIManager>()) ui->GameWin();
    }
}

}  // namespace pawline
