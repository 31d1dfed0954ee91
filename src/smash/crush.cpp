/*
 * Holds the steps that crushed objects share, and the spin reversal for line holders. crushSteps
 * works on the calling component's object and hands the main camera back through its parameter.
 * spinHolderOf finds the body and wheel that reverseSpin then acts on.
 */
#include "smash/crush.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tween/tween_manager.h"
#include "smash/wheel.h"

namespace pawline {

void crushSteps(Component& self, Ref<GameObject>& camera, const AudioManager::Clip& (*clip)(AudioManager&),
                const std::function<void()>& between) {
    if (auto* collider = self.gameObject().getComponent<Collider>()) collider->setEnabled(false);
    World& world = self.world();
    if (GameObject* main = world.mainCamera()) {
        // Left untouched when there is no main camera; GoodCharacter::Fail later reads it to reach
        // the UI manager.
        camera = Ref<GameObject>(main->shared_from_this());
        if (TweenManager* t = tweens(world)) {
            ShakeDef shake;
            shake.strength = {0.1f, 0.1f};
            shake.vibrato = 15;
            shake.randomness = 90.0f;
            shake.fadeOut = true;
            t->shakePosition(*main, 0.4f, shake);
        }
    }
    AudioManager* audio = AudioManager::instance.get();
    if (audio) audio->PlayEffect1(clip(*audio));
    // Runs even without an AudioManager, when both the clip and the cue are skipped.
    if (between) between();
    if (audio) audio->HeavyImpect();
}

void spawnEffect(Component& self, const AssetRef<Prefab>& effect, Vec3 position) {
    if (!effect) return;
    self.world().instantiate(*effect, position, 0.0f);
}

SpinHolder spinHolderOf(GameObject& line) {
    GameObject* parent = line.parent();
    if (!parent) return {};
    SpinHolder holder{parent->getComponent<Rigidbody2D>(), parent->getComponent<Wheel>()};
    // Both or neither: a parent lacking one of them gives an empty holder, which reverseSpin
    // ignores.
    if (!holder.body || !holder.wheel) return {};
    return holder;
}

void reverseSpin(const SpinHolder& holder, float torque) {
    if (!holder.body || !holder.wheel) return;
    // Stopped first, so the torque does not have to work against the old spin.
    holder.body->setAngularVelocity(0.0f);
    // The flags swap on each call, so with a torque of 200 the turns alternate between +200 and
    // -200. A wheel with neither flag set takes the else branch.
    if (holder.wheel->right) {
        holder.body->addTorque(torque);
        holder.wheel->left = true;
        holder.wheel->right = false;
    } else {
        holder.body->addTorque(-torque);
        holder.wheel->left = false;
        holder.wheel->right = true;
    }
}

}  // namespace pawline
