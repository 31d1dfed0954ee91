#pragma once

#include <cstddef>

namespace pawline {

/// What one content file may ask of the game. Each is far above what a shipped scene or level uses (the
/// largest file is 180 KB and 18 lists deep; the home screen has the most objects, 515 with its templates'
/// copies, 10 deep; no scene or level makes more than 34 collider shapes or gives a collider more than 6
/// points), and low enough that a damaged or hostile file is refused with a message instead of exhausting
/// the stack, the memory or the physics.
namespace contentLimits {

/// Bytes in a scene, template, Tiled map or input script file.
constexpr size_t maxFileBytes = 16u << 20;
/// Lists and objects within each other in one JSON file.
constexpr int maxJsonDepth = 128;
/// Objects within each other (children, counting what templates bring).
constexpr int maxObjectDepth = 64;
/// Templates placed within templates.
constexpr int maxTemplateDepth = 32;
/// Objects one scene or template makes, counting every copy of the templates it places.
constexpr size_t maxObjects = 20000;
/// Points of one edge or polygon collider given in a file.
constexpr size_t maxColliderPoints = 500;
/// Box2D shapes the colliders of one scene or template may make: shapes lying on each other cost the
/// physics a pair each, and bodies piled on one spot a contact each (500 such boxes take the release
/// build 0.2 s a frame and 95 MB; 2,000 took 15 s a frame and 1.3 GB, 30,000 edges exhausted the memory).
constexpr size_t maxColliderShapes = 500;

}  // namespace contentLimits

}  // namespace pawline
