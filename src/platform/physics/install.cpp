/*
 * Makes the physics types known to the content system and gives the world its simulation. Besides
 * the component types it registers measures, which count a collider's shapes and points from its
 * data without building anything in Box2D, and the loader for physics materials.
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
    using Geometry = ComponentRegistry::Geometry;
    for (const char* oneShape : {"CircleCollider2D", "BoxCollider2D"})
        components.setMeasure(oneShape, [](const Component&) { return Geometry{1, 0}; });
    components.setMeasure("EdgeCollider2D", [](const Component& c) {
        const size_t points = static_cast<const EdgeCollider2D&>(c).points().size();
        // One edge joins each two neighbouring points, so 5 points give 4 shapes. The check keeps
        // 0 points from wrapping around to a huge unsigned count.
        return Geometry{points > 1 ? points - 1 : 0, points};
    });
    // A path of n points is cut into at most n - 2 convex pieces.
    components.setMeasure("PolygonCollider2D", [](const Component& c) {
        Geometry g;
        // Paths of 6, 4 and 2 points add up to 12 points and 4 + 2 + 0 = 6 shapes.
        for (auto& path : static_cast<const PolygonCollider2D&>(c).paths()) {
            g.points += path.size();
            g.shapes += path.size() > 2 ? path.size() - 2 : 0;
        }
        return g;
    });
    content.assets().addKind<PhysicsMaterial2D>("physics material",
                                                [&content](const std::string& path, std::string& error) {
                                                    return loadPhysicsMaterial(content, path, error);
                                                });
    // A second call repeats the registrations above but keeps the existing PhysicsWorld, with the
    // bodies and settings it holds.
    if (!world.system<PhysicsWorld>()) world.addSystem(std::make_unique<PhysicsWorld>(world));
}

}  // namespace pawline
