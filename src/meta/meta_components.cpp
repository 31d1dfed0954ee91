/*
 * Ties the menu code to scene data in two tables. One lists the component types that can be
 * created by the registry, the other maps operation names to member functions, so that a button in
 * a scene can name what it does as text. At a press the text in brackets after the name arrives as
 * a string; the wrappers here drop it, turn it into a number or look it up as an object path
 * before the component is called.
 */
#include "meta/meta_components.h"

#include "common/audio_manager.h"
#include "common/global_values.h"
#include "common/menu_support.h"
#include "meta/animated_coins.h"
#include "meta/back_button.h"
#include "meta/canvas_wheel.h"
#include "meta/character_jump.h"
#include "meta/home_manager.h"
#include "meta/level_selector.h"
#include "meta/load_new.h"
#include "meta/pop_up_manager.h"
#include "meta/safe_area_detection.h"
#include "meta/safe_area_panel.h"
#include "meta/set_position.h"
#include "meta/setting.h"
#include "meta/spining_wheel.h"
#include "meta/store.h"
#include "meta/switch_panels.h"
#include "meta/title_animation.h"
#include "meta/version_label.h"
#include "platform/content/component_registry.h"
#include "platform/content/state_dump.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_actions.h"

namespace pawline {

// A new menu component has to be added here as well as written, or the registry has no entry for
// its type.
void registerMetaComponents(ComponentRegistry& registry) {
    registry.add<AudioManager>();
    registry.add<Store>();
    registry.add<HomeManager>();
    registry.add<LevelSelector>();
    registry.add<Setting>();
    registry.add<VersionLabel>();
    registry.add<PopUpManager>();
    registry.add<AnimatedCoins>();
    registry.add<TitleAnimation>();
    registry.add<CharacterJump>();
    registry.add<LoadNew>();
    registry.add<SwitchPanels>();
    registry.add<SetPosition>();
    registry.add<SafeAreaDetection>();
    registry.add<SafeAreaPanel>();
    registry.add<BackButton>();
    registry.add<SpiningWheel>();
    registry.add<CanvasWheel>();
    // The counter is a static, so it belongs to no component and needs its own entry. The lambda
    // reads it when called, not at registration.
    StateDump::addStatic("GlobalValues.spinWheelADCounter",
                         [] { return nlohmann::json(GlobalValues::spinWheelADCounter); });
}

namespace {

// Wraps a member function without parameters as an action. The argument text is ignored, so
// brackets after such a name have no effect.
template <class T>
void addPlain(UiActions& actions, const std::string& name, void (T::*operation)()) {
    actions.add<T>(name, [operation](T& component, const std::string&) { (component.*operation)(); });
}

/// An operation on a panel named by its object path ("Canvas/LevelPanel").
void addPanel(UiActions& actions, const std::string& name, void (HomeManager::*operation)(GameObject*)) {
    actions.add<HomeManager>(name, [operation](HomeManager& home, const std::string& path) {
        // The path is resolved at each press, not at registration, so it refers to the world the
        // pressed button's component lives in.
        GameObject* panel = home.world().findByPath(path);
        if (!panel) {
            // A wrong path is logged with both the home object and the path, and the press then
            // does nothing.
            home.world().log().error("'" + home.gameObject().path() + "': no panel at path '" + path + "'");
            return;
        }
        (home.*operation)(panel);
    });
}

}  // namespace

void registerMetaActions(UiActions& actions) {
    // The strings are keys that scenes refer to, unusual spellings included: renaming a method is
    // free, but changing its string breaks the buttons bound to it.
    const std::pair<const char*, void (HomeManager::*)()> home[] = {
        {"Play", &HomeManager::Play},
        {"LoveMode", &HomeManager::LoveMode},
        {"ChallangeMode", &HomeManager::ChallangeMode},
        {"SmashMode", &HomeManager::SmashMode},
        {"OpenViduReRivarLevels", &HomeManager::OpenViduReRivarLevels},
        {"OnClickUnLockMode", &HomeManager::OnClickUnLockMode},
        {"CloseADPanel", &HomeManager::CloseADPanel},
        {"ShowLevelSelector", &HomeManager::ShowLevelSelector},
        {"CloseLevelSelector", &HomeManager::CloseLevelSelector},
        {"ShowSetting", &HomeManager::ShowSetting},
        {"CloseSetting", &HomeManager::CloseSetting},
        {"OpenStore", &HomeManager::OpenStore},
        {"CloseStore", &HomeManager::CloseStore},
        {"OnClickExit", &HomeManager::OnClickExit},
        {"CloseExitPanel", &HomeManager::CloseExitPanel},
        {"ExitGame", &HomeManager::ExitGame},
        {"ShowAd", &HomeManager::ShowAd},
        {"SpinOnClickYes", &HomeManager::SpinOnClickYes},
        {"Back", &HomeManager::Back},
    };
    for (const auto& [name, operation] : home)
        addPlain(actions, std::string("HomeManager.") + name, operation);
    addPanel(actions, "HomeManager.OpenPanel", &HomeManager::OpenPanel);
    addPanel(actions, "HomeManager.ClosePanel", &HomeManager::ClosePanel);

    addPlain(actions, "LevelSelector.NextPage", &LevelSelector::NextPage);
    addPlain(actions, "LevelSelector.PreviousPage", &LevelSelector::PreviousPage);
    actions.add<LevelSelector>("LevelSelector.GoToLevel",
                               [](LevelSelector& selector, const std::string& arg) {
                                   // The argument is a tile position counted from 0, so "3" means
                                   // the fourth tile of the page shown. When no number can be read
                                   // from it, the selector is not called.
                                   if (auto index = actionInt(selector, arg)) selector.GoToLevel(*index);
                               });
    addPlain(actions, "Setting.ToggleMusic", &Setting::ToggleMusic);
    addPlain(actions, "Setting.ToggleSound", &Setting::ToggleSound);
    actions.add<PopUpManager>(
        "PopUpManager.onMainButtonClicked",
        [](PopUpManager& popUps, const std::string& word) { popUps.onMainButtonClicked(word); });
    addPlain(actions, "BackButton.Back", &BackButton::Back);
    // The store and the wheel list their own operations next to their code; they are called from
    // here so that one call registers the whole menu.
    registerStoreActions(actions);
    registerSpiningWheelActions(actions);
}

}  // namespace pawline
