#include "rescue/water_current.h"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace pawline {

namespace {

/// The water's surface in world units: its outline's top and its left and right ends.
struct Surface {
    float top = -std::numeric_limits<float>::infinity();
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    bool valid() const { return left < right; }
};

Surface surfaceOf(const GameObject& water, const PolygonCollider2D& collider) {
    Surface s;
    for (int i = 0; i < collider.pathCount(); ++i) {
        for (Vec2 p : collider.path(i)) {
            const Vec3 w = water.transformPoint({p.x + collider.offset().x, p.y + collider.offset().y, 0.0f});
            s.top = std::max(s.top, w.y);
            s.left = std::min(s.left, w.x);
            s.right = std::max(s.right, w.x);
        }
    }
    return s;
}

/// Whether some point of the line's outline lies over the water and no higher than reach above it.
bool liesOn(const GameObject& line, const PolygonCollider2D& outline, const Surface& s, float reach) {
    for (int i = 0; i < outline.pathCount(); ++i) {
        for (Vec2 p : outline.path(i)) {
            const Vec3 w = line.transformPoint({p.x, p.y, 0.0f});
            if (w.x >= s.left && w.x <= s.right && w.y <= s.top + reach) return true;
        }
    }
    return false;
}

}  // namespace

void WaterCurrent::fields(FieldVisitor& v) {
    v("drift", drift);
    v("grip", grip);
    v("reach", reach);
    v("carried", carried);
}

void WaterCurrent::start() {
    if (drift == 0.0f) return;
    // Friction against the water would hold a raft back from the current's speed; the current alone
    // moves it. The material is this river's own, so still water elsewhere keeps its grip.
    if (auto* collider = gameObject().getComponent<PolygonCollider2D>()) {
        slick_ = std::make_shared<PhysicsMaterial2D>(0.0f, 0.0f);
        collider->setMaterial(slick_);
    }
}

void WaterCurrent::fixedUpdate() {
    carried = 0;
    if (drift == 0.0f) return;
    const auto* collider = gameObject().getComponent<PolygonCollider2D>();
    if (!collider) return;
    const Surface surface = surfaceOf(gameObject(), *collider);
    if (!surface.valid()) return;
    const float step = world().time().deltaTime;
    const float share = std::clamp(grip * step, 0.0f, 1.0f);
    for (GameObject* line : world().findAllWithTag("Line")) {
        auto* body = line->getComponent<Rigidbody2D>();
        const auto* outline = line->getComponent<PolygonCollider2D>();
        // A line still being drawn is kinematic and stays where the finger puts it.
        if (!body || !outline || !body->isDynamic()) continue;
        if (!liesOn(*line, *outline, surface, reach)) continue;
        const Vec2 v = body->velocity();
        body->setVelocity({v.x + (drift - v.x) * share, v.y});
        ++carried;
    }
}

}  // namespace pawline
