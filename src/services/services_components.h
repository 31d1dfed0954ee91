#pragma once

namespace pawline {

class ComponentRegistry;

/// Registers the component types of the advertising, the main-thread job queue and the analytics.
void registerServicesComponents(ComponentRegistry& registry);

}  // namespace pawline
