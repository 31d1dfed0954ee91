#include "rescue/rescue_components.h"

#include "platform/content/component_registry.h"
#include "platform/content/state_dump.h"
#include "platform/core/game_object.h"
#include "rescue/game_controller.h"
#include "rescue/hand_script.h"

namespace pawline {

void registerRescueComponents(ComponentRegistry& registry) {
    registry.add<GameController>();
    registry.add<HandScript>();
    StateDump::addStatic("HandScript.Hand", [] {
        GameObject* hand = HandScript::Hand.get();
        return hand ? nlohmann::json(hand->path()) : nlohmann::json(nullptr);
    });
}

}  // namespace pawline
