/*
 * Runs the calls a control has bound in content, in list order, through the world's UiActions; a
 * call that fails is logged under the control's path and the later ones still run.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_actions.h"

namespace pawline {

void Selectable::runBoundCalls(World& world, GameObject& self, const std::vector<Ref<GameObject>>& targets,
                               const std::vector<std::string>& calls, const std::string& fallbackArgument) {
    const UiActions& actions = uiActionsOf(world);
    for (size_t i = 0; i < calls.size(); ++i) {
        // Only a targets list shorter than the calls falls back to the own object: with three
        // calls and one target, the second and third run on self.
        GameObject* target = i < targets.size() ? targets[i].get() : &self;
        if (!target) continue;  // its target was destroyed
        std::string error;
        if (!actions.run(world, *target, calls[i], fallbackArgument, error)) {
            world.log().error("'" + self.path() + "': " + error);
        }
    }
}

}  // namespace pawline
