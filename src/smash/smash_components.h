#pragma once

namespace pawline {

class ComponentRegistry;
class UiActions;

/// Registers the component types of Vidu Re Rivar.
void registerSmashComponents(ComponentRegistry& registry);
/// Registers the operations of Vidu Re Rivar that scenes bind to buttons ("SmashLevelSelector.GoToLevel(3)").
void registerSmashActions(UiActions& actions);

}  // namespace pawline
