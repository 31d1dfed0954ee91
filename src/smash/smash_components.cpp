/*
 * Makes the smash components, two global values and the level selector's actions known to the
 * platform by name or type. Components and dump values go through one function and interface
 * actions through the other, and neither keeps any state of its own.
 */
#include "smash/smash_components.h"

#include "common/global_values.h"
#include "common/menu_support.h"
#include "platform/content/component_registry.h"
#include "platform/content/state_dump.h"
#include "platform/ui/ui_actions.h"
#include "smash/blast_wave.h"
#include "smash/bomb.h"
#include "smash/bubble_wobble.h"
#include "smash/good_character.h"
#include "smash/left_animation.h"
#include "smash/level_item.h"
#include "smash/lift_collision.h"
#include "smash/smash_enemy.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_level_selector.h"
#include "smash/smash_line_manager.h"
#include "smash/smash_line_new.h"
#include "smash/smash_ui_manager.h"
#include "smash/wall.h"
#include "smash/wheel.h"
#include "smash/wheel_pin.h"

namespace pawline {

// A component type added to this folder needs its own line here, and its header above, to be in
// the registry.
void registerSmashComponents(ComponentRegistry& registry) {
    registry.add<SmashLineManager>();
    registry.add<SmashLineNew>();
    registry.add<SmashEnemy>();
    registry.add<GoodCharacter>();
    registry.add<Bomb>();
    registry.add<BlastWave>();
    registry.add<BubbleWobble>();
    registry.add<LeftAnimation>();
    registry.add<LiftCollision>();
    registry.add<Wall>();
    registry.add<Wheel>();
    registry.add<SmashLevelManager>();
    registry.add<SmashUIManager>();
    // The lambda reads the global when it is called, so the dump gets the value of that moment and
    // not the one at registration.
    StateDump::addStatic("GlobalValues.spinWheelADCounter",
                         [] { return nlohmann::json(GlobalValues::spinWheelADCounter); });
    StateDump::addStatic("GlobalValues.smashCurrentLevel",
                         [] { return nlohmann::json(GlobalValues::smashCurrentLevel); });
    registry.add<LevelItem>();
    registry.add<SmashLevelSelector>();
    registry.add<WheelPin>();
}

// The action names are plain strings matched at run time, so renaming a method leaves its binding
// intact, while changing a string breaks content that uses it.
void registerSmashActions(UiActions& actions) {
    actions.add<SmashLevelSelector>("SmashLevelSelector.NextPage",
                                    [](SmashLevelSelector& s, const std::string&) { s.NextPage(); });
    actions.add<SmashLevelSelector>("SmashLevelSelector.PreviousPage",
                                    [](SmashLevelSelector& s, const std::string&) { s.PreviousPage(); });
    actions.add<SmashLevelSelector>("SmashLevelSelector.GoToLevel",
                                    [](SmashLevelSelector& s, const std::string& arg) {
                                        // The test is whether a number was obtained, not whether
                                        // it is nonzero: 0 still reaches GoToLevel, and without a
                                        // number nothing happens.
                                        if (auto index = actionInt(s, arg)) s.GoToLevel(*index);
                                    });
}

}  // namespace pawline
