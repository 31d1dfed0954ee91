#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/contact_recorder.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/target_joint_2d.h"

namespace pawline {

namespace {

int depthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

void deliverTo(GameObject* object, const std::function<void(Component&)>& call,
               std::vector<Component*>& scratch) {
    if (!object || object->destroyed() || !object->activeInHierarchy()) return;
    // A report may add or remove components: walk the ones there now. Plain pointers are safe for that:
    // components are only freed at the end of the frame.
    scratch.clear();
    for (const auto& c : object->components()) scratch.push_back(c.get());
    for (Component* c : scratch) {
        if (!c->isActiveAndEnabled() || !object->activeInHierarchy()) continue;
        call(*c);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    collisionMasks_.fill(layers::all);
    createBox2dWorld();
}

void PhysicsWorld::createBox2dWorld() {
    const b2Vec2 gravity = box2d_ ? box2d_->GetGravity() : b2Vec2(0.0f, -9.81f);
    recorder_.reset();
    box2d_ = std::make_unique<b2World>(gravity);
    recorder_ = std::make_unique<ContactRecorder>(collisionMasks_, *box2d_);
    box2d_->SetContactFilter(recorder_.get());
    box2d_->SetContactListener(recorder_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = box2d::createBody(*box2d_, def);
    nextSequence_ = 1;
}

void PhysicsWorld::sceneUnloaded(World&) {
    // Box2D's broad phase and contact lists keep the order of everything that was ever in them, and
    // that order decides which contact is solved first: a level would play out a little differently
    // after each level before it. When the scene change left no physics object behind, the next scene
    // gets a world of its own, so a level plays the same however it was reached.
    if (bodies_.empty() && colliders_.empty() && joints_.empty()) createBox2dWorld();
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the system (a world torn down in another order) must not call back.
    for (Rigidbody2D* b : bodies_) {
        b->physics_ = nullptr;
        b->body_ = nullptr;
        b->colliders_.clear();
    }
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->fixtures_.clear();
        c->fixtureBody_ = nullptr;
        c->owner_ = nullptr;
    }
    for (TargetJoint2D* j : joints_) {
        j->physics_ = nullptr;
        j->joint_ = nullptr;
    }
    box2d_->SetContactListener(nullptr);
    box2d_->SetContactFilter(nullptr);
}

// ---- settings ----

Vec2 PhysicsWorld::gravity() const {
    return box2d::fromB2(box2d_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!box2d::setGravity(*box2d_, gravity)) world_.log().error("Physics: gravity must be finite numbers");
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= layers::count || b < 0 || b >= layers::count) {
        world_.log().error("Physics: ignoreLayerCollision got layers " + std::to_string(a) + " and " +
                           std::to_string(b) + "; layers are 0 to 31");
        return;
    }
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        if (ignore) {
            collisionMasks_[static_cast<size_t>(x)] &= ~layers::bit(y);
        } else {
            collisionMasks_[static_cast<size_t>(x)] |= layers::bit(y);
        }
    }
    refilterAll_ = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= layers::count || b < 0 || b >= layers::count) return false;
    return (collisionMasks_[static_cast<size_t>(a)] & layers::bit(b)) == 0;
}

uint32_t PhysicsWorld::collisionMask(int layer) const {
    return layer >= 0 && layer < layers::count ? collisionMasks_[static_cast<size_t>(layer)] : 0u;
}

// ---- membership ----

void PhysicsWorld::add(Rigidbody2D& body) {
    if (body.physics_ == this) return;
    body.physics_ = this;
    bodies_.push_back(&body);
}

void PhysicsWorld::remove(Rigidbody2D& body) {
    if (body.physics_ != this) return;
    for (TargetJoint2D* j : joints_) {
        if (j->jointBody_ == body.body_) destroyJoint(*j);
    }
    // Its colliders join another body (or none) at the next update.
    const std::vector<Collider*> attached = body.colliders_;
    for (Collider* c : attached) detach(*c);
    if (body.body_) {
        body.readState();
        box2d::destroyBody(*box2d_, body.body_);
        body.body_ = nullptr;
    }
    std::erase(bodies_, &body);
    std::erase(carried_, &body);
    body.physics_ = nullptr;
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.physics_ == this) return;
    collider.physics_ = this;
    collider.sequence_ = nextSequence_++;
    collider.builtVersion_ = 0;
    colliders_.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.physics_ != this) return;
    detach(collider);
    recorder_->forget(collider);
    std::erase(colliders_, &collider);
    collider.physics_ = nullptr;
}

void PhysicsWorld::add(TargetJoint2D& joint) {
    if (joint.physics_ == this) return;
    joint.physics_ = this;
    joints_.push_back(&joint);
}

void PhysicsWorld::remove(TargetJoint2D& joint) {
    if (joint.physics_ != this) return;
    destroyJoint(joint);
    std::erase(joints_, &joint);
    joint.physics_ = nullptr;
}

// ---- the step ----

void PhysicsWorld::fixedStep(World&, float seconds) {
    flush(true);
    carryKinematicBodies(seconds);
    box2d::step(*box2d_, seconds, velocityIterations, positionIterations);
    writeBack();
    recorder_->finishStep();
    deliver(recorder_->takeReports());
}

