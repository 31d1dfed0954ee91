#pragma once

namespace pawline {

class Content;
class World;

/// Registers the UI components (RectTransform, Canvas, UIImage, UIText, Button, Toggle, UIParticleBurst,
/// EventSystem, TweenPlayer), adds the UiSystem (after the Input, so that it sees this frame's pointer) and,
/// when a Renderer is installed, its drawing pass. Install input and rendering first.
void installUi(World& world, Content& content);

}  // namespace pawline
