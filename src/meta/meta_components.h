#pragma once

namespace pawline {

class ComponentRegistry;
class UiActions;

/// Registers the component types of the menus, progress and audio, and their statics in the state dump.
void registerMetaComponents(ComponentRegistry& registry);
/// Registers the menu operations that scenes bind to buttons ("HomeManager.Play",
/// "LevelSelector.GoToLevel(3)", "PopUpManager.onMainButtonClicked(Rate)",
/// "HomeManager.OpenPanel(Canvas/SpinWheelSlot)").
void registerMetaActions(UiActions& actions);

}  // namespace pawline
