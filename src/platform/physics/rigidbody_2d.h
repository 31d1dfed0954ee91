#pragma once

#include <vector>

#include "platform/core/component.h"

class b2Body;

namespace pawline {

class Collider;
class PhysicsWorld;

/// How a body moves. Stored as 32-bit integers in files: dynamic 0, kinematic 1, static 2.
enum class BodyType : int {
    dynamicBody = 0,    ///< moved by gravity, forces and contacts
    kinematicBody = 1,  ///< moved only by its velocity or by code; pushes dynamic bodies, is never pushed
    staticBody = 2,     ///< never moves by itself
};

/// Gives its object a Box2D body. The colliders on the object, and on child objects without a body of
/// their own, belong to it. Code that moves the object moves the body; a kinematic or static body under
/// a moving parent follows the parent; after each physics step a dynamic body writes its pose back to the
/// object. Every setting may change at any time, also inside a contact report: it reaches Box2D before
/// the next step.
///
/// Units: metres, seconds, kilograms, radians (angular velocity also in degrees per second where said).
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    /// Copies the settings and the velocities, not the Box2D body: the copy gets its own.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    const char* typeName() const override { return "Rigidbody2D"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    BodyType bodyType() const { return settings_.type; }
    /// Switching to kinematic stops the body (velocities 0); code may give it a velocity afterwards.
    void setBodyType(BodyType type);
    bool isDynamic() const { return settings_.type == BodyType::dynamicBody; }

    /// Multiplies the world's gravity for this body; 0 floats, negative rises.
    float gravityScale() const { return settings_.gravityScale; }
    void setGravityScale(float scale);

    /// Kilograms. With automatic mass, the sum of density times area of the body's colliders.
    float mass() const;
    void setMass(float kilograms);
    bool useAutoMass() const { return settings_.useAutoMass; }
    /// Switching automatic mass off keeps the mass it had computed.
    void setUseAutoMass(bool on);
    /// The centre of mass in the body's own coordinates (relative to the object's position and rotation).
    /// Unless set, the area-weighted centre of the colliders.
    Vec2 centerOfMass() const;
    void setCenterOfMass(Vec2 local);
    /// Back to the colliders' own centre.
    void resetCenterOfMass();
    Vec2 worldCenterOfMass() const;
    /// Rotational inertia about the centre of mass, kg m²: the colliders' distribution scaled to the mass,
    /// taken about the centre of mass (so it stays consistent when mass or centre change).
    float inertia() const;

    /// Slows the body by this fraction of its speed per second (Box2D's damping); 0 or more.
    float linearDrag() const { return settings_.linearDrag; }
    void setLinearDrag(float drag);
    float angularDrag() const { return settings_.angularDrag; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return settings_.freezeRotation; }
    void setFreezeRotation(bool freeze);

    /// Metres per second, world axes.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Radians per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    float angularVelocityDegrees() const;
    void setAngularVelocityDegrees(float degreesPerSecond);

    /// Adds a force at the centre of mass for the next fixed step. Newtons, world axes.
    void addForce(Vec2 force);
    /// Adds a force at a world point for the next fixed step (it also turns the body).
    void addForceAtPosition(Vec2 force, Vec2 worldPoint);
    /// Adds a torque for the next fixed step. Newton-metres, counter-clockwise positive.
    void addTorque(float torque);
    /// Changes the velocity at once by impulse / mass. Newton-seconds.
    void addForceImpulse(Vec2 impulse);
    void addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
    void addTorqueImpulse(float impulse);

    /// Box2D puts bodies that have rested for half a second to sleep; contacts and forces wake them.
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    /// The body's world pose, which is its object's.
    Vec2 position() const;
    float rotation() const;

    /// The colliders attached to this body at the last physics update.
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }

private:
    friend class PhysicsWorld;

    struct Settings {
        BodyType type = BodyType::dynamicBody;
        float gravityScale = 1.0f;
        float mass = 1.0f;
        bool useAutoMass = false;
        Vec2 centerOfMass;
        bool autoCenterOfMass = true;
        float linearDrag = 0.0f;
        float angularDrag = 0.05f;
        bool freezeRotation = false;
        bool operator==(const Settings&) const = default;
    };
    struct Pose {
        Vec2 position;
        float angle = 0.0f;
        bool operator==(const Pose&) const = default;
    };
    struct MassModel {
        float mass = 1.0f;
        Vec2 center;
        float inertia = 0.0f;
    };

    /// Brings Box2D up to date with this body at once, when it has one.
    void apply();
    /// Reads the velocities Box2D holds into velocity_ and angularVelocity_.
    void readState();

    Settings settings_;
    Vec2 velocity_;  ///< the velocity when there is no Box2D body yet, else the last read
    float angularVelocity_ = 0.0f;
    Vec2 pendingForce_;  ///< forces asked for before the body existed
    float pendingTorque_ = 0.0f;
    Vec2 pendingImpulse_;
    float pendingAngularImpulse_ = 0.0f;

    // Held by PhysicsWorld while the body is in the simulation; never copied.
    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    Settings applied_;
    MassModel massModel_;
    bool massDirty_ = true;
    Pose syncedPose_;                ///< the object's world pose when body and transform last agreed
    Pose carry_;                     ///< movement given by code or moving parents since the last step
    Pose carryVelocity_;             ///< the velocity added for this step to make that movement
    Pose ownVelocity_;               ///< the body's own velocity, given back after that step
    bool placementPending_ = false;  ///< carried: Box2D still has it where the step before left it
    std::vector<Collider*> colliders_;
    bool reportedBadPose_ = false;
};

}  // namespace pawline
