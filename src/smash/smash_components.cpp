#include "smash/smash_components.h"

#include "meta/menu_support.h"
#include "platform/content/component_registry.h"
#include "platform/ui/ui_actions.h"
#include "smash/level_item.h"
#include "smash/smash_level_selector.h"

namespace pawline {

void registerSmashComponents(ComponentRegistry& registry) {
    registry.add<LevelItem>();
    registry.add<SmashLevelSelector>();
}

void registerSmashActions(UiActions& actions) {
    actions.add<SmashLevelSelector>("SmashLevelSelector.NextPage",
                                    [](SmashLevelSelector& s, const std::string&) { s.NextPage(); });
    actions.add<SmashLevelSelector>("SmashLevelSelector.PreviousPage",
                                    [](SmashLevelSelector& s, const std::string&) { s.PreviousPage(); });
    actions.add<SmashLevelSelector>("SmashLevelSelector.GoToLevel",
                                    [](SmashLevelSelector& s, const std::string& arg) {
                                        if (auto index = actionInt(s, arg)) s.GoToLevel(*index);
                                    });
}

}  // namespace pawline
