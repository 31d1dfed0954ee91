#pragma once

namespace pawline {

class Content;
class World;

/// Registers the physics component types (Rigidbody2D, CircleCollider2D, BoxCollider2D, EdgeCollider2D,
/// PolygonCollider2D, TargetJoint2D) and the asset kind "physics material" in content, and adds the
/// PhysicsWorld system to the world (once). content must outlive the world's use of its assets.
void installPhysics(World& world, Content& content);

}  // namespace pawline
