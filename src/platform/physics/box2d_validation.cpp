/*
 * Guards Box2D calls by refusing or clamping their arguments first. Shape builders return finished
 * shapes by value, while bodies, fixtures and joints stay owned by the world, which hands back
 * plain pointers. The operations share one pattern: refuse what has no sensible substitute (a
 * non-finite number, a far position), clamp what is only too large, then make the Box2D call.
 * Functions that create, destroy or restructure things also refuse while the world is locked; the
 * setters for speed, damping, friction and spring values do not look at the lock. A refusal leaves
 * the simulation as it was.
 */
#include "platform/physics/box2d_validation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace pawline::box2d {

namespace {

// Keeps the sign. Callers rule out NaN first, because std::clamp needs values that can be ordered.
float clampAbs(float v, float limit) {
    return std::clamp(v, -limit, limit);
}

// Scales the whole vector instead of each axis, so the direction survives: (300000, 400000) with
// limit 100000 has length 500000 and becomes (60000, 80000). A zero vector never reaches the
// division.
Vec2 clampLength(Vec2 v, float limit) {
    const float length = v.length();
    return length > limit ? v * (limit / length) : v;
}

bool locked(const b2Body& body) {
    return body.GetWorld()->IsLocked();
}

// Replays what b2PolygonShape::Set does with the points (weld, gift-wrapped hull, centroid area) and
// answers whether it keeps every point without tripping an assert. Our own checks already leave wide
// margins; this catches any case where float rounding would still make Box2D see something else.
bool hullKeepsEveryPoint(std::span<const Vec2> p) {
    const int n = static_cast<int>(p.size());
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            const float dx = p[i].x - p[j].x;
            const float dy = p[i].y - p[j].y;
            // Set would merge a point this close to an earlier one, and the polygon would lose a
            // vertex.
            if (dx * dx + dy * dy < weld * weld) return false;
        }
    }
    // The rightmost point, the lower one on a tie, is certain to be a hull corner, so the walk can
    // start and end there.
    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].x > p[i0].x || (p[i].x == p[i0].x && p[i].y < p[i0].y)) i0 = i;
    }
    int m = 0;
    int ih = i0;
    for (;;) {
        // Rounding could keep the walk from ever returning to i0; n corners without closing ends
        // it.
        if (m >= n) return false;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate is the current corner itself, which gives no direction to compare
            // with, so the next point replaces it.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const Vec2 r = p[ie] - p[ih];
            const Vec2 v = p[j] - p[ih];
            const float c = cross(r, v);
            // A negative cross product puts p[j] to the right of the line to the candidate, so
            // p[j] is further out. On a straight line the farther point wins, which skips the
            // points between.
            if (c < 0.0f || (c == 0.0f && v.lengthSquared() > r.lengthSquared())) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    // A square with an extra point in the middle of one side closes after 4 corners while n is 5,
    // so it fails here.
    if (m != n) return false;
    float area = 0.0f;
    // Sums a fan of triangles from p[0], positive for counter-clockwise order: a unit square gives
    // 0.5 + 0.5 = 1.
    for (int i = 1; i + 1 < n; ++i) area += 0.5f * cross(p[i] - p[0], p[i + 1] - p[0]);
    return area > b2_epsilon;
}

}  // namespace

bool isFinite(float v) {
    return std::isfinite(v);
}
bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool inRange(Vec2 p) {
    return isFinite(p) && std::fabs(p.x) <= maxCoordinate && std::fabs(p.y) <= maxCoordinate;
}

// ---- shapes ----

const char* polygonProblem(std::span<const Vec2> p) {
    // The order of the checks matters: the count comes first because the later loops and the hull
    // walk rely on it, and the range comes before any distance so that the squared lengths and
    // their products stay finite. The returned text is a string literal, so nobody has to free it.
    const size_t n = p.size();
    if (n < 3) return "fewer than 3 points";
    if (n > static_cast<size_t>(b2_maxPolygonVertices)) return "more than 8 points";
    for (const Vec2& q : p) {
        if (!inRange(q)) return "a point is not a finite number or lies beyond the physics range";
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if ((p[i] - p[j]).lengthSquared() < minVertexSpacing * minVertexSpacing) {
                return "two points are closer than the weld distance";
            }
        }
    }
    // Every other point strictly to the left of every edge, by a margin no rounding can cross, and some
    // point at least minThickness away from each edge.
    constexpr float minSine = 1.0e-4f;
    // Takes each edge in turn, the last one wrapping round to the first point, and measures all
    // other points against it.
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i];
        const Vec2 e = p[(i + 1) % n] - a;
        const float lengthSquared = e.lengthSquared();
        float farthest = 0.0f;
        for (size_t k = 0; k < n; ++k) {
            if (k == i || k == (i + 1) % n) continue;
            const Vec2 v = p[k] - a;
            const float c = cross(e, v);
            // The cross product is |e| * |v| * sine of the angle between them, so comparing
            // squares tests the sine without a square root. The sign has to be tested separately
            // because squaring loses it.
            if (c <= 0.0f || c * c <= minSine * minSine * lengthSquared * v.lengthSquared()) {
                return "not strictly convex and counter-clockwise";
            }
            farthest = std::max(farthest, c);
        }
        // farthest / |e| is the distance of the farthest point from the edge's line. With an edge
        // of length 2 and farthest = 0.008 that is 0.004, below the limit of 0.005, so the piece
        // is refused.
        if (farthest * farthest < minThickness * minThickness * lengthSquared)
            return "thinner than the sliver limit";
    }
    if (!hullKeepsEveryPoint(p)) return "Box2D's hull would not keep every point";
    return nullptr;
}