void PhysicsWorld::carryKinematicBodies(float seconds) {
    // Over what time did a carried body make its move? A parent moved by physics moves once per step. A
    // parent moved by frame code (a tween) moves once per frame, and frames and steps do not line up: at
    // 60 frames a second a step sees one frame's move or two, so dividing by the step would make the
    // body jerk between two speeds. Divide by the frame time since the last step instead.
    const double now = world_.time().time;
    const float sinceLastStep = static_cast<float>(now - lastStepTime_);
    lastStepTime_ = now;
    for (Rigidbody2D* b : carried_) {
        Rigidbody2D::Pose& carry = b->carry_;
        // A parent that jumped (a teleport, a level reset) is followed by a jump, not by a rush across the
        // level: carrying applies to moves a body could make in one step.
        if (!b->body_ || b->settings_.type != BodyType::kinematicBody ||
            carry.position.length() > b2_maxTranslation || std::fabs(carry.angle) > b2_maxRotation) {
            carry = {};
            if (b->body_ && b->placementPending_)
                box2d::setTransform(*b->body_, b->syncedPose_.position, b->syncedPose_.angle);
            b->placementPending_ = false;
            continue;
        }
        bool movedByPhysics = false;
        for (const GameObject* o = b->gameObject().parent(); o && !movedByPhysics; o = o->parent()) {
            const auto* parentBody = o->getComponent<Rigidbody2D>();
            movedByPhysics = parentBody && parentBody->settings_.type == BodyType::dynamicBody;
        }
        const float over = movedByPhysics || sinceLastStep <= 0.0f ? seconds : sinceLastStep;
        b->carryVelocity_ = {carry.position / over, carry.angle / over};
        // Start the body that far behind its new pose, so that the step ends it exactly there: body and
        // transform agree after every step.
        b2Body& body = *b->body_;
        b->ownVelocity_ = {box2d::fromB2(body.GetLinearVelocity()), body.GetAngularVelocity()};
        b->placementPending_ = false;
        box2d::setTransform(body, b->syncedPose_.position - b->carryVelocity_.position * seconds,
                            b->syncedPose_.angle - b->carryVelocity_.angle * seconds);
        box2d::setLinearVelocity(body, box2d::fromB2(body.GetLinearVelocity()) + b->carryVelocity_.position);
        box2d::setAngularVelocity(body, body.GetAngularVelocity() + b->carryVelocity_.angle);
    }
}

void PhysicsWorld::writeBack() {
    // Children before parents: a child's new pose is taken relative to its parent's pose from before the
    // step, and the parent's own move then carries it along.
    writeOrder_.clear();
    bool nested = false;
    for (Rigidbody2D* b : bodies_) {
        if (b->body_ && b->settings_.type != BodyType::staticBody) {
            writeOrder_.push_back(b);
            nested = nested || b->gameObject().parent();
        }
    }
    if (nested) {
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](Rigidbody2D* a, Rigidbody2D* b) {
            return depthOf(a->gameObject()) > depthOf(b->gameObject());
        });
    }
    for (Rigidbody2D* b : writeOrder_) {
        b2Body& body = *b->body_;
        Rigidbody2D::Pose pose{box2d::fromB2(body.GetPosition()), body.GetAngle()};
        const bool carried = !(b->carry_ == Rigidbody2D::Pose{});
        if (b->settings_.type == BodyType::kinematicBody) {
            if (carried) {
                // The step brought it to its new pose; what is left is its own velocity, exactly as it was.
                box2d::setLinearVelocity(body, b->ownVelocity_.position);
                box2d::setAngularVelocity(body, b->ownVelocity_.angle);
                b->carry_ = {};
                b->carryVelocity_ = {};
            }
            if (body.GetLinearVelocity().LengthSquared() == 0.0f && body.GetAngularVelocity() == 0.0f)
                continue;
        } else if (!body.IsAwake()) {
            continue;
        }
        GameObject& object = b->gameObject();
        object.setPosition({pose.position.x, pose.position.y, object.position().z});
        object.setRotation(pose.angle);
        b->syncedPose_ = {object.position().xy(), object.rotation()};
    }
    carried_.clear();
}

void PhysicsWorld::deliver(const std::vector<ContactReport>& reports) {
    for (const ContactReport& r : reports) {
        for (int side = 0; side < 2; ++side) {
            GameObject* own = side == 0 ? r.objectA : r.objectB;
            GameObject* ownBody = side == 0 ? r.bodyObjectA : r.bodyObjectB;
            Collider* ownCollider = side == 0 ? r.colliderA : r.colliderB;
            Collider* otherCollider = side == 0 ? r.colliderB : r.colliderA;
            GameObject* otherObject = side == 0 ? (r.bodyObjectB ? r.bodyObjectB : r.objectB)
                                                : (r.bodyObjectA ? r.bodyObjectA : r.objectA);
            std::function<void(Component&)> call;
            if (r.ended) {
                Collision collision;
                collision.otherObject = otherObject;
                collision.otherCollider = otherCollider;
                collision.ownCollider = ownCollider;
                call = [collision](Component& c) { c.onCollisionExit(collision); };
            } else if (r.trigger) {
                call = [&](Component& c) { c.onTriggerEnter(*otherCollider); };
            } else {
                Collision collision;
                collision.otherObject = otherObject;
                collision.otherCollider = otherCollider;
                collision.ownCollider = ownCollider;
                collision.point = r.point;
                collision.normal = side == 0 ? r.normal : -r.normal;
                collision.relativeVelocity = side == 0 ? r.relativeVelocity : -r.relativeVelocity;
                call = [collision](Component& c) { c.onCollisionEnter(collision); };
            }
            deliverTo(own, call, receivers_);
            if (ownBody && ownBody != own) deliverTo(ownBody, call, receivers_);
        }
    }
}

}  // namespace pawline
