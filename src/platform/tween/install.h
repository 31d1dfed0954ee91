#pragma once

namespace pawline {

class Content;
class World;

/// Adds the tween manager to the world. Tweens have no component types or assets of their own.
void installTween(World& world, Content& content);

}  // namespace pawline