std::optional<b2PolygonShape> polygon(std::span<const Vec2> points) {
    // A non-null answer is the reason for refusal; it is dropped here, so a caller who wants to
    // report it asks polygonProblem itself. Passing also guarantees that the points fit the fixed
    // array below.
    if (polygonProblem(points)) return std::nullopt;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) v[i] = toB2(points[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(points.size()));
    return shape;
}

std::optional<b2CircleShape> circle(Vec2 center, float radius) {
    // The lower bound also turns away zero and negative radii.
    if (!inRange(center) || !isFinite(radius) || radius < minRadius || radius > maxCoordinate)
        return std::nullopt;
    b2CircleShape shape;
    shape.m_p = toB2(center);
    shape.m_radius = radius;
    return shape;
}

std::optional<b2EdgeShape> edge(Vec2 a, Vec2 b) {
    if (!inRange(a) || !inRange(b) || (b - a).lengthSquared() < minVertexSpacing * minVertexSpacing) {
        return std::nullopt;
    }
    b2EdgeShape shape;
    shape.SetTwoSided(toB2(a), toB2(b));
    return shape;
}

// Distances are measured from the last point kept, not the last one read, so small steps add up:
// with a spacing of 0.005, x = 0, 0.003, 0.006 keeps 0 and 0.006. The result can hold fewer than
// two points, and the two ends of a closed line are not compared with each other.
std::vector<Vec2> weldPolyline(std::span<const Vec2> points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2& q : points) {
        if (!inRange(q)) continue;
        if (!out.empty() && (q - out.back()).lengthSquared() < minVertexSpacing * minVertexSpacing) continue;
        out.push_back(q);
    }
    return out;
}

// ---- mass ----

std::optional<b2MassData> massData(float mass, Vec2 center, float inertiaAboutCenter) {
    if (!isFinite(mass) || !inRange(center) || !isFinite(inertiaAboutCenter)) return std::nullopt;
    b2MassData data;
    // A zero or negative mass becomes minMass instead of being refused.
    data.mass = std::clamp(mass, minMass, maxMass);
    data.center = toB2(center);
    // Box2D subtracts mass * |center|^2 from I again and asserts the rest is positive; keep a margin
    // that survives float rounding even when the centre lies far from the origin.
    // The inertia about the centre is at least that of the mass spread over a 0.1 mm disc: Box2D divides
    // by it, and a denormal inertia would turn the body's rotation into infinity.
    const float minimum = std::max(data.mass * 1.0e-8f, 1.0e-12f);
    // Parallel axis term: what moving the reference point from the centre of mass to the body
    // origin adds to the inertia.
    const float shift = data.mass * b2Dot(data.center, data.center);
    float own = std::max(inertiaAboutCenter, minimum);
    for (int attempt = 0; attempt < 64; ++attempt) {
        data.I = own + shift;
        const float rest = data.I - data.mass * b2Dot(data.center, data.center);
        if (std::isfinite(data.I) && rest > 1.0e-6f * data.I && rest >= minimum) return data;
        own = std::max({own * 2.0f, 1.0e-5f * shift, minimum});
    }
    return std::nullopt;
}

// ---- world and body operations ----

b2Body* createBody(b2World& world, b2BodyDef def) {
    // def is a copy, so the clamping below does not reach the caller's definition.
    if (world.IsLocked()) return nullptr;
    const Vec2 position = fromB2(def.position);
    if (!inRange(position) || !isFinite(def.angle) || !isFinite(fromB2(def.linearVelocity)) ||
        !isFinite(def.angularVelocity) || !isFinite(def.linearDamping) || !isFinite(def.angularDamping) ||
        !isFinite(def.gravityScale)) {
        return nullptr;
    }
    def.linearVelocity = toB2(clampLength(fromB2(def.linearVelocity), maxSpeed));
    def.angularVelocity = clampAbs(def.angularVelocity, maxAngularSpeed);
    def.linearDamping = std::clamp(def.linearDamping, 0.0f, maxDamping);
    def.angularDamping = std::clamp(def.angularDamping, 0.0f, maxDamping);
    def.gravityScale = clampAbs(def.gravityScale, maxGravityScale);
    return world.CreateBody(&def);
}

