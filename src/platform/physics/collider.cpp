/*
 * Holds a collider's settings and ties its lifetime to the physics world. Enabling registers it
 * with PhysicsWorld, and disabling or destroying it takes it out again. Setters only store values,
 * and geometry changes also raise the shape version; fixtures are read here but not built.
 */
#include "platform/physics/collider.h"

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box2d_validation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace pawline {

// physics_ and fixtures_ keep their empty defaults, so destroying a copy cannot unregister the
// original.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      density_(other.density_),
      offset_(other.offset_),
      material_(other.material_),
      shapeVersion_(other.shapeVersion_) {}

Collider::~Collider() {
    if (physics_) physics_->remove(*this);
}

void Collider::fields(FieldVisitor& v) {
    const Vec2 before = offset_;
    v("isTrigger", isTrigger_);
    v("density", density_);
    v("offset", offset_);
    v("material", material_);
    // Of the four settings only the offset alters the geometry.
    if (!(offset_ == before)) shapeChanged();
    v.readOnly("kind", std::string(kind()));
    const Rigidbody2D* body = attachedRigidbody();
    v.readOnly("attachedBody", body ? body->gameObject().path() : std::string());
    v.readOnly("shapeCount", shapeCount());
}

void Collider::onEnable() {
    // Without a PhysicsWorld system the collider stays unregistered and physics_ is null.
    if (auto* physics = gameObject().world()->system<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
}

void Collider::setDensity(float density) {
    density_ = density;
}

void Collider::setOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    shapeChanged();
}

void Collider::setMaterial(std::shared_ptr<PhysicsMaterial2D> material, std::string path) {
    material_.asset = std::move(material);
    material_.path = std::move(path);
}

float Collider::friction() const {
    return material_ ? material_->friction() : PhysicsMaterial2D::defaultFriction;
}

float Collider::bounciness() const {
    return material_ ? material_->bounciness() : PhysicsMaterial2D::defaultBounciness;
}

Rigidbody2D* Collider::attachedRigidbody() const {
    // Searches the hierarchy on every call, so it can differ from owner_ until the physics world
    // catches up.
    return gameObject().getComponentInParent<Rigidbody2D>();
}

bool Collider::overlapPoint(Vec2 worldPoint) const {
    // Brings pending changes into the fixtures first; otherwise the test would use old shapes.
    if (physics_) physics_->flush();
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint(box2d::toB2(worldPoint))) return true;
    }
    return false;
}

}  // namespace pawline
