/*
 * Answers point and ray queries from the Box2D world, turning the fixtures it finds back into
 * colliders through the pointer each fixture carries. The point query updates Box2D first, then
 * filters by layer, trigger setting and destroyed state. The ray query starts with that point
 * query at its origin, so the cast that follows also sees up-to-date bodies. The single-result
 * forms take the front of the sorted lists.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/contact_recorder.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/target_joint_2d.h"

namespace pawline {

// ---- queries ----

bool PhysicsWorld::usable(const Collider& c, uint32_t mask) const {
    return (mask & layers::bit(c.gameObject().layer())) != 0 && (queriesHitTriggers_ || !c.isTrigger_) &&
           !c.gameObject().destroyed();
}

std::vector<Collider*> PhysicsWorld::overlapPointAll(Vec2 point, uint32_t mask) {
    flush();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(point)) found.push_back(reinterpret_cast<Collider*>(f->GetUserData().pointer));
            // True keeps the search going, so overlapping colliders are all found.
            return true;
        }
    } query;
    query.point = box2d::toB2(point);
    const Vec2 margin{1e-4f, 1e-4f};
    box2d::queryBox(*box2d_, query, point - margin, point + margin);
    std::vector<Collider*> out;
    for (Collider* c : query.found) {
        // A collider built from several fixtures can be found more than once but is listed once.
        if (usable(*c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->sequence_ < b->sequence_; });
    return out;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, uint32_t mask) {
    auto all = overlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    std::vector<RaycastHit> hits;
    // An infinite distance passes this check and is capped below.
    if (!box2d::inRange(origin) || !box2d::isFinite(direction) || std::isnan(distance) || distance < 0.0f)
        return hits;
    const float length = direction.length();
    const Vec2 unit = length > 0.0f ? direction / length : Vec2{};
    // Colliders that contain the origin are hit at once, facing the ray.
    for (Collider* c : overlapPointAll(origin, mask)) {
        hits.push_back({c, c->owner_, origin, -unit, 0.0f, 0.0f});
    }
    // The cap also keeps infinity from meeting a zero component of unit, which would give NaN.
    const float reach = std::min(distance, 2.0f * box2d::maxCoordinate);
    Vec2 end = origin + unit * reach;
    end = {std::clamp(end.x, -box2d::maxCoordinate, box2d::maxCoordinate),
           std::clamp(end.y, -box2d::maxCoordinate, box2d::maxCoordinate)};
    const float span = (end - origin).length();
    struct Cast : b2RayCastCallback {
        std::vector<std::pair<b2Fixture*, b2RayCastOutput>> found;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& normal, float fraction) override {
            b2RayCastOutput o;
            o.normal = normal;
            o.fraction = fraction;
            found.emplace_back(f, o);
            // Returning 1 leaves the ray at full length, so farther fixtures are reported too.
            return 1.0f;
        }
    } cast;
    // Box2D asserts on a ray of zero length.
    if (unit.lengthSquared() > 0.0f && span > 0.0f) box2d::rayCast(*box2d_, cast, origin, end);
    const size_t inside = hits.size();
    for (auto& [f, o] : cast.found) {
        Collider* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (!usable(*c, mask)) continue;
        // Fractions refer to the segment cast: from (0, 0) along (3, 4) over 10 units, span is 10,
        // and a fraction of 0.25 gives 2.5 units, at (1.5, 2).
        const float at = o.fraction * span;
        auto same =
            std::find_if(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; });
        if (same != hits.end()) {
            // Entries before inside contain the origin and keep distance 0; for others a nearer
            // fixture replaces a farther one.
            if (same - hits.begin() < static_cast<long>(inside) || same->distance <= at) continue;
            *same = {c, c->owner_, origin + unit * at, box2d::fromB2(o.normal), at, 0.0f};
            continue;
        }
        hits.push_back({c, c->owner_, origin + unit * at, box2d::fromB2(o.normal), at, 0.0f});
    }
    // Fractions are of the caller's distance, and 0 when that is infinite or zero.
    for (RaycastHit& h : hits)
        h.fraction = std::isinf(distance) || distance <= 0.0f ? 0.0f : h.distance / distance;
    // Box2D reports fixtures in no useful order; equal distances go oldest first.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance ||
               (a.distance == b.distance && a.collider->sequence_ < b.collider->sequence_);
    });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    auto hits = raycastAll(origin, direction, distance, mask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace pawline
