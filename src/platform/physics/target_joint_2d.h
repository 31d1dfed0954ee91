#pragma once

#include <string>

#include "platform/core/component.h"

class b2Body;
class b2MouseJoint;

namespace pawline {

class PhysicsWorld;

/// A spring that pulls a point of its object's Rigidbody2D towards a target point in the world (the
/// pointer object follows the finger this way). Needs a Rigidbody2D on the same object; only a dynamic
/// body is pulled.
class TargetJoint2D : public ComponentOf<TargetJoint2D> {
public:
    TargetJoint2D() = default;
    /// Copies the settings, not the Box2D joint.
    TargetJoint2D(const TargetJoint2D& other);
    ~TargetJoint2D() override;

    const char* typeName() const override { return "TargetJoint2D"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// The pulled point, in the body's own coordinates.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local) { anchor_ = local; }
    /// World units.
    Vec2 target() const { return target_; }
    void setTarget(Vec2 world);
    /// Spring frequency in hertz (stiffer when higher) and damping ratio (1: no overshoot).
    float frequency() const { return frequency_; }
    void setFrequency(float hertz) { frequency_ = hertz; }
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio) { dampingRatio_ = ratio; }
    /// Newtons; the spring never pulls harder.
    float maxForce() const { return maxForce_; }
    void setMaxForce(float newtons) { maxForce_ = newtons; }
    /// When set, the target starts where the anchor is, so the joint does not jerk when it is created.
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void setAutoConfigureTarget(bool on) { autoConfigureTarget_ = on; }

private:
    friend class PhysicsWorld;

    Vec2 anchor_;
    Vec2 target_;
    float frequency_ = 5.0f;
    float dampingRatio_ = 1.0f;
    float maxForce_ = 1000.0f;
    bool autoConfigureTarget_ = true;
    bool targetSet_ = false;  ///< code or a file gave a target, so autoConfigureTarget leaves it alone

    // Held by PhysicsWorld; never copied.
    PhysicsWorld* physics_ = nullptr;
    b2MouseJoint* joint_ = nullptr;
    b2Body* jointBody_ = nullptr;
    Vec2 appliedTarget_;
    float appliedFrequency_ = 0.0f;
    float appliedDampingRatio_ = 0.0f;
    float appliedMaxForce_ = 0.0f;
    float appliedMass_ = 0.0f;
    std::string lastProblem_;
};

}  // namespace pawline
