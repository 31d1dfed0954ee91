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

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::kinematicBody:
            return b2_kinematicBody;
        case BodyType::staticBody:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

float wrapAngle(float a) {
    a = std::remainder(a, 2.0f * pi);
    return a;
}

// Where a collider's local space lies in its body's space: the local transforms from the body's object
// down to the collider's object, after the body's own scale (the body's frame is its position and
// rotation only). Without a body, the collider's whole world placement. Built from local values only,
// so it stays exactly equal while nothing in between moves, and a moving body never rebuilds its shapes.
Affine2D placementInBody(const GameObject& object, const GameObject* bodyObject) {
    // Most colliders sit on their body's own object at the top of the scene: only its scale counts. Every
    // collider asks every step, so this case skips the matrix products.
    if (&object == bodyObject && !object.parent()) return Affine2D::scaling(object.localScale().xy());
    Affine2D m;
    for (const GameObject* o = &object; o && o != bodyObject; o = o->parent()) {
        m = Affine2D::trs(o->localPosition().xy(), o->localRotation(), o->localScale().xy()) * m;
    }
    if (bodyObject) m = Affine2D::scaling(bodyObject->lossyScale().xy()) * m;
    return m;
}

// A hash of a shape's geometry, to find fixtures a rebuilt collider can keep.
uint64_t shapeKey(const b2Shape& shape) {
    uint64_t h = static_cast<uint64_t>(shape.GetType()) * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001B3ull;
    };
    switch (shape.GetType()) {
        case b2Shape::e_polygon: {
            const auto& p = static_cast<const b2PolygonShape&>(shape);
            for (int32 i = 0; i < p.m_count; ++i) {
                mix(p.m_vertices[i].x);
                mix(p.m_vertices[i].y);
            }
            break;
        }
        case b2Shape::e_circle: {
            const auto& c = static_cast<const b2CircleShape&>(shape);
            mix(c.m_p.x);
            mix(c.m_p.y);
            mix(c.m_radius);
            break;
        }
        case b2Shape::e_edge: {
            const auto& e = static_cast<const b2EdgeShape&>(shape);
            mix(e.m_vertex1.x);
            mix(e.m_vertex1.y);
            mix(e.m_vertex2.x);
            mix(e.m_vertex2.y);
            break;
        }
        default:
            break;
    }
    return h;
}

bool sameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType()) return false;
    switch (a.GetType()) {
        case b2Shape::e_polygon: {
            const auto& p = static_cast<const b2PolygonShape&>(a);
            const auto& q = static_cast<const b2PolygonShape&>(b);
            if (p.m_count != q.m_count) return false;
            for (int32 i = 0; i < p.m_count; ++i) {
                if (!(p.m_vertices[i] == q.m_vertices[i])) return false;
            }
            return true;
        }
        case b2Shape::e_circle: {
            const auto& c = static_cast<const b2CircleShape&>(a);
            const auto& d = static_cast<const b2CircleShape&>(b);
            return c.m_p == d.m_p && c.m_radius == d.m_radius;
        }
        case b2Shape::e_edge: {
            const auto& e = static_cast<const b2EdgeShape&>(a);
            const auto& f = static_cast<const b2EdgeShape&>(b);
            return e.m_vertex1 == f.m_vertex1 && e.m_vertex2 == f.m_vertex2 && e.m_oneSided == f.m_oneSided;
        }
        default:
            return false;
    }
}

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

// ---- bringing Box2D up to date ----

void PhysicsWorld::flush() {
    flush(false);
}

