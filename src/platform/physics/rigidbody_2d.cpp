/*
 * Keeps a body's settings and motion on the component and mirrors them into a Box2D body that
 * PhysicsWorld attaches through physics_ and body_. Setters vet their input, store it in settings_
 * and call apply(), which does nothing until a body exists. Velocities are read live from the body
 * when there is one, otherwise from the stored fields. Forces and impulses asked for without a
 * body add up in the pending fields. Computed mass, centre and inertia come from massModel_, read
 * after a flush of the physics world.
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/physics_world.h"

namespace pawline {

namespace {

// Multiply to get degrees, divide to get radians: pi times this is 180.
constexpr float degreesPerRadian = 180.0f / pi;

// A value outside the enumerators also reads as "dynamic", so a dump always has a name to show.
const char* typeText(BodyType type) {
    switch (type) {
        case BodyType::kinematicBody:
            return "kinematic";
        case BodyType::staticBody:
            return "static";
        default:
            return "dynamic";
    }
}

}  // namespace

// Velocities come through the accessors, so a copy of a simulated body starts with its live
// motion, not the last stored one. Pending forces and the PhysicsWorld fields keep their defaults.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentOf<Rigidbody2D>(other),
      settings_(other.settings_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->remove(*this);
}

// The same visitor may read or write the fields, so live values are fetched first and changes are
// detected afterwards by comparison.
void Rigidbody2D::fields(FieldVisitor& v) {
    readState();
    if (settings_.useAutoMass || settings_.autoCenterOfMass) {
        // Show what is in force, not a stale setting.
        if (settings_.useAutoMass) settings_.mass = mass();
        if (settings_.autoCenterOfMass) settings_.centerOfMass = centerOfMass();
    }
    // Taken after the refresh above; otherwise the refreshed values themselves would look like
    // edits made by the visitor.
    const Vec2 velocityBefore = velocity_;
    const float angularBefore = angularVelocity_;
    const Vec2 centerBefore = settings_.centerOfMass;
    v("bodyType", settings_.type);
    v("gravityScale", settings_.gravityScale);
    v("mass", settings_.mass);
    v("useAutoMass", settings_.useAutoMass);
    v("centerOfMass", settings_.centerOfMass);
    v("autoCenterOfMass", settings_.autoCenterOfMass);
    v("linearDrag", settings_.linearDrag);
    v("angularDrag", settings_.angularDrag);
    v("freezeRotation", settings_.freezeRotation);
    v("velocity", velocity_);
    v("angularVelocity", angularVelocity_);
    v.readOnly("bodyTypeName", std::string(typeText(settings_.type)));  // "type" names the component in the dump
    v.readOnly("angularVelocityDegrees", angularVelocity_ * degreesPerRadian);
    v.readOnly("inertia", inertia());
    v.readOnly("sleeping", isSleeping());
    // A file that sets a centre means that centre.
    if (!(settings_.centerOfMass == centerBefore)) settings_.autoCenterOfMass = false;
    // The velocities are pushed only if the visitor changed one, so a plain dump does not rewrite
    // the body's motion.
    if (body_ && (!(velocity_ == velocityBefore) || angularVelocity_ != angularBefore)) {
        box2d::setLinearVelocity(*body_, velocity_);
        box2d::setAngularVelocity(*body_, angularVelocity_);
    }
    apply();
}

// A world without a PhysicsWorld system leaves body_ null; the component then just stores what it
// is given.
void Rigidbody2D::onEnable() {
    if (auto* physics = gameObject().world()->system<PhysicsWorld>()) physics->add(*this);
}

void Rigidbody2D::onDisable() {
    if (physics_) physics_->remove(*this);
}

// The mass flag is tested after applySettings, so a flag raised during that call is still handled
// here.
void Rigidbody2D::apply() {
    if (physics_ && body_) {
        physics_->applySettings(*this);
        if (massDirty_) physics_->applyMass(*this);
    }
}

void Rigidbody2D::readState() {
    if (!body_) return;
    velocity_ = box2d::fromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity();
}

// A value cast from an unknown integer is ignored and the old type stays.
void Rigidbody2D::setBodyType(BodyType type) {
    if (type != BodyType::dynamicBody && type != BodyType::kinematicBody && type != BodyType::staticBody)
        return;
    settings_.type = type;
    // Without a body the stored velocities are cleared here, even if the type was kinematic
    // already. With a body this method leaves them alone and relies on apply().
    if (type == BodyType::kinematicBody && !body_) {
        velocity_ = {};
        angularVelocity_ = 0.0f;
    }
    apply();
}

void Rigidbody2D::setGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    settings_.gravityScale = scale;
    apply();
}

// The flush comes before the read so that the model is not taken while collider changes are
// waiting. Outside a physics world the last model is returned, 1 kg at first.
float Rigidbody2D::mass() const {
    if (!settings_.useAutoMass) return settings_.mass;
    if (physics_) physics_->flush();
    return massModel_.mass;
}

// Zero and negative masses become minMass. While automatic mass is on, the value is stored but
// mass() does not return it.
void Rigidbody2D::setMass(float kilograms) {
    if (!std::isfinite(kilograms)) return;
    settings_.mass = std::clamp(kilograms, box2d::minMass, box2d::maxMass);
    apply();
}

void Rigidbody2D::setUseAutoMass(bool on) {
    if (on == settings_.useAutoMass) return;
    // Must run before the flag changes, because mass() returns settings_.mass once automatic mass
    // is off. With 1 stored and 3.5 computed, the setting becomes 3.5.
    if (!on) settings_.mass = mass();
    settings_.useAutoMass = on;
    apply();
}

Vec2 Rigidbody2D::centerOfMass() const {
    if (!settings_.autoCenterOfMass) return settings_.centerOfMass;
    if (physics_) physics_->flush();
    return massModel_.center;
}

// An out-of-range point changes nothing, so automatic centring stays on if it was on.
void Rigidbody2D::setCenterOfMass(Vec2 local) {
    if (!box2d::inRange(local)) return;
    settings_.centerOfMass = local;
    settings_.autoCenterOfMass = false;
    apply();
}

void Rigidbody2D::resetCenterOfMass() {
    settings_.autoCenterOfMass = true;
    apply();
}

// For a body at (2, 1) turned a quarter counter-clockwise, a local centre of (1, 0) lies at (2, 2)
// in the world.
Vec2 Rigidbody2D::worldCenterOfMass() const {
    // The body frame is the object's position and rotation, without its scale.
    return position() + rotate(centerOfMass(), rotation());
}

// Unlike mass and centre, this has no manual setting, so the model is used in both mass modes.
float Rigidbody2D::inertia() const {
    if (physics_) physics_->flush();
    return massModel_.inertia;
}

// Negative drag is raised to 0, since negative damping would make Box2D speed the body up.
void Rigidbody2D::setLinearDrag(float drag) {
    if (!std::isfinite(drag)) return;
    settings_.linearDrag = std::max(drag, 0.0f);
    apply();
}

void Rigidbody2D::setAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    settings_.angularDrag = std::max(drag, 0.0f);
    apply();
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    settings_.freezeRotation = freeze;
    apply();
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? box2d::fromB2(body_->GetLinearVelocity()) : velocity_;
}

// Both copies are written, so velocity_ matches what was asked for even before the next
// readState().
void Rigidbody2D::setVelocity(Vec2 velocity) {
    if (!box2d::isFinite(velocity)) return;
    velocity_ = velocity;
    if (body_) box2d::setLinearVelocity(*body_, velocity);
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond)) return;
    angularVelocity_ = radiansPerSecond;
    if (body_) box2d::setAngularVelocity(*body_, radiansPerSecond);
}

float Rigidbody2D::angularVelocityDegrees() const {
    return angularVelocity() * degreesPerRadian;
}

// A non-finite argument stays non-finite through the division and is rejected by
// setAngularVelocity().
void Rigidbody2D::setAngularVelocityDegrees(float degreesPerSecond) {
    setAngularVelocity(degreesPerSecond / degreesPerRadian);
}

// With a body the force acts at the centre of mass and so adds no turn; without one it joins the
// pending sum.
void Rigidbody2D::addForce(Vec2 force) {
    if (!box2d::isFinite(force)) return;
    if (!body_) {
        pendingForce_ += force;
        return;
    }
    box2d::applyForce(*body_, force, box2d::fromB2(body_->GetWorldCenter()));
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (!box2d::isFinite(force) || !box2d::inRange(worldPoint)) return;
    if (!body_) {
        pendingForce_ += force;
        // Splits the off-centre force into a central force plus its torque, using the pose at the
        // time of the call. An arm of (2, 0) and a force of (0, 3) add 2 * 3 - 0 * 0 = 6.
        pendingTorque_ += cross(worldPoint - worldCenterOfMass(), force);
        return;
    }
    box2d::applyForce(*body_, force, worldPoint);
}

void Rigidbody2D::addTorque(float torque) {
    if (!std::isfinite(torque)) return;
    if (!body_) {
        pendingTorque_ += torque;
        return;
    }
    box2d::applyTorque(*body_, torque);
}

// Kept apart from pendingForce_ because an impulse changes velocity directly, while a force acts
// over the length of a step.
void Rigidbody2D::addForceImpulse(Vec2 impulse) {
    if (!box2d::isFinite(impulse)) return;
    if (!body_) {
        pendingImpulse_ += impulse;
        return;
    }
    box2d::applyLinearImpulse(*body_, impulse, box2d::fromB2(body_->GetWorldCenter()));
}

void Rigidbody2D::addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    if (!box2d::isFinite(impulse) || !box2d::inRange(worldPoint)) return;
    if (!body_) {
        pendingImpulse_ += impulse;
        // The angular share is the arm crossed with the impulse, as for forces, so a push through
        // the centre adds none.
        pendingAngularImpulse_ += cross(worldPoint - worldCenterOfMass(), impulse);
        return;
    }
    box2d::applyLinearImpulse(*body_, impulse, worldPoint);
}

void Rigidbody2D::addTorqueImpulse(float impulse) {
    if (!std::isfinite(impulse)) return;
    if (!body_) {
        pendingAngularImpulse_ += impulse;
        return;
    }
    box2d::applyAngularImpulse(*body_, impulse);
}

bool Rigidbody2D::isSleeping() const {
    return body_ && !body_->IsAwake();
}

// Box2D also zeroes the velocities and clears accumulated forces when a body is put to sleep, so
// waking it does not resume its motion.
void Rigidbody2D::sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

// Read from the object, not from body_, so it also works before a body exists.
Vec2 Rigidbody2D::position() const {
    return gameObject().position().xy();
}

float Rigidbody2D::rotation() const {
    return gameObject().rotation();
}

}  // namespace pawline
