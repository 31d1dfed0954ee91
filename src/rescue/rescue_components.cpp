#include "rescue/rescue_components.h"

#include "platform/content/component_registry.h"
#include "platform/content/state_dump.h"
#include "platform/core/game_object.h"
#include "rescue/game_controller.h"
#include "rescue/hand_script.h"
#include "rescue/ui_manager.h"

namespace pawline {

void registerRescueComponents(ComponentRegistry& registry) {
    registry.add<GameController>();
    registry.add<HandScript>();
    registry.add<UIManager>();
    StateDump::addStatic("UIManager.sceneIndex", [] { return nlohmann::json(UIManager::sceneIndex); });
    StateDump::addStatic("UIManager.gameEnded", [] { return nlohmann::json(UIManager::gameEnded); });
    StateDump::addStatic("HandScript.Hand", [] {
        GameObject* hand = HandScript::Hand.get();
        return hand ? nlohmann::json(hand->path()) : nlohmann::json(nullptr);
    });
}

}  // namespace pawline
