/*
 * Registers what content needs to create physics components and load physics materials, then gives
 * the world its physics system.
 */
#include "platform/physics/install.h"

#include <memory>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/target_joint_2d.h"

namespace pawline {

void installPhysics(World& world, Content& content) {
    ComponentRegistry& components = content.components();
    components.add<Rigidbody2D>();
    components.add<CircleCollider2D>();
    components.add<BoxCollider2D>();
    components.add<EdgeCollider2D>();
    components.add<PolygonCollider2D>();
    components.add<TargetJoint2D>();
    // The loader holds content by reference, not as a copy, and reads the JSON through it whenever
    // it runs.
    content.assets().addKind<PhysicsMaterial2D>("physics material",
                                                [&content](const std::string& path, std::string& error) {
                                                    return loadPhysicsMaterial(content, path, error);
                                                });
    // The check covers only the system: a second call keeps the existing PhysicsWorld, with its
    // bodies and settings, but repeats the registrations above.
    if (!world.system<PhysicsWorld>()) world.addSystem(std::make_unique<PhysicsWorld>(world));
}

}  // namespace pawline
