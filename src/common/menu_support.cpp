/*
 * Small helpers shared by menus for button feedback, leaving a scene and reading a button's
 * argument.
 */
#include "common/menu_support.h"

#include <charconv>

#include "common/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"

namespace pawline {

void playButtonSound() {
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->buttonAudio)
        audio->buttonAudio->play();
}

void lightHaptic() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->LightImpect();
}

// Tweens are ended before the load is requested, so none keeps running on the objects of the scene
// being left.
void killTweensAndLoad(World& world, const std::string& scene) {
    if (TweenManager* manager = tweens(world)) manager->killAll();
    world.loadScene(scene);
}

std::optional<int> actionInt(Component& component, const std::string& argument) {
    int value = 0;
    const char* end = argument.data() + argument.size();
    const auto [at, failed] = std::from_chars(argument.data(), end, value);
    // Parsing stops at the first character that does not fit, so "3x" yields 3 but leaves the end
    // unreached and is refused. Empty text and numbers too big for int set the error code.
    if (failed != std::errc() || at != end) {
        component.world().log().error("'" + component.gameObject().path() + "': " + component.typeName() +
                                      " needs a whole number, not '" + argument + "'");
        return std::nullopt;
    }
    return value;
}

}  // namespace pawline
