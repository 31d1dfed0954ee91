#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/affine_2d.h"
#include "platform/physics/physics_material_2d.h"

class b2Body;
class b2Fixture;

namespace pawline {

class PhysicsWorld;
class Rigidbody2D;
struct ColliderShapes;

/// The base of every 2D collider: trigger flag, density, offset and a shared physics material. A collider
/// belongs to the nearest Rigidbody2D at or above its object; without one it joins the world's single
/// static body. Changes (shape, trigger, material, layer, parenting, moving the object) reach Box2D before
/// the next step or query. Shapes Box2D would refuse are left out, never passed on.
class Collider : public Component {
public:
    Collider() = default;
    /// Copies the settings, not the Box2D fixtures.
    Collider(const Collider& other);
    ~Collider() override;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// "circle", "box", "edge" or "polygon", for the state dump.
    virtual const char* kind() const = 0;

    /// A trigger reports entries (onTriggerEnter) and does not push.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    /// Kilograms per square metre, for automatic mass and the centre of mass.
    float density() const { return density_; }
    void setDensity(float density);
    /// Shifts the shape in the object's own coordinates.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// The shared material; without one the defaults of PhysicsMaterial2D apply.
    const std::shared_ptr<PhysicsMaterial2D>& material() const { return material_.asset; }
    void setMaterial(std::shared_ptr<PhysicsMaterial2D> material, std::string path = {});
    float friction() const;
    float bounciness() const;

    /// The body this collider belongs to: the nearest Rigidbody2D at or above its object, or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    /// Whether the world point lies inside one of this collider's shapes as Box2D holds them.
    bool overlapPoint(Vec2 worldPoint) const;
    /// Box2D shapes made from this collider at the last update (0 for a shape Box2D could not take).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

protected:
    /// Marks the geometry as changed; Box2D gets the new shapes before the next step or query.
    void shapeChanged() { ++shapeVersion_; }
    uint64_t shapeVersion() const { return shapeVersion_; }
    /// Makes the collider's shapes in body coordinates; toBody maps the object's local space there.
    /// Problems with the data (a non-finite size, far points) go to out.problems.
    virtual void buildShapes(const Affine2D& toBody, ColliderShapes& out) = 0;

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    float density_ = 1.0f;
    Vec2 offset_;
    AssetRef<PhysicsMaterial2D> material_;
    uint64_t shapeVersion_ = 1;

    // Held by PhysicsWorld while the collider is in the simulation; never copied.
    PhysicsWorld* physics_ = nullptr;
    uint64_t sequence_ = 0;          ///< registration order, for stable query results
    Rigidbody2D* owner_ = nullptr;   ///< the body it is attached to (nullptr: the static body)
    b2Body* fixtureBody_ = nullptr;  ///< where its fixtures are
    std::vector<b2Fixture*> fixtures_;
    Affine2D builtPlacement_;
    uint64_t builtVersion_ = 0;
    bool builtTrigger_ = false;
    float builtDensity_ = 1.0f;
    int builtLayer_ = 0;
    const PhysicsMaterial2D* builtMaterial_ = nullptr;
    uint64_t builtMaterialVersion_ = 0;
    std::string lastProblem_;  ///< logged once, not every frame
};

}  // namespace pawline
