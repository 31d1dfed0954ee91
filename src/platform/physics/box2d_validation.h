#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"

/// The one door into Box2D. Debian builds Box2D with its asserts on, so a bad value aborts the whole game
/// even in a release build: a polygon of two points, two points closer than 0.0025, a sliver, a chain with
/// a repeated point, a NaN position, a ray of zero length, a mass change while the world steps. Every
/// physics call that hands data to Box2D goes through the functions here; each checks its input first
/// and, when the input cannot go to Box2D, does nothing and says so (nullopt, nullptr or false). Values
/// that are merely large are clamped to the limits below.
namespace pawline::box2d {

/// World units from the origin beyond which points are refused: floats there no longer resolve the
/// few millimetres that contacts need, and shapes past it would overflow Box2D's bounding boxes.
constexpr float maxCoordinate = 1.0e5f;
/// Polygon and edge points closer than this are not kept apart (Box2D welds points closer than half of it).
constexpr float minVertexSpacing = b2_linearSlop;
/// A convex piece thinner than this, measured across its narrowest direction, is a sliver.
constexpr float minThickness = b2_linearSlop;
constexpr float minRadius = 0.5f * b2_linearSlop;
constexpr float maxSpeed = 1.0e5f;         ///< metres per second
constexpr float maxAngularSpeed = 1.0e5f;  ///< radians per second
constexpr float maxForce = 1.0e12f;        ///< newtons, newton-metres, newton-seconds
constexpr float minMass = 1.0e-4f;         ///< kilograms
constexpr float maxMass = 1.0e6f;
constexpr float maxDamping = 1.0e6f;
constexpr float maxGravityScale = 1.0e6f;

bool isFinite(float v);
bool isFinite(Vec2 v);
/// Finite and within maxCoordinate on both axes.
bool inRange(Vec2 p);
inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// ---- shapes ----

/// Why these points cannot be one Box2D polygon exactly as given, or nullptr when they can. Accepted:
/// 3 to 8 points in range, counter-clockwise, strictly convex (no point within 1/10000 of a straight
/// angle), every two points at least minVertexSpacing apart, at least minThickness thick, and a hull that
/// Box2D's own construction keeps point for point.
const char* polygonProblem(std::span<const Vec2> points);
std::optional<b2PolygonShape> polygon(std::span<const Vec2> points);
std::optional<b2CircleShape> circle(Vec2 center, float radius);
/// A two-sided segment; nothing for a segment shorter than minVertexSpacing or out of range.
std::optional<b2EdgeShape> edge(Vec2 a, Vec2 b);
/// A polyline made fit for edges: points out of range are dropped, and so is every point closer than
/// minVertexSpacing to the last point kept.
std::vector<Vec2> weldPolyline(std::span<const Vec2> points);

// ---- mass ----

/// Mass data Box2D accepts: mass clamped to [minMass, maxMass], centre in range, an inertia about the
/// centre of at least mass * 1e-8, and the inertia about the body origin large enough that Box2D's shift
/// to the centre stays positive. Nothing for non-finite input.
std::optional<b2MassData> massData(float mass, Vec2 center, float inertiaAboutCenter);

// ---- world and body operations (nothing happens while the world is stepping) ----

b2Body* createBody(b2World& world, b2BodyDef def);
bool destroyBody(b2World& world, b2Body* body);
/// A fixture with no density: bodies get their mass through setMassData only, because Box2D's own mass
/// reset asserts on tiny shapes far from the body origin.
b2Fixture* createFixture(b2Body& body, const b2Shape& shape, float friction, float restitution, bool sensor,
                         uintptr_t userData);
bool destroyFixture(b2Body& body, b2Fixture* fixture);
bool setFriction(b2Fixture& fixture, float friction);
bool setRestitution(b2Fixture& fixture, float restitution);
bool setType(b2Body& body, b2BodyType type);
bool setTransform(b2Body& body, Vec2 position, float angle);
bool setMassData(b2Body& body, const b2MassData& data);
bool setFixedRotation(b2Body& body, bool fixed);
bool setLinearVelocity(b2Body& body, Vec2 velocity);
bool setAngularVelocity(b2Body& body, float radiansPerSecond);
bool setDamping(b2Body& body, float linear, float angular);
bool setGravityScale(b2Body& body, float scale);
bool applyForce(b2Body& body, Vec2 force, Vec2 worldPoint);
bool applyTorque(b2Body& body, float torque);
bool applyLinearImpulse(b2Body& body, Vec2 impulse, Vec2 worldPoint);
bool applyAngularImpulse(b2Body& body, float impulse);

/// A spring pulling a point of body towards a world target (Box2D's mouse joint), anchored on a static body.
b2MouseJoint* createTargetJoint(b2World& world, b2Body& ground, b2Body& body, Vec2 anchorWorld,
                                float maxForce, float frequency, float dampingRatio);
bool destroyJoint(b2World& world, b2Joint* joint);
bool setTarget(b2MouseJoint& joint, Vec2 target);
/// Stiffness and damping from a frequency (hertz) and damping ratio, for the body's current mass.
bool setSpring(b2MouseJoint& joint, float frequency, float dampingRatio, float maxForce);

bool setGravity(b2World& world, Vec2 gravity);
bool step(b2World& world, float seconds, int velocityIterations, int positionIterations);
/// A ray from one point to another; nothing when they coincide (Box2D asserts on a zero-length ray).
bool rayCast(const b2World& world, b2RayCastCallback& callback, Vec2 from, Vec2 to);
bool queryBox(const b2World& world, b2QueryCallback& callback, Vec2 lower, Vec2 upper);

}  // namespace pawline::box2d
