#pragma once

namespace pawline {

class ComponentRegistry;

/// Registers the component types of the menus, progress and audio.
void registerMetaComponents(ComponentRegistry& registry);

}  // namespace pawline
