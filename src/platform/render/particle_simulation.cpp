/*
 * Keeps a flat list of particles and takes them through birth, motion and drawing, driven by
 * settings the caller passes to each call. Emission fixes a particle's random traits once,
 * stepping integrates them and drops the dead, and drawing derives size and colour from age
 * without changing the list. Gravity, drag, sway and the end values are read afresh, so changing
 * them also affects particles in flight.
 */
#include "platform/render/particle_simulation.h"

#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/sprite_library.h"

namespace pawline {

namespace {
constexpr float degrees = pi / 180.0f;
}

void ParticleSimulation::emit(int count, Vec2 origin, const ParticleSettings& s, Random& random,
                              int maxParticles) {
    const float baseAngle = std::atan2(s.direction.y, s.direction.x);
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(particles_.size()) >= maxParticles) break;
        Particle p;
        p.position = origin + (s.radius > 0.0f ? random.insideUnitCircle() * s.radius : Vec2{});
        // Half the spread falls on either side of the direction: a spread of 90 gives offsets from
        // -45 to 45 degrees.
        const float angle = baseAngle + random.range(-0.5f, 0.5f) * s.spread * degrees;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * random.range(s.speed.x, s.speed.y);
        // The floor keeps draw() from dividing by a zero life.
        p.life = std::max(random.range(s.lifetime.x, s.lifetime.y), 0.01f);
        p.size = random.range(s.startSize.x, s.startSize.y);
        p.rotation = random.range(0.0f, 2.0f * pi);
        p.spin = random.range(s.spin.x, s.spin.y) * degrees;
        p.swayPhase = random.range(0.0f, 2.0f * pi);
        p.color = s.palette.empty()
                      ? s.startColor
                      : s.palette[static_cast<size_t>(random.range(0, static_cast<int>(s.palette.size())))];
        particles_.push_back(p);
    }
}

void ParticleSimulation::step(float dt, const ParticleSettings& s) {
    // Clamped so that a long step halts a particle instead of reversing it: drag 2 over 0.6 s
    // gives 1 - 1.2, held at 0.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= s.gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        // Added to the position, not the velocity, so drag never damps it.
        if (s.sway > 0.0f) p.position.x += std::sin(p.age * 3.0f + p.swayPhase) * s.sway * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSimulation::draw(Painter& painter, const Affine& toPixels, const std::string& sprite,
                              const ParticleSettings& s) const {
    const SpriteLibrary& library = SpriteLibrary::instance();
    const SpriteDef* def = library.find(sprite);
    painter.save();
    const Color tint = painter.tint();
    for (const Particle& p : particles_) {
        const float t = clamp01(p.age / p.life);
        const float size = p.size * lerp(1.0f, s.endSizeFactor, t);
        if (size <= 0.0f) continue;
        Color c = lerp(p.color, Color{p.color.r, p.color.g, p.color.b, s.endColor.a}, t);
        // Without a palette the colour stored at birth is ignored and the whole fade comes from
        // the current settings.
        if (s.palette.empty()) c = lerp(s.startColor, s.endColor, t);
        painter.setTransform(toPixels * Affine::trs(p.position, p.rotation, {size, size}));
        // Built from the tint read before the loop; reading it back here would compound the
        // colours of earlier particles.
        painter.setTint(multiply(tint, c));
        SpriteArgs args;
        args.time = p.age;
        if (def) {
            def->draw(painter, args);
        } else {
            painter.fillCircle({}, 0.5f, Color{});
        }
    }
    painter.restore();
}

}  // namespace pawline
