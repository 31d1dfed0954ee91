#pragma once

namespace pawline {

class ComponentRegistry;

/// Registers the rescue game's component types and its statics in the state dump.
void registerRescueComponents(ComponentRegistry& registry);

}  // namespace pawline
