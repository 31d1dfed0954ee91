/*
 * Turns a hard landing into a brief squash of the child sprites. The collision callback stores a
 * strength and restarts the clock, and update rescales the sprites from those two values until the
 * duration has passed. A negative clock means idle.
 */
#include "smash/bubble_wobble.h"

#include <cmath>

#include "common/audio_manager.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace pawline {

void BubbleWobble::fields(FieldVisitor& v) {
    v("minImpact", minImpact);
    v("amount", amount);
    v("duration", duration);
}

void BubbleWobble::onCollisionEnter(const Collision& collision) {
    const float impact = collision.relativeVelocity.length();
    if (impact < minImpact) return;
    // Strength is full from an impact of 8 up; an impact of 4 gives 0.5, which halves the squash.
    strength_ = clamp01(impact / 8.0f);
    elapsed_ = 0.0f;
    if (!thudded_) {
        thudded_ = true;
        if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect2(audio->hit);
    }
}

void BubbleWobble::update() {
    if (elapsed_ < 0.0f) return;
    elapsed_ += world().time().deltaTime;
    const bool over = elapsed_ >= duration;
    // A damped spring: squashed flat at the impact, a little tall on the rebound, then round again.
    const float t = elapsed_ / duration;
    const float a = over ? 0.0f : amount * strength_ * std::exp(-4.0f * t) * std::cos(t * 9.0f);
    for (GameObject* child : gameObject().children()) {
        if (auto* sprite = child->getComponent<SpriteRenderer>()) sprite->pose.scale = {1.0f + a, 1.0f - a};
    }
    // The pass that ends the wobble has already written a scale of exactly 1.
    if (over) elapsed_ = -1.0f;
}

}  // namespace pawline
