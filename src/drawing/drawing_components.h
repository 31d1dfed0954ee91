#pragma once

namespace pawline {

class ComponentRegistry;

/// Registers the drawing's component types and its statics in the state dump.
void registerDrawingComponents(ComponentRegistry& registry);

}  // namespace pawline
