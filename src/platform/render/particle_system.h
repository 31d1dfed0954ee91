#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/render/drawable.h"
#include "platform/render/particle_simulation.h"

namespace pawline {

/// A world particle effect: a burst when it starts and, optionally, a steady stream while it plays.
/// With playOnAwake it starts at its first update after being enabled. It plays for `duration` seconds (again
/// and again when looping) and stops being "playing" once the last particle has died. Particles fly in world
/// space from the object's position.
///
/// Its random numbers come from its own source seeded from the object, so effects never change what the
/// game's seeded random source hands to game code.
class ParticleSystem : public ComponentOf<ParticleSystem>, public Drawable {
public:
    const char* typeName() const override { return "ParticleSystem"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

    int drawOrder() const override { return sortingOrder; }
    void draw(Painter& painter, const WorldView& view) override;

    /// Starts (again): the burst is emitted at once, and the stream runs for `duration`.
    void play();
    /// Stops emitting; particles in flight live out their lives.
    void stop();
    /// Stops and removes every particle.
    void clear();
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || simulation_.count() > 0; }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return simulation_.count(); }
    const ParticleSimulation& simulation() const { return simulation_; }
    /// Emits count particles now.
    void emit(int count);
    /// Advances the effect by dt seconds (update does this with the frame time).
    void simulate(float dt);

    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;      ///< seconds of emission per cycle
    int burstCount = 20;        ///< particles at the start of each cycle
    float rateOverTime = 0.0f;  ///< particles per second while emitting
    int maxParticles = 300;
    std::string sprite = "particle/dot";
    int sortingOrder = 0;
    /// Destroys the object once the effect has ended (one-shot effects such as a pop).
    bool destroyWhenDone = false;
    ParticleSettings settings;

private:
    void startCycle();

    ParticleSimulation simulation_;
    Random random_;
    bool seeded_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = false;
    float cycleTime_ = 0.0f;
    float pendingEmission_ = 0.0f;
    int plays_ = 0;
};

}  // namespace pawline
