#pragma once

#include <optional>
#include <string>

namespace pawline {

class Component;
class World;

/// Starts the audio manager's button sound, when there is a manager.
void playButtonSound();
/// The audio manager's light vibration cue, when there is a manager.
void lightHaptic();

/// Ends every running tween without completing it, then loads the named scene at the next frame: how the
/// menus leave a scene.
void killTweensAndLoad(World& world, const std::string& scene);

/// The whole-number argument of an operation bound to a button ("GoToLevel(3)"). Nothing, with an error
/// line naming the object and the text, when it is not a whole number.
std::optional<int> actionInt(Component& component, const std::string& argument);

}  // namespace pawline