// After true the pointer is dead, and so are those to the body's fixtures and to joints attached
// to it, since Box2D destroys them along with the body.
bool destroyBody(b2World& world, b2Body* body) {
    if (!body || world.IsLocked()) return false;
    world.DestroyBody(body);
    return true;
}

b2Fixture* createFixture(b2Body& body, const b2Shape& shape, float friction, float restitution, bool sensor,
                         uintptr_t userData) {
    if (locked(body) || !isFinite(friction) || !isFinite(restitution)) return nullptr;
    b2FixtureDef def;
    // Box2D clones the shape, so the caller may pass a temporary one.
    def.shape = &shape;
    def.density = 0.0f;
    def.friction = std::max(friction, 0.0f);
    def.restitution = std::max(restitution, 0.0f);
    def.isSensor = sensor;
    def.userData.pointer = userData;
    return body.CreateFixture(&def);
}

// After true the fixture pointer must not be used again.
bool destroyFixture(b2Body& body, b2Fixture* fixture) {
    if (!fixture || locked(body)) return false;
    body.DestroyFixture(fixture);
    return true;
}

// Contacts that already exist keep their mixed friction; the new value counts for contacts made
// later.
bool setFriction(b2Fixture& fixture, float friction) {
    if (!isFinite(friction)) return false;
    fixture.SetFriction(std::max(friction, 0.0f));
    return true;
}

bool setRestitution(b2Fixture& fixture, float restitution) {
    if (!isFinite(restitution)) return false;
    fixture.SetRestitution(std::max(restitution, 0.0f));
    return true;
}

// A change of type makes Box2D recompute the mass from the fixtures, whose density is 0 here, so
// setMassData has to follow for a dynamic body.
bool setType(b2Body& body, b2BodyType type) {
    if (locked(body)) return false;
    body.SetType(type);
    return true;
}

// A position out of range is refused, not clamped, so the body stays where it was.
bool setTransform(b2Body& body, Vec2 position, float angle) {
    if (locked(body) || !inRange(position) || !isFinite(angle)) return false;
    body.SetTransform(toB2(position), angle);
    return true;
}

// The values are passed on as they are, so data should come from massData(). Box2D ignores the
// call for bodies that are not dynamic.
bool setMassData(b2Body& body, const b2MassData& data) {
    if (locked(body)) return false;
    body.SetMassData(&data);
    return true;
}

// Like a change of type, switching this flag resets the mass data, so set the mass again
// afterwards.
bool setFixedRotation(b2Body& body, bool fixed) {
    if (locked(body)) return false;
    body.SetFixedRotation(fixed);
    return true;
}

bool setLinearVelocity(b2Body& body, Vec2 velocity) {
    if (!isFinite(velocity)) return false;
    body.SetLinearVelocity(toB2(clampLength(velocity, maxSpeed)));
    return true;
}

bool setAngularVelocity(b2Body& body, float radiansPerSecond) {
    if (!isFinite(radiansPerSecond)) return false;
    body.SetAngularVelocity(clampAbs(radiansPerSecond, maxAngularSpeed));
    return true;
}

// Both values are checked before either is set, so one bad value leaves both dampings unchanged.
bool setDamping(b2Body& body, float linear, float angular) {
    if (!isFinite(linear) || !isFinite(angular)) return false;
    body.SetLinearDamping(std::clamp(linear, 0.0f, maxDamping));
    body.SetAngularDamping(std::clamp(angular, 0.0f, maxDamping));
    return true;
}

bool setGravityScale(b2Body& body, float scale) {
    if (!isFinite(scale)) return false;
    body.SetGravityScale(clampAbs(scale, maxGravityScale));
    return true;
}

// The point must be in range too, since its distance from the centre of mass sets the torque. The
// final true wakes a sleeping body, which would otherwise ignore the force.
bool applyForce(b2Body& body, Vec2 force, Vec2 worldPoint) {
    if (!isFinite(force) || !inRange(worldPoint)) return false;
    body.ApplyForce(toB2(clampLength(force, maxForce)), toB2(worldPoint), true);
    return true;
}

bool applyTorque(b2Body& body, float torque) {
    if (!isFinite(torque)) return false;
    body.ApplyTorque(clampAbs(torque, maxForce), true);
    return true;
}

// Changes the velocity at once, whereas a force acts over the next step.
bool applyLinearImpulse(b2Body& body, Vec2 impulse, Vec2 worldPoint) {
    if (!isFinite(impulse) || !inRange(worldPoint)) return false;
    body.ApplyLinearImpulse(toB2(clampLength(impulse, maxForce)), toB2(worldPoint), true);
    return true;
}

