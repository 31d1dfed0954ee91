/*
 * Stores the settings of a spring towards a world point and registers with PhysicsWorld, which
 * holds the Box2D joint. Setters only change fields here; none of them touches joint_.
 */
#include "platform/physics/target_joint_2d.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace pawline {

// targetSet_ goes along with target_, so a target given explicitly still counts as given in the
// copy.
TargetJoint2D::TargetJoint2D(const TargetJoint2D& other)
    : ComponentOf<TargetJoint2D>(other),
      anchor_(other.anchor_),
      target_(other.target_),
      frequency_(other.frequency_),
      dampingRatio_(other.dampingRatio_),
      maxForce_(other.maxForce_),
      autoConfigureTarget_(other.autoConfigureTarget_),
      targetSet_(other.targetSet_) {}

TargetJoint2D::~TargetJoint2D() {
    if (physics_) physics_->remove(*this);
}

void TargetJoint2D::fields(FieldVisitor& v) {
    const Vec2 before = target_;
    v("anchor", anchor_);
    v("target", target_);
    v("frequency", frequency_);
    v("dampingRatio", dampingRatio_);
    v("maxForce", maxForce_);
    v("autoConfigureTarget", autoConfigureTarget_);
    // Only a changed value counts: a file that repeats the current target leaves targetSet_ as it
    // was, whereas setTarget() raises it regardless.
    if (!(target_ == before)) targetSet_ = true;
}

void TargetJoint2D::onEnable() {
    if (auto* physics = gameObject().world()->system<PhysicsWorld>()) physics->add(*this);
}

void TargetJoint2D::onDisable() {
    if (physics_) physics_->remove(*this);
}

void TargetJoint2D::setTarget(Vec2 world) {
    target_ = world;
    targetSet_ = true;
}

}  // namespace pawline
