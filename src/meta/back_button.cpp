/*
 * Turns the Escape key into a step back chosen by scene name, through one object that outlives
 * scene loads; scenes not named in Back() ignore the key.
 */
#include "meta/back_button.h"

#include "common/menu_support.h"
#include "meta/home_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "rescue/ui_manager.h"

namespace pawline {

void BackButton::awake() {
    // The search also finds this component, so a count above one means another copy exists and
    // this one gives way.
    if (world().findObjectsOfType<BackButton>().size() > 1) {
        world().destroy(gameObject());
        return;
    }
    world().dontDestroyOnLoad(gameObject());
}

void BackButton::update() {
    const Input* input = inputOf(world());
    if (input && input->getKeyDown("Escape")) Back();
}

void BackButton::Back() {
    const std::string& scene = world().sceneName();
    if (scene == "Home") {
        if (auto* home = world().findObjectOfType<HomeManager>()) home->Back();
    } else if (scene == "Level" || scene == "ViduReRivar") {
        UIManager::sceneIndex = 0;
        killTweensAndLoad(world(), "Loading");
    }
}

}  // namespace pawline