bool applyAngularImpulse(b2Body& body, float impulse) {
    if (!isFinite(impulse)) return false;
    body.ApplyAngularImpulse(clampAbs(impulse, maxForce), true);
    return true;
}

// The trailing underscore in maxForce_ keeps the namespace limit maxForce visible for the clamp
// below.
b2MouseJoint* createTargetJoint(b2World& world, b2Body& ground, b2Body& body, Vec2 anchorWorld,
                                float maxForce_, float frequency, float dampingRatio) {
    if (world.IsLocked() || !inRange(anchorWorld) || !isFinite(maxForce_) || !isFinite(frequency) ||
        !isFinite(dampingRatio)) {
        return nullptr;
    }
    b2MouseJointDef def;
    def.bodyA = &ground;
    def.bodyB = &body;
    // The joint takes this first target as the grabbed point on body, so the spring starts at
    // rest; setTarget then moves only the world end.
    def.target = toB2(anchorWorld);
    def.collideConnected = true;  // the anchor is the static body of loose colliders: keep touching them
    def.maxForce = std::clamp(maxForce_, 0.0f, maxForce);
    // Stiffness depends on the mass, so the body needs its mass first. With a static ground and a
    // 2 kg body, 5 Hz and ratio 0.7 give a stiffness of about 1974 and a damping of about 88.
    b2LinearStiffness(def.stiffness, def.damping, std::clamp(frequency, 0.0f, 1.0e4f),
                      std::clamp(dampingRatio, 0.0f, 1.0e4f), def.bodyA, def.bodyB);
    if (!isFinite(def.stiffness) || !isFinite(def.damping)) return nullptr;
    return static_cast<b2MouseJoint*>(world.CreateJoint(&def));
}

// Destroying either of its bodies already destroys the joint, so a pointer kept past that must not
// come here.
bool destroyJoint(b2World& world, b2Joint* joint) {
    if (!joint || world.IsLocked()) return false;
    world.DestroyJoint(joint);
    return true;
}

bool setTarget(b2MouseJoint& joint, Vec2 target) {
    if (!inRange(target)) return false;
    joint.SetTarget(toB2(target));
    return true;
}

bool setSpring(b2MouseJoint& joint, float frequency, float dampingRatio, float maxForce_) {
    if (!isFinite(frequency) || !isFinite(dampingRatio) || !isFinite(maxForce_)) return false;
    float stiffness = 0.0f;
    float damping = 0.0f;
    // Reads the masses as they are now, so call setSpring again after the body's mass changes. The
    // joint is touched only once both results prove finite.
    b2LinearStiffness(stiffness, damping, std::clamp(frequency, 0.0f, 1.0e4f),
                      std::clamp(dampingRatio, 0.0f, 1.0e4f), joint.GetBodyA(), joint.GetBodyB());
    if (!isFinite(stiffness) || !isFinite(damping)) return false;
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
    joint.SetMaxForce(std::clamp(maxForce_, 0.0f, maxForce));
    return true;
}

bool setGravity(b2World& world, Vec2 gravity) {
    if (!isFinite(gravity)) return false;
    world.SetGravity(toB2(clampLength(gravity, 1.0e6f)));
    return true;
}

bool step(b2World& world, float seconds, int velocityIterations, int positionIterations) {
    // Zero and negative times are refused, and so is more than one second: a caller with a longer
    // time has to split it.
    if (world.IsLocked() || !isFinite(seconds) || seconds <= 0.0f || seconds > 1.0f) return false;
    world.Step(seconds, std::clamp(velocityIterations, 1, 100), std::clamp(positionIterations, 1, 100));
    return true;
}

bool rayCast(const b2World& world, b2RayCastCallback& callback, Vec2 from, Vec2 to) {
    if (!inRange(from) || !inRange(to)) return false;
    const b2Vec2 r = toB2(to) - toB2(from);
    // Also catches distinct points so close that their squared distance rounds to zero. Returning
    // true means the ray was cast, not that it hit something.
    if (!(r.LengthSquared() > 0.0f)) return false;
    world.RayCast(&callback, toB2(from), toB2(to));
    return true;
}

// Box2D tests its enlarged bounding boxes here, so the callback can receive fixtures that do not
// touch the box and needs an exact test if that matters.
bool queryBox(const b2World& world, b2QueryCallback& callback, Vec2 lower, Vec2 upper) {
    if (!inRange(lower) || !inRange(upper) || lower.x > upper.x || lower.y > upper.y) return false;
    b2AABB box;
    box.lowerBound = toB2(lower);
    box.upperBound = toB2(upper);
    world.QueryAABB(&callback, box);
    return true;
}

}  // namespace pawline::box2d
