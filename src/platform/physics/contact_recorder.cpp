/*
 * Turns Box2D's contact callbacks into reports between whole colliders instead of single fixtures.
 * BeginContact and EndContact count the touching fixtures of each pair, and the count leaving or
 * reaching zero can queue a report. A pair that loses its last contact outside a step is put on
 * hold, and finishStep later settles it. finishStep has to run after the step and before
 * takeReports, so that the endings it finds go out with that step's reports.
 */
#include "platform/physics/contact_recorder.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody_2d.h"

namespace pawline {

namespace {

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

GameObject* bodyObjectOf(b2Fixture* fixture) {
    auto* body = reinterpret_cast<Rigidbody2D*>(fixture->GetBody()->GetUserData().pointer);
    return body ? &body->gameObject() : nullptr;
}

}  // namespace

bool ContactRecorder::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // With layers 3 and 5 this tests bit 5 of masks_[3]. Only A's row is read, so the matrix must
    // stay symmetric.
    const int layerA = colliderOf(a)->gameObject().layer();
    const int layerB = colliderOf(b)->gameObject().layer();
    return ((masks_[static_cast<size_t>(layerA)] >> layerB) & 1u) != 0;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    PairState& pair = pairs_[key(a, b)];
    if (++pair.touching != 1) return;
    // A new pair has graceUntil 0 and step_ starts at 1, so only a pair on hold passes this test.
    if (pair.graceUntil >= step_) {
        pair.graceUntil = 0;  // the same touch, back after a rebuild
        return;
    }
    ContactReport r;
    r.colliderA = a;
    r.colliderB = b;
    r.objectA = &a->gameObject();
    r.objectB = &b->gameObject();
    r.bodyObjectA = bodyObjectOf(fa);
    r.bodyObjectB = bodyObjectOf(fb);
    r.trigger = fa->IsSensor() || fb->IsSensor();
    pair.trigger = r.trigger;
    if (r.trigger) {
        // Sensors have no manifold points, so the midpoint between the centres of the two bounding
        // boxes is used: (0, 0) and (2, 4) give (1, 2).
        r.point = (Vec2{fa->GetAABB(0).GetCenter().x, fa->GetAABB(0).GetCenter().y} +
                   Vec2{fb->GetAABB(0).GetCenter().x, fb->GetAABB(0).GetCenter().y}) *
                  0.5f;
    } else {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int32 count = contact->GetManifold()->pointCount;
        b2Vec2 point(0.0f, 0.0f);
        for (int32 i = 0; i < count; ++i) point += manifold.points[i];
        if (count > 0) point *= 1.0f / static_cast<float>(count);
        r.point = {point.x, point.y};
        r.normal = {manifold.normal.x, manifold.normal.y};
        const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
        const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(point);
        r.relativeVelocity = {vb.x - va.x, vb.y - va.y};
    }
    reports_.push_back(r);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    auto it = pairs_.find(key(colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB())));
    if (it == pairs_.end() || --it->second.touching > 0) return;
    if (world_.IsLocked()) {
        reportEnd(it->first, it->second);  // separated during the step
        pairs_.erase(it);
    } else {
        it->second.touching = 0;
        // A drop while step_ is 10 sets 12: a touch that returns while step_ is 10, 11 or 12
        // resumes without a report, otherwise finishStep ends the pair in its pass at 12.
        it->second.graceUntil = step_ + 2;  // dropped by a rebuild or a type switch: wait before ending it
        waiting_.push_back(it->first);
    }
}

// waiting_ may still hold the pair's key; finishStep then finds no entry for it and discards the
// key without dereferencing the collider.
void ContactRecorder::forget(const Collider& collider) {
    std::erase_if(pairs_, [&](const auto& entry) {
        return entry.first.first == &collider || entry.first.second == &collider;
    });
}

void ContactRecorder::finishStep() {
    std::erase_if(waiting_, [&](const PairKey& k) {
        auto it = pairs_.find(k);
        if (it == pairs_.end() || it->second.touching > 0) return true;  // gone, or touching again
        if (it->second.graceUntil > step_) return false;
        reportEnd(it->first, it->second);  // it never came back: the touch is over
        pairs_.erase(it);
        return true;
    });
    ++step_;
}

void ContactRecorder::reportEnd(const PairKey& pair, const PairState& state) {
    if (state.trigger) return;
    // The key's colliders are alive: a collider leaving the simulation forgets its pairs first.
    auto* a = const_cast<Collider*>(pair.first);
    auto* b = const_cast<Collider*>(pair.second);
    ContactReport r;
    r.colliderA = a;
    r.colliderB = b;
    r.objectA = &a->gameObject();
    r.objectB = &b->gameObject();
    // The fixtures may be gone by now, so the bodies are looked up through the colliders, not
    // through fixture user data.
    if (Rigidbody2D* body = a->attachedRigidbody()) r.bodyObjectA = &body->gameObject();
    if (Rigidbody2D* body = b->attachedRigidbody()) r.bodyObjectB = &body->gameObject();
    r.ended = true;
    reports_.push_back(r);
}

std::vector<ContactReport> ContactRecorder::takeReports() {
    std::vector<ContactReport> out;
    out.swap(reports_);
    return out;
}

}  // namespace pawline
