#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace pawline {

class Collider;
class GameObject;

/// A contact or trigger entry that began, or a contact that ended, during a step, kept for delivery after it.
struct ContactReport {
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    GameObject* objectA = nullptr;      ///< colliderA's own object
    GameObject* bodyObjectA = nullptr;  ///< the object carrying colliderA's body; nullptr for the static body
    GameObject* objectB = nullptr;
    GameObject* bodyObjectB = nullptr;
    bool trigger = false;
    bool ended = false;     ///< the pair's last touch ended (contacts only; point, normal, velocity unset)
    Vec2 point;             ///< world point of the contact (for triggers, between the two bodies)
    Vec2 normal;            ///< from A towards B
    Vec2 relativeVelocity;  ///< B's velocity minus A's at the point
};

/// Box2D's contact filter and listener. The filter is the layer collision matrix. The listener keeps,
/// per pair of colliders, how many of their Box2D fixtures touch, and records a report when the first
/// one begins: a polygon of many pieces touching the ground reports once, as one collider, and the end
/// when its last one ends. Contacts that Box2D drops while we rebuild a shape or switch a body's type
/// outside the step are not reported again when they come back within two steps; only a real separation
/// (or not coming back in time) ends a pair. A pair forgotten because a collider left the simulation ends
/// without a report.
class ContactRecorder : public b2ContactFilter, public b2ContactListener {
public:
    ContactRecorder(const std::array<uint32_t, 32>& masks, const b2World& world)
        : masks_(masks), world_(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Drops every pair with this collider (it left the simulation: its next contact is a new one).
    void forget(const Collider& collider);
    /// Called after each step: ends pairs whose grace period ran out.
    void finishStep();
    std::vector<ContactReport> takeReports();

private:
    struct PairState {
        int touching = 0;
        uint64_t graceUntil = 0;  ///< pair dropped outside a step: not reported again before this step
        bool trigger = false;
    };
    using PairKey = std::pair<const Collider*, const Collider*>;
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    static PairKey key(const Collider* a, const Collider* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    void reportEnd(const PairKey& pair, const PairState& state);

    const std::array<uint32_t, 32>& masks_;
    const b2World& world_;
    std::unordered_map<PairKey, PairState, PairHash> pairs_;
    std::vector<PairKey> waiting_;  ///< pairs in their grace period, so a step need not look at every pair
    std::vector<ContactReport> reports_;
    uint64_t step_ = 1;
};

}  // namespace pawline
