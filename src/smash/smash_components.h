#pragma once

namespace pawline {

class ComponentRegistry;
class UiActions;

/// Registers Vidu Re Rivar's component types and its statics in the state dump.
void registerSmashComponents(ComponentRegistry& registry);
/// Registers the operations of Vidu Re Rivar that scenes bind to buttons ("SmashLevelSelector.GoToLevel(3)").
void registerSmashActions(UiActions& actions);

}  // namespace pawline
