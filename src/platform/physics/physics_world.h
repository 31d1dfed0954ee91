#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/core/system.h"

class b2Body;
class b2World;

namespace pawline {

class Collider;
class Component;
class ContactRecorder;
class GameObject;
class Rigidbody2D;
class TargetJoint2D;
class World;
struct ContactReport;

/// One hit of a ray or point query.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  ///< the body the collider belongs to, or nullptr
    Vec2 point;                        ///< world units
    Vec2 normal;                       ///< the surface normal at the point, facing the ray
    float distance = 0.0f;             ///< from the ray's origin, world units
    float fraction = 0.0f;             ///< distance as a fraction of the ray's length
};

/// The 2D physics of the world: one Box2D world stepped in every fixed step, the layer collision matrix,
/// point and ray queries, and the contact and trigger reports.
///
/// Each fixed step (after every component's FixedUpdate): bodies and colliders are brought up to date
/// with their objects (code that moved an object moves its body; a kinematic body moved by code or by a
/// moving parent travels there with the matching velocity, so it pushes what it meets); Box2D steps 0.02 s
/// with 8 velocity and 3 position iterations; dynamic bodies write their poses back to their objects,
/// children before parents, so a body hanging under a moving body is carried by it; then the contacts and
/// trigger entries that began in the step, and the contacts whose last touch ended in it
/// (onCollisionExit), are delivered to the components of the objects involved.
///
/// Contact semantics: a contact reaches the components of each collider's object and, when the collider
/// sits on a child, of the object carrying its body; the "other object" is the one carrying the other
/// body, or the other collider's own object when it has no body. A trigger entry reaches the same
/// components with the other collider itself, whose object is the entering collider's own object.
/// Reports are gathered during the step and delivered after it, so a component may change anything in
/// them (switch a body's type, destroy or hide objects); the remaining reports are still delivered, to
/// objects that are still active.
class PhysicsWorld : public System {
public:
    static constexpr int velocityIterations = 8;
    static constexpr int positionIterations = 3;
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    /// With nothing carried over from the scene that went, the next one starts in a fresh Box2D world.
    void sceneUnloaded(World&) override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(World& world, float seconds) override;

    /// Metres per second squared; (0, -9.81) to begin with.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    /// Switches contacts (and trigger entries) between two layers off or back on; a and b may be equal.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;
    /// The layers a layer collides with, one bit per layer.
    uint32_t collisionMask(int layer) const;

    /// Whether queries see triggers (they do unless switched off).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    /// The collider at a world point on a layer of mask (the oldest, when several overlap), or nullptr.
    Collider* overlapPoint(Vec2 point, uint32_t mask = layers::defaultQueryMask);
    /// Every collider at the point, oldest first.
    std::vector<Collider*> overlapPointAll(Vec2 point, uint32_t mask = layers::defaultQueryMask);
    /// The first collider on a ray from origin along direction (need not be unit length) over distance
    /// world units. Colliders that contain the origin are hit at distance 0, with the normal against the
    /// ray; a zero direction finds only those.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance = infinity,
                                      uint32_t mask = layers::defaultQueryMask);
    /// Every collider on the ray, nearest first (one hit per collider, at its nearest point).
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance = infinity,
                                       uint32_t mask = layers::defaultQueryMask);

    /// Brings Box2D up to date with every body, collider and joint now. The step and the queries do it
    /// themselves; game code never needs to.
    void flush();

    /// The Box2D world, for tests and measurements only.
    b2World& box2dWorld() { return *box2d_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Rigidbody2D;
    friend class Collider;
    friend class TargetJoint2D;

    void add(Rigidbody2D& body);
    void remove(Rigidbody2D& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(TargetJoint2D& joint);
    void remove(TargetJoint2D& joint);

    /// forStep: the step comes next, so a carried kinematic body is placed once, by carryKinematicBodies.
    void flush(bool forStep);
    void syncBody(Rigidbody2D& body, bool forStep);
    void createBody(Rigidbody2D& body);
    void applySettings(Rigidbody2D& body);
    void applyMass(Rigidbody2D& body);
    void applyPending(Rigidbody2D& body);
    void syncCollider(Collider& collider);
    /// Takes the collider's fixtures out of Box2D and off its body's list.
    void detach(Collider& collider);
    void syncJoint(TargetJoint2D& joint);
    void destroyJoint(TargetJoint2D& joint);
    void updateMaterial(Collider& collider);

    void carryKinematicBodies(float seconds);
    void writeBack();
    void deliver(const std::vector<ContactReport>& reports);
    /// Logs a problem with a component's data once, until it changes.
    void report(Component& component, std::string& last, const std::string& problem);
    bool usable(const Collider& collider, uint32_t mask) const;

    void createBox2dWorld();

    World& world_;
    std::array<uint32_t, 32> collisionMasks_;
    std::unique_ptr<b2World> box2d_;
    std::unique_ptr<ContactRecorder> recorder_;
    b2Body* ground_ = nullptr;  ///< the static body of colliders without a body above them
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<TargetJoint2D*> joints_;
    std::vector<Rigidbody2D*> carried_;  ///< kinematic bodies given a parent's velocity for this step
    std::vector<Rigidbody2D*> writeOrder_;
    std::vector<Component*> receivers_;  ///< the components a report is being delivered to
    uint64_t nextSequence_ = 1;
    bool refilterAll_ = false;
    bool queriesHitTriggers_ = true;
    double lastStepTime_ = 0.0;  ///< the world's time at the last step
};

}  // namespace pawline