void PhysicsWorld::flush(bool forStep) {
    if (box2d_->IsLocked()) return;
    for (Rigidbody2D* b : bodies_) syncBody(*b, forStep);
    for (Collider* c : colliders_) syncCollider(*c);
    for (Rigidbody2D* b : bodies_) {
        if (b->massDirty_ && b->body_) applyMass(*b);
        applyPending(*b);
    }
    for (TargetJoint2D* j : joints_) syncJoint(*j);
    if (refilterAll_) {
        refilterAll_ = false;
        for (Collider* c : colliders_) {
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
    }
}

void PhysicsWorld::syncBody(Rigidbody2D& body, bool forStep) {
    GameObject& object = body.gameObject();
    if (!body.body_) {
        createBody(body);
        return;
    }
    applySettings(body);
    const Rigidbody2D::Pose pose{object.position().xy(), object.rotation()};
    if (!(pose == body.syncedPose_)) {
        if (!box2d::inRange(pose.position) || !std::isfinite(pose.angle)) {
            if (!body.reportedBadPose_) {
                world_.log().error("Rigidbody2D on '" + object.path() +
                                   "': the object was moved to a position physics cannot use (not a finite "
                                   "number, or beyond ±100000 units); the body stays where it was");
                body.reportedBadPose_ = true;
            }
            return;
        }
        body.reportedBadPose_ = false;
        // A kinematic body is there to be moved by code or carried by its parent: it travels to its new
        // pose during the step with the velocity that takes it there, so that it pushes and carries what
        // it meets instead of jumping through it (a jump too long for one step stays a jump).
        if (body.settings_.type == BodyType::kinematicBody) {
            body.carry_.position += pose.position - body.syncedPose_.position;
            body.carry_.angle += wrapAngle(pose.angle - body.syncedPose_.angle);
            if (std::find(carried_.begin(), carried_.end(), &body) == carried_.end())
                carried_.push_back(&body);
            // Just before the step the body is placed once, where its carried move begins (each
            // placement moves it in Box2D's broad phase); a query before that sees it at its new pose.
            if (forStep) {
                body.placementPending_ = true;
                body.syncedPose_ = pose;
                return;
            }
        }
        body.placementPending_ = false;
        box2d::setTransform(*body.body_, pose.position, pose.angle);
        if (body.settings_.type == BodyType::dynamicBody) body.body_->SetAwake(true);
        body.syncedPose_ = pose;
    }
}

void PhysicsWorld::createBody(Rigidbody2D& body) {
    GameObject& object = body.gameObject();
    const Rigidbody2D::Settings& s = body.settings_;
    b2BodyDef def;
    def.type = toB2(s.type);
    def.position = box2d::toB2(object.position().xy());
    def.angle = object.rotation();
    def.linearVelocity = box2d::toB2(body.velocity_);
    def.angularVelocity = body.angularVelocity_;
    def.linearDamping = s.linearDrag;
    def.angularDamping = s.angularDrag;
    def.gravityScale = s.gravityScale;
    def.fixedRotation = s.freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.body_ = box2d::createBody(*box2d_, def);
    if (!body.body_) {
        if (!body.reportedBadPose_) {
            world_.log().error("Rigidbody2D on '" + object.path() +
                               "': no body could be made (its position, rotation or settings are not finite "
                               "numbers, or it lies beyond ±100000 units)");
            body.reportedBadPose_ = true;
        }
        return;
    }
    body.reportedBadPose_ = false;
    body.applied_ = s;
    body.syncedPose_ = {object.position().xy(), object.rotation()};
    body.carry_ = {};
    body.massDirty_ = true;
}

void PhysicsWorld::applySettings(Rigidbody2D& body) {
    Rigidbody2D::Settings& s = body.settings_;
    Rigidbody2D::Settings& a = body.applied_;
    // Asked for while Box2D steps (it cannot be, as no game code runs then, but never lose it): the
    // update before the next step applies it.
    if (s == a || box2d_->IsLocked()) return;
    b2Body& b = *body.body_;
    if (s.type != a.type && box2d::setType(b, toB2(s.type))) {
        // A body made kinematic stops where it is: it is being fixed to something (a lift, a wheel).
        if (s.type == BodyType::kinematicBody) {
            b.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            b.SetAngularVelocity(0.0f);
        }
        body.massDirty_ = true;
    }
    if (s.gravityScale != a.gravityScale) box2d::setGravityScale(b, s.gravityScale);
    if (s.linearDrag != a.linearDrag || s.angularDrag != a.angularDrag)
        box2d::setDamping(b, s.linearDrag, s.angularDrag);
    if (s.freezeRotation != a.freezeRotation) {
        box2d::setFixedRotation(b, s.freezeRotation);
        body.massDirty_ = true;
    }
    if (s.mass != a.mass || s.useAutoMass != a.useAutoMass || !(s.centerOfMass == a.centerOfMass) ||
        s.autoCenterOfMass != a.autoCenterOfMass) {
        body.massDirty_ = true;
    }
    a = s;
}

void PhysicsWorld::applyMass(Rigidbody2D& body) {
    if (box2d_->IsLocked()) return;
    // Mass, centre and inertia of the colliders' shapes, summed in double so that far-off shapes do not
    // lose their own inertia to rounding.
    double mass = 0.0, cx = 0.0, cy = 0.0, inertiaAtOrigin = 0.0;
    for (Collider* c : body.colliders_) {
        const float density = std::isfinite(c->density_) ? std::max(c->density_, 0.0f) : 0.0f;
        if (density <= 0.0f) continue;
        for (b2Fixture* f : c->fixtures_) {
            b2MassData md;
            f->GetShape()->ComputeMass(&md, density);
            mass += md.mass;
            cx += static_cast<double>(md.mass) * md.center.x;
            cy += static_cast<double>(md.mass) * md.center.y;
            inertiaAtOrigin += md.I;
        }
    }
    const Rigidbody2D::Settings& s = body.settings_;
    Rigidbody2D::MassModel model;
    Vec2 shapeCenter;
    double shapeInertia = 0.0;  // about shapeCenter
    if (mass > 0.0) {
        shapeCenter = {static_cast<float>(cx / mass), static_cast<float>(cy / mass)};
        shapeInertia =
            std::max(inertiaAtOrigin - mass * ((cx / mass) * (cx / mass) + (cy / mass) * (cy / mass)), 0.0);
    }
    // Without area the body still needs a mass; Box2D's choice is 1 kg.
    const float wanted = s.useAutoMass ? (mass > 0.0 ? static_cast<float>(mass) : 1.0f) : s.mass;
    model.mass = std::isfinite(wanted) ? std::clamp(wanted, box2d::minMass, box2d::maxMass) : 1.0f;
    model.center = s.autoCenterOfMass ? shapeCenter : s.centerOfMass;
    if (!box2d::inRange(model.center)) model.center = shapeCenter;
    const Vec2 shift = model.center - shapeCenter;
    if (mass > 0.0) {
        model.inertia =
            static_cast<float>(shapeInertia * (model.mass / mass) + model.mass * shift.lengthSquared());
    } else {
        model.inertia = 0.125f * model.mass;  // a disc half a metre across, so torque still turns it
    }
    body.massModel_ = model;
    body.massDirty_ = false;
    if (body.settings_.type != BodyType::dynamicBody) return;
    if (auto data = box2d::massData(model.mass, model.center, model.inertia))
        box2d::setMassData(*body.body_, *data);
}

void PhysicsWorld::applyPending(Rigidbody2D& body) {
    if (!body.body_) return;
    b2Body& b = *body.body_;
    if (!(body.pendingForce_ == Vec2{}))
        box2d::applyForce(b, body.pendingForce_, box2d::fromB2(b.GetWorldCenter()));
    if (body.pendingTorque_ != 0.0f) box2d::applyTorque(b, body.pendingTorque_);
    if (!(body.pendingImpulse_ == Vec2{})) {
        box2d::applyLinearImpulse(b, body.pendingImpulse_, box2d::fromB2(b.GetWorldCenter()));
    }
    if (body.pendingAngularImpulse_ != 0.0f) box2d::applyAngularImpulse(b, body.pendingAngularImpulse_);
    body.pendingForce_ = {};
    body.pendingTorque_ = 0.0f;
    body.pendingImpulse_ = {};
    body.pendingAngularImpulse_ = 0.0f;
}

void PhysicsWorld::syncCollider(Collider& c) {
    GameObject& object = c.gameObject();
    // A body on the collider's own object stays its nearest body for as long as it exists; only other
    // colliders need the walk up the hierarchy.
    Rigidbody2D* owner = c.owner_ && &c.owner_->gameObject() == &object && !c.owner_->destroyed()
                             ? c.owner_
                             : c.attachedRigidbody();
    b2Body* target = ground_;
    if (owner) {
        // A body that is switched off takes its colliders out of the simulation with it.
        target = owner->isActiveAndEnabled() && owner->physics_ == this ? owner->body_ : nullptr;
    }
    if (!target || object.destroyed()) {
        detach(c);
        return;
    }
    const Affine2D placement = placementInBody(object, owner ? &owner->gameObject() : nullptr);
    if (target != c.fixtureBody_ || !(placement == c.builtPlacement_) || c.shapeVersion_ != c.builtVersion_ ||
        c.isTrigger_ != c.builtTrigger_) {
        // A trigger that turns solid (or back) begins new contacts: the old pairs are over.
        const bool triggerChanged = c.isTrigger_ != c.builtTrigger_ && c.fixtureBody_;
        const bool sameBody =
            c.fixtureBody_ && target == c.fixtureBody_ && owner == c.owner_ && !triggerChanged;
        ColliderShapes shapes;
        c.buildShapes(placement, shapes);
        std::string problems;
        for (const std::string& p : shapes.problems) problems += (problems.empty() ? "" : "; ") + p;
        report(c, c.lastProblem_, problems);
        std::vector<b2Fixture*> old;
        if (sameBody) {
            old.swap(c.fixtures_);
        } else {
            detach(c);
            if (triggerChanged) recorder_->forget(c);
        }
        // Fixtures whose shape did not change stay: a stroke that grows by a point keeps most of its
        // pieces, which saves Box2D work and lets their contacts carry on undisturbed.
        std::unordered_multimap<uint64_t, size_t> unchanged;
        for (size_t i = 0; i < old.size(); ++i) unchanged.emplace(shapeKey(*old[i]->GetShape()), i);
        const float friction = c.friction(), bounciness = c.bounciness();
        const auto user = reinterpret_cast<uintptr_t>(&c);
        auto place = [&](const b2Shape& shape) {
            auto [from, to] = unchanged.equal_range(shapeKey(shape));
            for (auto it = from; it != to; ++it) {
                if (old[it->second] && sameShape(*old[it->second]->GetShape(), shape)) {
                    c.fixtures_.push_back(old[it->second]);
                    old[it->second] = nullptr;
                    return;
                }
            }
            if (b2Fixture* f =
                    box2d::createFixture(*target, shape, friction, bounciness, c.isTrigger_, user)) {
                c.fixtures_.push_back(f);
            }
        };
        c.fixtures_.reserve(shapes.size());
        for (const auto& shape : shapes.polygons) place(shape);
        for (const auto& shape : shapes.circles) place(shape);
        for (const auto& shape : shapes.edges) place(shape);
        for (b2Fixture* f : old) {
            if (f) box2d::destroyFixture(*target, f);
        }
        if (sameBody && (c.material_.get() != c.builtMaterial_ ||
                         (c.material_ && c.material_->version() != c.builtMaterialVersion_))) {
            updateMaterial(c);
        }
        c.fixtureBody_ = target;
        c.owner_ = owner;
        if (owner) {
            if (!sameBody) owner->colliders_.push_back(&c);
            owner->massDirty_ = true;
        }
        c.builtPlacement_ = placement;
        c.builtVersion_ = c.shapeVersion_;
        c.builtTrigger_ = c.isTrigger_;
        c.builtDensity_ = c.density_;
        c.builtLayer_ = object.layer();
        c.builtMaterial_ = c.material_.get();
        c.builtMaterialVersion_ = c.material_ ? c.material_->version() : 0;
        return;
    }
    if (c.density_ != c.builtDensity_) {
        c.builtDensity_ = c.density_;
        if (owner) owner->massDirty_ = true;
    }
    if (c.material_.get() != c.builtMaterial_ ||
        (c.material_ && c.material_->version() != c.builtMaterialVersion_)) {
        updateMaterial(c);
    }
    if (object.layer() != c.builtLayer_) {
        c.builtLayer_ = object.layer();
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
}

void PhysicsWorld::detach(Collider& c) {
    if (c.fixtureBody_) {
        for (b2Fixture* f : c.fixtures_) box2d::destroyFixture(*c.fixtureBody_, f);
    }
    c.fixtures_.clear();
    c.fixtureBody_ = nullptr;
    c.builtTrigger_ = c.isTrigger_;
    if (c.owner_) {
        std::erase(c.owner_->colliders_, &c);
        c.owner_->massDirty_ = true;
        c.owner_ = nullptr;
    }
}

void PhysicsWorld::updateMaterial(Collider& c) {
    const float friction = c.friction(), bounciness = c.bounciness();
    for (b2Fixture* f : c.fixtures_) {
        box2d::setFriction(*f, friction);
        box2d::setRestitution(*f, bounciness);
    }
    // Contacts already touching mixed the old values; have them mix again.
    if (c.fixtureBody_) {
        for (b2ContactEdge* e = c.fixtureBody_->GetContactList(); e; e = e->next) {
            b2Contact* contact = e->contact;
            const auto mine = [&](b2Fixture* f) {
                return f->GetUserData().pointer == reinterpret_cast<uintptr_t>(&c);
            };
            if (mine(contact->GetFixtureA()) || mine(contact->GetFixtureB())) {
                contact->ResetFriction();
                contact->ResetRestitution();
            }
        }
    }
    c.builtMaterial_ = c.material_.get();
    c.builtMaterialVersion_ = c.material_ ? c.material_->version() : 0;
}

void PhysicsWorld::syncJoint(TargetJoint2D& j) {
    Rigidbody2D* rb = j.gameObject().getComponent<Rigidbody2D>();
    b2Body* body = rb && rb->physics_ == this && rb->isActiveAndEnabled() ? rb->body_ : nullptr;
    if (j.joint_ && j.jointBody_ != body) destroyJoint(j);
    if (!body) return;
    if (!j.joint_) {
        const Vec2 anchor = box2d::fromB2(body->GetWorldPoint(box2d::toB2(j.anchor_)));
        if (j.autoConfigureTarget_ && !j.targetSet_) j.target_ = anchor;
        j.joint_ = box2d::createTargetJoint(*box2d_, *ground_, *body, anchor, j.maxForce_, j.frequency_,
                                            j.dampingRatio_);
        if (!j.joint_) {
            report(j, j.lastProblem_,
                   "the joint could not be made (anchor, force or spring not finite numbers)");
            return;
        }
        report(j, j.lastProblem_, "");
        j.jointBody_ = body;
        j.appliedFrequency_ = j.frequency_;
        j.appliedDampingRatio_ = j.dampingRatio_;
        j.appliedMaxForce_ = j.maxForce_;
        j.appliedMass_ = body->GetMass();
        j.appliedTarget_ = anchor;
    }
    if (!(j.target_ == j.appliedTarget_)) {
        box2d::setTarget(*j.joint_, j.target_);
        j.appliedTarget_ = j.target_;
    }
    if (j.frequency_ != j.appliedFrequency_ || j.dampingRatio_ != j.appliedDampingRatio_ ||
        j.maxForce_ != j.appliedMaxForce_ || body->GetMass() != j.appliedMass_) {
        box2d::setSpring(*j.joint_, j.frequency_, j.dampingRatio_, j.maxForce_);
        j.appliedFrequency_ = j.frequency_;
        j.appliedDampingRatio_ = j.dampingRatio_;
        j.appliedMaxForce_ = j.maxForce_;
        j.appliedMass_ = body->GetMass();
    }
}

void PhysicsWorld::destroyJoint(TargetJoint2D& j) {
    if (j.joint_) box2d::destroyJoint(*box2d_, j.joint_);
    j.joint_ = nullptr;
    j.jointBody_ = nullptr;
}

void PhysicsWorld::report(Component& component, std::string& last, const std::string& problem) {
    if (problem == last) return;
    last = problem;
    if (problem.empty()) return;
    world_.log().error(std::string(component.typeName()) + " on '" + component.gameObject().path() +
                       "': " + problem);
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
            if (r.trigger) {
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

// ---- queries ----

bool PhysicsWorld::usable(const Collider& c, uint32_t mask) const {
    return (mask & layers::bit(c.gameObject().layer())) != 0 && (queriesHitTriggers_ || !c.isTrigger_) &&
           !c.gameObject().destroyed();
}

std::vector<Collider*> PhysicsWorld::overlapPointAll(Vec2 point, uint32_t mask) {
    flush();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(point)) found.push_back(reinterpret_cast<Collider*>(f->GetUserData().pointer));
            return true;
        }
    } query;
    query.point = box2d::toB2(point);
    const Vec2 margin{1e-4f, 1e-4f};
    box2d::queryBox(*box2d_, query, point - margin, point + margin);
    std::vector<Collider*> out;
    for (Collider* c : query.found) {
        if (usable(*c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->sequence_ < b->sequence_; });
    return out;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, uint32_t mask) {
    auto all = overlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    std::vector<RaycastHit> hits;
    if (!box2d::inRange(origin) || !box2d::isFinite(direction) || std::isnan(distance) || distance < 0.0f)
        return hits;
    const float length = direction.length();
    const Vec2 unit = length > 0.0f ? direction / length : Vec2{};
    // Colliders that contain the origin are hit at once, facing the ray.
    for (Collider* c : overlapPointAll(origin, mask)) {
        hits.push_back({c, c->owner_, origin, -unit, 0.0f, 0.0f});
    }
    const float reach = std::min(distance, 2.0f * box2d::maxCoordinate);
    Vec2 end = origin + unit * reach;
    end = {std::clamp(end.x, -box2d::maxCoordinate, box2d::maxCoordinate),
           std::clamp(end.y, -box2d::maxCoordinate, box2d::maxCoordinate)};
    const float span = (end - origin).length();
    struct Cast : b2RayCastCallback {
        std::vector<std::pair<b2Fixture*, b2RayCastOutput>> found;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& normal, float fraction) override {
            b2RayCastOutput o;
            o.normal = normal;
            o.fraction = fraction;
            found.emplace_back(f, o);
            return 1.0f;
        }
    } cast;
    if (unit.lengthSquared() > 0.0f && span > 0.0f) box2d::rayCast(*box2d_, cast, origin, end);
    const size_t inside = hits.size();
    for (auto& [f, o] : cast.found) {
        Collider* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (!usable(*c, mask)) continue;
        const float at = o.fraction * span;
        auto same =
            std::find_if(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; });
        if (same != hits.end()) {
            if (same - hits.begin() < static_cast<long>(inside) || same->distance <= at) continue;
            *same = {c, c->owner_, origin + unit * at, box2d::fromB2(o.normal), at, 0.0f};
            continue;
        }
        hits.push_back({c, c->owner_, origin + unit * at, box2d::fromB2(o.normal), at, 0.0f});
    }
    for (RaycastHit& h : hits)
        h.fraction = std::isinf(distance) || distance <= 0.0f ? 0.0f : h.distance / distance;
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance ||
               (a.distance == b.distance && a.collider->sequence_ < b.collider->sequence_);
    });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    auto hits = raycastAll(origin, direction, distance, mask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace pawline
