/*
 * Grows a circle collider step by step in fixedUpdate and then switches it off, while a separate
 * timer set in start removes the object.
 */
#include "smash/blast_wave.h"

#include "platform/core/world.h"
#include "platform/physics/circle_collider_2d.h"

namespace pawline {

void BlastWave::fields(FieldVisitor& v) {
    v("startRadius", startRadius);
    v("endRadius", endRadius);
    v("duration", duration);
    v("lifeTime", lifeTime);
}

void BlastWave::start() {
    if (auto* circle = gameObject().getComponent<CircleCollider2D>()) circle->setRadius(startRadius);
    invoke("Remove", lifeTime, [this] { world().destroy(gameObject()); });
}

void BlastWave::fixedUpdate() {
    auto* circle = gameObject().getComponent<CircleCollider2D>();
    if (!circle || !circle->enabled()) return;
    elapsed_ += world().time().fixedDeltaTime;
    // Tested before the division below, so a zero duration ends here once time has advanced.
    if (elapsed_ > duration) {
        circle->setEnabled(false);
        return;
    }
    // Linear growth: with the defaults, 0.06 s gives 0.3 + 1.3 * 0.5 = 0.95.
    circle->setRadius(startRadius + (endRadius - startRadius) * clamp01(elapsed_ / duration));
}

}  // namespace pawline
