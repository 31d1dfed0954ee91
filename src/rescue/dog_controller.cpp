/*
 * Turns contacts, falls and caught lines into the outcome of a rescue level. The dog, the pane and
 * the spider react to physics callbacks, where the tag of the other object decides what happens,
 * and the dog also checks its own place every frame. They share GameController::instance, through
 * which play state is read and written, and AudioManager::instance for sound. Both are looked up
 * at each use, and when one is empty that part of the reaction is skipped.
 */
#include "rescue/dog_controller.h"

#include <cmath>

#include "common/audio_manager.h"
#include "common/saved_keys.h"
#include "common/skin_choice.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/prefs.h"
#include "rescue/game_controller.h"
#include "rescue/level.h"

namespace pawline {

namespace {

// Writes the state whatever it was before; a caller that must respect the current state checks it
// first, as update() does.
void setState(GameController::STATE state) {
    if (GameController* controller = GameController::instance.get()) controller->currentState = state;
}

// Takes a pointer to member, not a source, so the manager is looked up here and callers need no
// check of their own that one exists.
void playSource(Ref<AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* s = (audio->*source).get()) s->play();
    }
}

// The effect is not parented to the object that asks for it, so a caller may destroy itself right
// afterwards. An unset prefab means no effect.
void spawnEffect(World& world, const AssetRef<Prefab>& effect, Vec3 where) {
    if (!effect) return;
    GameObject& vfx = world.instantiate(*effect);
    vfx.setPosition(where);
    vfx.setRotation(0.0f);
}

}  // namespace

void DogController::fields(FieldVisitor& v) {
    v("mAnimation", mAnimation);
    v("isPlayed", isPlayed);
    v("deathVfx", deathVfx);
}

// Unlike a hazard, a sting leaves the dog in the scene, so its animator can show the hurt face.
void DogController::Hurt() {
    playSource(&AudioManager::dogAudio);
    if (Animator* animator = mAnimation.get()) animator->setBool("Hurt", true);
    setState(GameController::STATE::GAMEOVER);
}

void DogController::update() {
    // A dog that drops below the level's bottom edge or past its sides is gone from the player's sight: it
    // was not rescued, whatever the bees do. The level's frame is the camera's 9:16 view, the same on
    // every screen; the margin lets the whole dog leave before it counts.
    constexpr float margin = 1.0f;
    GameController* controller = GameController::instance.get();
    // Only a level in play can be lost this way: a fall after the result is decided changes
    // nothing. fellOut_ makes the loss happen once per dog.
    if (fellOut_ || !controller || controller->currentState != GameController::STATE::PLAYING) return;
    const Camera* camera = Camera::main(world());
    if (!camera) return;
    const Vec3 at = gameObject().position();
    // Still in the frame. With the bottom edge at -5 a dog at -5.9 is kept and one at -6 is lost.
    // The sides are measured from the camera's x, and leaving through the top does not count.
    if (at.y > camera->bottomEdge() - margin &&
        std::abs(at.x - camera->gameObject().position().x) < camera->framedHalfWidth() + margin)
        return;
    fellOut_ = true;
    world().log().info(gameObject().path() + " fell out of the level: the level is lost");
    playSource(&AudioManager::dogAudio);
    setState(GameController::STATE::GAMEOVER);
}

void DogController::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other) return;
    if (other->compareTag("Lava") || other->compareTag("Water") || other->compareTag("Spike")) {
        setState(GameController::STATE::GAMEOVER);
        spawnEffect(world(), deathVfx, gameObject().position());
        world().destroy(gameObject());
    }
    if (other->compareTag("Dog") && Prefs::getInt("LoveMode") == 1 && !isPlayed) {
        // Set on the first meeting, so dogs that bump again do not restart the animation and the
        // sounds.
        isPlayed = true;
        setState(GameController::STATE::FINISH);
        if (Animator* animator = mAnimation.get()) animator->setBool("Love", true);
        AudioManager* audio = AudioManager::instance.get();
        if (!audio) return;
        if (AudioSource* love = audio->love.get()) love->play();
        if (AudioSource* kiss = audio->kisSound.get(); kiss && !audio->kisses.empty()) {
            // The index relies on range() leaving out its upper bound: three clips give 0, 1 or 2.
            // An empty list has no valid index, hence the test above.
            const int pick = world().random().range(0, static_cast<int>(audio->kisses.size()));
            kiss->setClip(audio->kisses[static_cast<size_t>(pick)]);
            kiss->play();
        }
    }
}

void DogParrent::SetActiveSelectedDog() {
    const auto& skins = gameObject().children();
    if (skins.empty()) return;
    // Hiding all skins first leaves exactly one active, whichever the prefab had on. The choice
    // uses the same key and count as selectedDogOf(), so the dog shown is the one that play sets
    // falling.
    for (GameObject* skin : skins) skin->setActive(false);
    skins[static_cast<size_t>(selectedSkin(keys::currentDog, static_cast<int>(skins.size()), world().log()))]
        ->setActive(true);
}

void Glass::fields(FieldVisitor& v) {
    v("isBreaking", isBreaking);
    v("mSprite", mSprite);
    v("breakingSprite", breakingSprite);
    v("breakVfx", breakVfx);
}

void Glass::start() {
    mSprite = gameObject().getComponentRef<SpriteRenderer>();
}

void Glass::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other || isBreaking) return;
    if (other->compareTag("Dog") || other->compareTag("Bee") || other->compareTag("Line")) {
        // Set before the sequence starts, so more contacts during the two seconds cannot start a
        // second one.
        isBreaking = true;
        startSequence(Breaking());
    }
}

// Runs over several frames: crack at one second, shatter at two. The pane stays in the scene until
// the end, and its position is read for the effect before it is destroyed.
Sequence Glass::Breaking() {
    co_await WaitSeconds{1.0f};
    playSource(&AudioManager::breakAudio);
    if (SpriteRenderer* sprite = mSprite.get()) sprite->sprite = breakingSprite;
    co_await WaitSeconds{1.0f};
    playSource(&AudioManager::breakAudio);
    spawnEffect(world(), breakVfx, gameObject().position());
    world().destroy(gameObject());
}

void Spider::onTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    world().log().error("spider" + entering.name());
    if (!entering.compareTag("Line")) return;
    entering.setParent(&gameObject());
    if (auto* body = entering.getComponent<Rigidbody2D>()) {
        body->setGravityScale(0.0f);
        // A dynamic body does not follow its parent; a kinematic one is carried, so the caught line
        // hangs from the spider and rises with it.
        body->setVelocity(Vec2{0.0f, 0.0f});
        body->setAngularVelocity(0.0f);
        body->setBodyType(BodyType::kinematicBody);
    }
    if (auto* own = gameObject().getComponent<Rigidbody2D>()) {
        // A negative scale turns gravity round: the spider rises at a tenth of the normal pull.
        own->setGravityScale(-0.1f);
        own->wakeUp();  // a spider that has hung still has gone to sleep
    }
    GameController* controller = GameController::instance.get();
    Level* level = controller ? controller->currentLevel.get() : nullptr;
    if (!level) return;
    // The same walk over the holders as GameController::ActiveDog(), so the bodies released there
    // are the ones made weightless here.
    for (auto& holder : level->dogList) {
        GameObject* h = holder.get();
        GameObject* dog = h ? selectedDogOf(*h, world().log()) : nullptr;
        if (!dog) continue;
        if (auto* body = dog->getComponent<Rigidbody2D>()) body->setGravityScale(0.0f);
    }
}

}  // namespace pawline
