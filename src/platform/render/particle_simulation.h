#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"

namespace pawline {

class Painter;
struct Affine;

/// How particles are born and live. Units are those of the space they fly in (world units for a particle
/// system, canvas units for a UI burst); angles in degrees.
struct ParticleSettings {
    Vec2 lifetime{0.6f, 1.2f};  ///< seconds, a random value in the range
    Vec2 speed{1.5f, 3.0f};     ///< units per second
    Vec2 startSize{0.15f, 0.3f};
    float endSizeFactor = 0.2f;  ///< size at the end of life, relative to the start
    Vec2 direction{0.0f, 1.0f};
    float spread = 360.0f;       ///< full angle of the cone around direction
    float radius = 0.0f;         ///< particles start anywhere in this disc
    float gravity = 0.0f;        ///< acceleration downwards, units per second squared
    float drag = 0.0f;           ///< fraction of velocity lost per second
    Vec2 spin{-180.0f, 180.0f};  ///< degrees per second
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// When not empty, each particle takes one of these at random instead of startColor (its alpha
    /// still fades towards endColor's).
    std::vector<Color> palette;
    float sway = 0.0f;  ///< side-to-side drift of falling leaves and confetti, units per second
};

/// Particles in flight: emission, motion, ageing and drawing, shared by world particle systems and UI
/// bursts.
class ParticleSimulation {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;  ///< radians
        float spin = 0.0f;      ///< radians per second
        float swayPhase = 0.0f;
        Color color;
    };

    /// Adds count particles around origin, keeping at most maxParticles alive.
    void emit(int count, Vec2 origin, const ParticleSettings& settings, Random& random, int maxParticles);
    /// Moves and ages every particle by dt seconds; the dead are removed.
    void step(float dt, const ParticleSettings& settings);
    /// Draws each particle as the sprite (by name) through toPixels.
    void draw(Painter& painter, const Affine& toPixels, const std::string& sprite,
              const ParticleSettings& settings) const;

    const std::vector<Particle>& particles() const { return particles_; }
    size_t count() const { return particles_.size(); }
    void clear() { particles_.clear(); }

private:
    std::vector<Particle> particles_;
};

}  // namespace pawline
