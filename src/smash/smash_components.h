#pragma once

namespace pawline {

class ComponentRegistry;

/// Registers Vidu Re Rivar's component types and its statics in the state dump.
void registerSmashComponents(ComponentRegistry& registry);

}  // namespace pawline
