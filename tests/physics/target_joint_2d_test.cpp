#include "platform/physics/target_joint_2d.h"

#include "physics_test_support.h"

namespace pawline::test {
namespace {

using JointTest = PhysicsTest;

// The pointer object follows the finger through its target joint.
TEST_F(JointTest, PointerFollowsTheTargetAndStillCollides) {
    GameObject& pointer = object("MousePointer", {0, 0});
    body(pointer);
    circle(pointer, 0.1f);
    auto& joint = pointer.addComponent<TargetJoint2D>();
    joint.setFrequency(10.0f);
    joint.setDampingRatio(1.0f);
    joint.setMaxForce(1000.0f);
    steps(5);
    EXPECT_NEAR(pointer.position().y, 0.0f, 0.05f);  // the target starts where the body is: it hangs there
    joint.setTarget({3, 2});
    steps(50);
    EXPECT_NEAR(pointer.position().x, 3.0f, 0.05f);
    EXPECT_NEAR(pointer.position().y, 2.0f, 0.05f);
    // A wall between the pointer and its target stops it.
    GameObject& wall = object("Wall", {5, 2});
    box(wall, {0.2f, 4});
    joint.setTarget({7, 2});
    steps(60);
    EXPECT_LT(pointer.position().x, 5.0f);
}

TEST_F(JointTest, MaxForceLimitsThePull) {
    GameObject& heavy = object("Heavy", {0, 0});
    auto& rb = body(heavy);
    rb.setMass(100.0f);
    circle(heavy, 0.5f);
    auto& joint = heavy.addComponent<TargetJoint2D>();
    joint.setMaxForce(10.0f);  // far below its weight
    joint.setTarget({0, 0});
    steps(50);
    EXPECT_LT(heavy.position().y, -1.0f);
    joint.setMaxForce(1e5f);
    steps(100);
    EXPECT_NEAR(heavy.position().y, 0.0f, 0.1f);
}

TEST_F(JointTest, JointWithoutABodyWaitsForOne) {
    GameObject& o = object("Pointer", {0, 0});
    auto& joint = o.addComponent<TargetJoint2D>();
    joint.setTarget({1, 0});
    steps(3);  // no body yet: nothing to pull, nothing breaks
    body(o).setGravityScale(0.0f);
    circle(o, 0.1f);
    steps(60);
    EXPECT_NEAR(o.position().x, 1.0f, 0.05f);
    joint.setTarget({std::numeric_limits<float>::quiet_NaN(), 0});
    steps(2);
    EXPECT_TRUE(std::isfinite(o.position().x));
}

}  // namespace
}  // namespace pawline::test
