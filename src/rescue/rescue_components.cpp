/*
 * Hands the registry the component types that a rescue scene is built from and publishes three
 * static values to the state dump. The dump entries are lambdas, so each one reads its static when
 * it is called, not at registration.
 */
#include "rescue/rescue_components.h"

#include "drawing/hand_script.h"
#include "platform/content/component_registry.h"
#include "platform/content/state_dump.h"
#include "platform/core/game_object.h"
#include "rescue/bee_cellular.h"
#include "rescue/bee_controller.h"
#include "rescue/dog_controller.h"
#include "rescue/game_controller.h"
#include "rescue/level.h"
#include "rescue/level_problem_card.h"
#include "rescue/path_mover.h"
#include "rescue/ui_manager.h"
#include "rescue/water_current.h"

namespace pawline {

void registerRescueComponents(ComponentRegistry& registry) {
    registry.add<GameController>();
    registry.add<Level>();
    registry.add<UIManager>();
    registry.add<BeeCellular>();
    registry.add<BeeController>();
    registry.add<DogController>();
    registry.add<DogParrent>();
    registry.add<Glass>();
    registry.add<Spider>();
    registry.add<WaterCurrent>();
    registry.add<HandScript>();
    registry.add<AssistanceHand>();
    registry.add<HandPath>();
    registry.add<LevelProblemCard>();
    registry.add<PathMover>();
    // Both branches build a json value so that the conditional has a single type. When the Hand
    // reference is empty the entry is null instead of an object path.
    StateDump::addStatic("HandScript.Hand", [] {
        GameObject* hand = HandScript::Hand.get();
        return hand ? nlohmann::json(hand->path()) : nlohmann::json(nullptr);
    });
    StateDump::addStatic("UIManager.sceneIndex", [] { return nlohmann::json(UIManager::sceneIndex); });
    StateDump::addStatic("UIManager.gameEnded", [] { return nlohmann::json(UIManager::gameEnded); });
}

}  // namespace pawline
