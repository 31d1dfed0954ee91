#pragma once

namespace pawline {

class Content;
class World;

/// Adds the Input system to the world (frame step 2), the Screen service when there is none, registers the
/// Camera component, and wires tap detection to the physics point query.
void installInput(World& world, Content& content);

}  // namespace pawline
