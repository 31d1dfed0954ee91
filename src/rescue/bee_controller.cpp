/*
 * Drives a bee towards one dog by physics forces. The dog and the skin are picked in start,
 * fixedUpdate pushes the bee according to its state, and collisions turn it to ATTACK or destroy
 * it. The states set here are WAIT and ATTACK; MOVE comes from the hive that releases the bee.
 */
#include "rescue/bee_controller.h"

#include <cmath>

#include "common/audio_manager.h"
#include "common/saved_keys.h"
#include "common/skin_choice.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "rescue/dog_controller.h"
#include "rescue/game_controller.h"
#include "rescue/level.h"
#include "rescue/ui_manager.h"

namespace pawline {

void BeeController::fields(FieldVisitor& v) {
    v("mRigidbody", mRigidbody);
    v("target", target);
    v("deathVfx", deathVfx);
    v("currentState", currentState);
    v("charingTime", charingTime);
    v("timer", timer);
    v("beeSound", beeSound);
}

void BeeController::awake() {
    mRigidbody = gameObject().getComponentRef<Rigidbody2D>();
    currentState = STATE::WAIT;
}

void BeeController::SetActiveSelectedBee() {
    const auto& skins = gameObject().children();
    if (skins.empty()) return;
    for (GameObject* skin : skins) skin->setActive(false);
    skins[static_cast<size_t>(selectedSkin(keys::currentBee, static_cast<int>(skins.size()), world().log()))]
        ->setActive(true);
}

void BeeController::start() {
    SetActiveSelectedBee();
    GameController* controller = GameController::instance.get();
    Level* level = controller ? controller->currentLevel.get() : nullptr;
    if (level && !level->dogList.empty()) {
        // The upper end is exclusive, so pick is a valid index. If no dog is found, target is not
        // set here, and without a target fixedUpdate applies no force.
        const int pick = world().random().range(0, static_cast<int>(level->dogList.size()));
        if (GameObject* holder = level->dogList[static_cast<size_t>(pick)].get()) {
            if (GameObject* dog = selectedDogOf(*holder, world().log()))
                target = Ref<GameObject>(dog->shared_from_this());
        }
    }
    timer = 0.0f;
    if (AudioSource* sound = beeSound.get()) {
        AudioManager* audio = AudioManager::instance.get();
        // Muted only when the manager exists and its soundState is 0; without a manager the volume
        // is 1.
        sound->setVolume(audio && audio->soundState == 0 ? 0.0f : 1.0f);
    }
}

void BeeController::fixedUpdate() {
    // Comes before the target check, so a bee without a dog leaves too. The isInvoking test keeps
    // further steps from scheduling the removal again while it is pending.
    if (UIManager::gameEnded && !isInvoking("leave")) {
        invoke("leave", 1.0f, [this] { world().destroy(gameObject()); });
    }
    GameObject* dog = target.get();
    if (!dog || dog->destroyed()) return;
    const auto& skins = gameObject().children();
    if (!skins.empty()) {
        GameObject* skin = skins[static_cast<size_t>(
            selectedSkin(keys::currentBee, static_cast<int>(skins.size()), world().log()))];
        if (auto* sprite = skin->getComponent<SpriteRenderer>())
            sprite->flipX = gameObject().position().x >= dog->position().x;
    }
    switch (currentState) {
        case STATE::MOVE:
            push(10.0f);
            break;
        case STATE::ATTACK:
            // charingTime is a pause after a hit: a new collision through StartToAttack sets timer
            // back to 0, so the strong push waits again.
            timer += world().time().fixedDeltaTime;
            if (timer >= charingTime) push(25.0f);
            break;
        case STATE::WAIT:
            break;
    }
}

void BeeController::push(float strength) {
    Rigidbody2D* body = mRigidbody.get();
    GameObject* dog = target.get();
    if (!body || !dog) return;
    Random& random = world().random();
    // A wandering aim: up to one unit off the dog towards positive x and y, drawn anew every step.
    const float jx = static_cast<float>(random.range(-1, 1));
    const float jy = static_cast<float>(random.range(-1, 1));
    const Vec3 from = gameObject().position();
    const Vec3 to = dog->position();
    // With jx at -1 and the dog 3 units to the right, dx is 4; with jx at 0 it is 3.
    const float dx = to.x - (from.x + jx);
    const float dy = to.y - (from.y + jy);
    // Depth counts in the length but gets no force: dx 3, dy 0 and dz 4 make length 5, so a
    // strength of 10 pushes with 6.
    const float dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Guards the division when the bee is already at the aimed point.
    if (length <= 0.00001f) return;
    body->addForce(Vec2{dx / length * strength, dy / length * strength});
}

void BeeController::StartToAttack() {
    currentState = STATE::ATTACK;
    timer = 0.0f;
}

void BeeController::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other) return;
    if (other->compareTag("Line")) StartToAttack();
    if (other->compareTag("Bee")) StartToAttack();
    if (other->compareTag("Dog")) {
        StartToAttack();
        if (auto* dog = other->getComponent<DogController>()) dog->Hurt();
    }
    if (other->compareTag("Lava") || other->compareTag("Water")) {
        if (deathVfx) {
            // The effect is an object of its own, so it does not go with the bee destroyed below.
            GameObject& effect = world().instantiate(*deathVfx);
            effect.setPosition(gameObject().position());
            effect.setRotation(0.0f);
        }
        world().destroy(gameObject());
    }
}

}  // namespace pawline
