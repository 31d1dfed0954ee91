/*
 * Runs a Rigidbody2D through fixed physics steps and compares the result with hand-computed
 * motion, reading it back through the component, the object's position and rotation or, once, the
 * Box2D body itself. Each test builds its own objects with the shared fixture's helpers, changes
 * settings, then advances time with steps(). One step is 1/50 s, so 50 steps are a second and the
 * expected values are written in terms of it. Gravity or drag is switched off where it would blur
 * the one effect being measured.
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "physics_test_support.h"

namespace pawline::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FreeFallFollowsTheAnalyticCurveWithinBox2dsIntegrationError) {
    GameObject& ball = object("Ball", {0, 100});
    auto& rb = body(ball);
    circle(ball, 0.25f);
    const int n = 100;  // two seconds
    steps(n);
    const float t = n * step;
    const float analytic = 100.0f - 0.5f * 9.81f * t * t;
    // Box2D integrates velocity first (symplectic Euler): it runs ahead of the curve by g dt t / 2.
    const float integrationError = 0.5f * 9.81f * step * t;
    // With t = 2 the curve gives 100 - 19.62 = 80.38 and the integration error is 0.1962, so the
    // ball should be at about 80.184. The check after this one bounds the distance from the true
    // curve by that same error.
    EXPECT_NEAR(ball.position().y, analytic - integrationError, 1e-3f);
    EXPECT_NEAR(ball.position().y, analytic, integrationError * 1.01f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * t, 1e-3f);
    EXPECT_FLOAT_EQ(ball.position().x, 0.0f);
}

TEST_F(BodyTest, BodyComesToRestOnTheGroundAndSleeps) {
    ground(0.0f);
    GameObject& crate = object("Crate", {0.3f, 2.0f});
    auto& rb = body(crate);
    box(crate, {1.0f, 1.0f});
    // Three seconds cover the fall from 2.0 to 0.5 and also the half second of stillness Box2D
    // wants before it lets a body sleep.
    steps(150);
    EXPECT_NEAR(crate.position().y, 0.5f, 2.0f * b2_polygonRadius);  // Box2D keeps polygons a skin apart
    EXPECT_NEAR(crate.rotation(), 0.0f, 1e-3f);
    EXPECT_LT(rb.velocity().length(), 1e-3f);
    EXPECT_TRUE(rb.isSleeping());
    rb.addForceImpulse({0, 5});
    EXPECT_FALSE(rb.isSleeping());
    // The impulse must wake the body without waiting for a step. A 1 kg crate then leaves at 5
    // m/s, loses about 0.2 to gravity and rises about 0.096 in this step, which clears the 0.55
    // below.
    steps(1);
    EXPECT_GT(crate.position().y, 0.55f);
}

TEST_F(BodyTest, MassCentreAndInertiaStayConsistent) {
    GameObject& o = object("Plank", {0, 0});
    auto& rb = body(o);
    rb.setGravityScale(0.0f);
    // Any drag would shrink the angular velocity between the two steps at the end, which must read
    // the same.
    rb.setAngularDrag(0.0f);
    box(o, {2.0f, 1.0f});  // density 1: 2 kg of shape, inertia (4 + 1) / 12 per kg
    rb.setUseAutoMass(true);
    EXPECT_FLOAT_EQ(rb.mass(), 2.0f);
    EXPECT_NEAR(rb.inertia(), 2.0f * 5.0f / 12.0f, 1e-5f);
    o.getComponent<Collider>()->setDensity(3.0f);
    EXPECT_FLOAT_EQ(rb.mass(), 6.0f);
    o.getComponent<Collider>()->setDensity(1.0f);
    rb.setUseAutoMass(false);
    EXPECT_FLOAT_EQ(rb.mass(), 2.0f);  // switching off keeps what was computed

    // From here the mass is set by hand while the shape stays the same, so inertia has to scale
    // with it: 4 * 5 / 12 = 1.667.
    rb.setMass(4.0f);
    EXPECT_NEAR(rb.inertia(), 4.0f * 5.0f / 12.0f, 1e-5f);  // inertia follows the mass
    rb.setCenterOfMass({0.5f, 0.0f});
    EXPECT_EQ(rb.centerOfMass(), (Vec2{0.5f, 0.0f}));
    const float aboutCentre =
        4.0f * 5.0f / 12.0f + 4.0f * 0.25f;  // the same shapes turning about the new centre
    // Parallel axis rule: moving the centre by 0.5 adds mass * 0.5² = 1.0, so 1.667 becomes 2.667.
    EXPECT_NEAR(rb.inertia(), aboutCentre, 1e-5f);
    steps(1);
    // The component's own getters could agree with each other and still differ from the
    // simulation, so the Box2D body is looked up too. Its user data holds the address of its
    // Rigidbody2D, which is what the search matches.
    b2Body* b = nullptr;
    for (b2Body* x = physics->box2dWorld().GetBodyList(); x; x = x->GetNext()) {
        if (x->GetUserData().pointer == reinterpret_cast<uintptr_t>(&rb)) b = x;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetMass(), 4.0f);
    EXPECT_NEAR(b->GetLocalCenter().x, 0.5f, 1e-6f);

    // A torque for one step turns it by torque * dt / inertia.
    rb.addTorque(10.0f);
    steps(1);
    // 10 * 0.02 / 2.667 = 0.075 rad/s.
    EXPECT_NEAR(rb.angularVelocity(), 10.0f * step / aboutCentre, 1e-4f);
    steps(1);
    EXPECT_NEAR(rb.angularVelocity(), 10.0f * step / aboutCentre, 1e-4f);  // no longer pushed
    rb.resetCenterOfMass();
    EXPECT_EQ(rb.centerOfMass(), (Vec2{0.0f, 0.0f}));
}

TEST_F(BodyTest, MassSetWhileKinematicIsTheMassWhenDynamic) {
    GameObject& o = object("Drawing0", {0, 0});
    auto& rb = body(o, BodyType::kinematicBody);
    box(o, {1.0f, 0.2f});
    rb.setMass(rb.mass() + 10.0f);
    rb.setMass(rb.mass() * 2.0f);
    EXPECT_FLOAT_EQ(rb.mass(), 22.0f);
    steps(5);
    EXPECT_FLOAT_EQ(o.position().y, 0.0f);  // kinematic: gravity does nothing
    rb.setBodyType(BodyType::dynamicBody);
    // An impulse of 22 on 22 kg gives exactly 1 m/s; a mass lost in the change of type would show
    // up here as another speed.
    rb.addForceImpulse({22.0f, 0.0f});
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, ForcesLastOneStepImpulsesActAtOnce) {
    GameObject& o = object("Bee", {0, 0});
    auto& rb = body(o);
    rb.setGravityScale(0.0f);
    circle(o, 0.5f);
    rb.setMass(2.0f);
    rb.addForce({10.0f, 0.0f});
    steps(1);
    // 10 / 2 * 0.02 = 0.1 m/s. The same value after a second step proves that the force was
    // cleared and not applied again.
    EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * step, 1e-6f);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * step, 1e-6f);
    rb.addForceImpulse({0.0f, 4.0f});
    // Read before any step: the impulse changes the velocity at once, by 4 / 2 = 2.
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-6f);
    rb.addForceAtPosition({0.0f, 1.0f}, o.position().xy() + Vec2{1.0f, 0.0f});
    steps(1);
    EXPECT_GT(rb.angularVelocity(), 0.0f);  // pushed up on its right side: turns counter-clockwise
}

TEST_F(BodyTest, WheelSlowsByItsAngularDrag) {
    GameObject& wheel = object("SpinWheel", {0, 0});
    auto& rb = body(wheel);
    rb.setGravityScale(0.0f);
    circle(wheel, 2.0f);
    rb.setAngularDrag(0.8f);
    rb.setAngularVelocityDegrees(720.0f);
    EXPECT_NEAR(rb.angularVelocity(), 4.0f * pi, 1e-4f);
    steps(50);
    // Box2D damps by dividing the velocity by 1 + dt * drag in each step. Here that is 1.016 fifty
    // times over, which leaves about 45% of 720, or 326 degrees per second.
    const float expected = 720.0f * std::pow(1.0f / (1.0f + step * 0.8f), 50.0f);
    EXPECT_NEAR(rb.angularVelocityDegrees(), expected, 0.01f * expected);
    EXPECT_NEAR(wheel.position().x, 0.0f, 1e-6f);
}

TEST_F(BodyTest, DragAndGravityScale) {
    GameObject& a = object("Floating", {0, 0});
    auto& floating = body(a);
    floating.setGravityScale(0.0f);
    circle(a, 0.2f);
    GameObject& b = object("Rising", {5, 0});
    auto& rising = body(b);
    rising.setGravityScale(-0.1f);
    circle(b, 0.2f);
    GameObject& c = object("Sliding", {10, 0});
    auto& sliding = body(c);
    sliding.setGravityScale(0.0f);
    sliding.setLinearDrag(1.0f);
    sliding.setVelocity({4.0f, 0.0f});
    circle(c, 0.2f);
    steps(50);
    EXPECT_FLOAT_EQ(a.position().y, 0.0f);
    // Gravity scaled by -0.1 lifts at 0.981 m/s², so one second raises the ball by about 0.5.
    EXPECT_GT(b.position().y, 0.4f);
    // Damping by 1.02 per step leaves about 1.49 of the initial 4 m/s.
    EXPECT_NEAR(sliding.velocity().x, 4.0f * std::pow(1.0f / (1.0f + step), 50.0f), 1e-3f);
}

TEST_F(BodyTest, KinematicBodiesMoveByTheirVelocityAndPushDynamicOnes) {
    GameObject& pusher = object("Pusher", {0, 0});
    auto& rb = body(pusher, BodyType::kinematicBody);
    box(pusher, {1.0f, 1.0f});
    GameObject& crate = object("Crate", {1.5f, 0});
    auto& crateBody = body(crate);
    crateBody.setGravityScale(0.0f);
    box(crate, {1.0f, 1.0f});
    rb.setVelocity({2.0f, 0.0f});
    steps(50);
    EXPECT_NEAR(pusher.position().x, 2.0f, 1e-4f);
    // After one second the pusher's right face is at 2.5, so a crate of half width 0.5 cannot be
    // much short of 3.0. The margin allows for the small overlap Box2D tolerates.
    EXPECT_GT(crate.position().x, 2.9f);  // pushed ahead
    rb.setBodyType(BodyType::dynamicBody);
    rb.setBodyType(BodyType::kinematicBody);
    EXPECT_EQ(rb.velocity(), (Vec2{0.0f, 0.0f}));  // made kinematic, it stops
}

TEST_F(BodyTest, FrozenRotationAndStaticBodies) {
    ground(0.0f);
    GameObject& o = object("Tilted", {0, 1.0f});
    o.setRotation(0.3f);
    auto& rb = body(o);
    rb.setFreezeRotation(true);
    box(o, {1.0f, 1.0f});
    // The torque would turn a free body; the angle must stay at exactly its starting value,
    // through the landing as well.
    rb.addTorque(100.0f);
    steps(20);
    EXPECT_FLOAT_EQ(o.rotation(), 0.3f);
    rb.setBodyType(BodyType::staticBody);
    const Vec3 at = o.position();
    // A static body must ignore a velocity given to it, so the position is compared exactly and
    // not within a tolerance.
    rb.setVelocity({5.0f, 0.0f});
    steps(10);
    EXPECT_EQ(o.position(), at);
}

TEST_F(BodyTest, BadNumbersAreRefusedNotPassedOn) {
    GameObject& o = object("Ball", {0, 0});
    auto& rb = body(o);
    circle(o, 0.5f);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Each call passes a value that is not finite. A single one reaching the solver would spread
    // into the position, so the setters have to drop them and keep the old values, such as the
    // mass of 1.
    rb.setVelocity({nan, 0});
    rb.setMass(nan);
    rb.setGravityScale(std::numeric_limits<float>::infinity());
    rb.addForce({nan, nan});
    rb.addTorque(nan);
    steps(1);
    EXPECT_TRUE(std::isfinite(o.position().y));
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
    // This bad number arrives through the object's position and not through a body setter, so it
    // is met when the transform is taken over for the step. The newest log entry must name the
    // component and the object.
    o.setPosition({nan, 0, 0});
    steps(1);
    EXPECT_TRUE(world.log().entries().size() >= 1u);
    EXPECT_NE(world.log().entries().back().message.find("Rigidbody2D on 'Ball'"), std::string::npos);
    // A good position afterwards has to bring the body back: one bad value must not disable it for
    // good.
    o.setPosition({1, 2, 0});
    steps(1);
    EXPECT_NEAR(o.position().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace pawline::test
