/*
 * Drives a particle simulation from a component's life cycle: enabling arms an automatic start,
 * and the first update carries it out. Each update then advances the particles, emits new ones
 * while a cycle runs, and may destroy the object once nothing is left. Bursts and the steady
 * stream both go through emit(), which places particles at the object's current position and
 * applies the particle limit.
 */
#include "platform/render/particle_system.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/painter.h"

namespace pawline {

void ParticleSystem::fields(FieldVisitor& v) {
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("duration", duration);
    v("burstCount", burstCount);
    v("rateOverTime", rateOverTime);
    v("maxParticles", maxParticles);
    v("sprite", sprite);
    v("sortingOrder", sortingOrder);
    v("destroyWhenDone", destroyWhenDone);
    v("lifetime", settings.lifetime);
    v("speed", settings.speed);
    v("startSize", settings.startSize);
    v("endSizeFactor", settings.endSizeFactor);
    v("direction", settings.direction);
    v("spread", settings.spread);
    v("radius", settings.radius);
    v("gravity", settings.gravity);
    v("drag", settings.drag);
    v("spin", settings.spin);
    v("startColor", settings.startColor);
    v("endColor", settings.endColor);
    v("palette", settings.palette);
    v("sway", settings.sway);
    v.readOnly("isPlaying", isPlaying());
    v.readOnly("particleCount", static_cast<int>(particleCount()));
}

void ParticleSystem::onEnable() {
    // Played at its first update, so that code configuring a new effect right after adding it is heard.
    autoPlayPending_ = playOnAwake;
}

// Calling this during a run restarts the cycle and adds another burst; particles in flight stay.
// Seeding happens on the first call only, so later plays continue the random sequence.
void ParticleSystem::play() {
    if (!seeded_) {
        // Seeded from the object's creation order: the same scene replays the same sparkle.
        random_.setSeed(0x9E3779B97F4A7C15ull ^ (gameObject().order() * 7919ull));
        seeded_ = true;
    }
    ++plays_;
    emitting_ = true;
    startCycle();
}

void ParticleSystem::startCycle() {
    cycleTime_ = 0.0f;
    pendingEmission_ = 0.0f;
    emit(burstCount);
}

void ParticleSystem::stop() {
    emitting_ = false;
}

void ParticleSystem::clear() {
    emitting_ = false;
    simulation_.clear();
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    simulation_.emit(count, gameObject().position().xy(), settings, random_, maxParticles);
}

// Existing particles move before new ones are added, so a newborn is first drawn where it was
// emitted.
void ParticleSystem::simulate(float dt) {
    simulation_.step(dt, settings);
    if (emitting_) {
        cycleTime_ += dt;
        pendingEmission_ += rateOverTime * dt;
        const int now = static_cast<int>(pendingEmission_);
        // The fraction is carried over, or low rates would never emit: 30 per second at 1/60 s
        // adds 0.5 a step, giving one particle every second step.
        pendingEmission_ -= static_cast<float>(now);
        emit(now);
        if (cycleTime_ >= duration) {
            if (loop) {
                startCycle();
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // Checked again because code may have switched it off since onEnable().
        if (playOnAwake) play();
    }
    // Sampled after the automatic start and before the step, so only an effect that ends during
    // this update destroys its object; one that has not been played yet is kept.
    const bool wasPlaying = isPlaying();
    simulate(world().time().deltaTime);
    if (destroyWhenDone && wasPlaying && !isPlaying()) world().destroy(gameObject());
}

void ParticleSystem::draw(Painter& painter, const WorldView& view) {
    if (simulation_.count() == 0) return;
    // Positions are already in world space, so the object's own transform is not applied and
    // moving it leaves flying particles behind.
    simulation_.draw(painter, view.worldToPixels, sprite, settings);
}

}  // namespace pawline
