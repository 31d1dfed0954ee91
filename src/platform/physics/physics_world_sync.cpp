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
#include "platform/physics/physics_world.h"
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

}  // namespace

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

}  // namespace pawline
