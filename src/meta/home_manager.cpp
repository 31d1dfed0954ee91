/*
 * Runs the home menu: button handlers switch panels, store the chosen mode in Prefs and
 * UIManager::sceneIndex, and then load the "Loading" scene after a one-second delay. A locked mode
 * takes a longer path: the handler records it in mode and opens the offer, a rewarded
 * advertisement calls UnlockMode, and a job on the main thread queue saves the unlock. Callbacks
 * that outlast a handler hold weak pointers, so they do nothing once this component is gone.
 * Back() picks the close button drawn on top and clicks it, so closing takes the same path as a
 * tap.
 */
#include "meta/home_manager.h"

#include <algorithm>

#include "common/audio_manager.h"
#include "common/coin_wallet.h"
#include "common/global_values.h"
#include "common/menu_support.h"
#include "common/saved_keys.h"
#include "meta/animated_coins.h"
#include "meta/spining_wheel.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/application.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_particle_burst.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "rescue/ui_manager.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/main_thread_queue.h"

namespace pawline {

void HomeManager::fields(FieldVisitor& v) {
    v("totalEarning", totalEarning);
    v("confettiBrust", confettiBrust);
    v("levelPanel", levelPanel);
    v("settingPanel", settingPanel);
    v("storePanel", storePanel);
    v("exitPanel", exitPanel);
    v("modeAdPanel", modeAdPanel);
    v("logo", logo);
    v("viduReRivarLevelPanel", viduReRivarLevelPanel);
    v("spiningWheelPanel", spiningWheelPanel);
    v("spinWheelADPanel", spinWheelADPanel);
    v("loveButton", loveButton);
    v("challangeButton", challangeButton);
    v("mode", mode);
    v("backButtons", backButtons);
}

void HomeManager::start() {
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->musicSource) {
        audio->musicSource->setClip(audio->mainmenu);
        audio->musicSource->play();
    }
    // Four or more Vidu Re Rivar wins since the last spin: the wheel offers a spin on arrival.
    if (GlobalValues::spinWheelADCounter > 3) OpenWheelSpinPanel();
    // The badge shows until the saved flag is 1, the same test LoveMode() uses to choose between
    // starting and offering the unlock.
    if (GameObject* badge = loveButton ? loveButton->child(0) : nullptr) {
        badge->setActive(Prefs::getInt(keys::loveButton) != 1);
    }
    if (GameObject* badge = challangeButton ? challangeButton->child(0) : nullptr) {
        badge->setActive(Prefs::getInt(keys::challangeButton) != 1);
    }
}

void HomeManager::update() {
    // A coin shower on screen has credited its coins already; the counter counts up with it.
    if (totalEarning) {
        // With a balance of 500 and 100 coins still uncounted, the label reads 400 and climbs as
        // the shower counts. The lower bound keeps it from going negative.
        totalEarning->text = std::to_string(std::max(0, CoinWallet::balance() - AnimatedCoins::uncounted()));
    }
}

void HomeManager::lockPressedButton() {
    UiSystem* ui = uiOf(world());
    // The pressed button is taken to be the UI system's current selection, so this works only from
    // a handler that a button press has just run. Nothing in this class makes the button
    // interactable again.
    GameObject* pressed = ui ? ui->selected() : nullptr;
    if (Button* button = pressed ? pressed->getComponent<Button>() : nullptr) button->interactable = false;
}

void HomeManager::confettiAtPressed() {
    UiSystem* ui = uiOf(world());
    GameObject* pressed = ui ? ui->selected() : nullptr;
    UIParticleBurst* burst = confettiBrust.get();
    if (!pressed || !burst) return;
    burst->gameObject().setPosition(pressed->position());
    burst->play();
}

// An empty reference is skipped, so handlers need not check whether a panel is assigned.
void HomeManager::show(const Ref<GameObject>& panel, bool shown) {
    if (panel) panel->setActive(shown);
}

void HomeManager::Play() {
    lockPressedButton();
    confettiAtPressed();
    AnalyticsManager::LogEvent(world(), "Play_Clicked");
    playButtonSound();
    UIManager::sceneIndex = 1;
    // Classic play starts at the level number saved as unlocked. Both mode flags are cleared
    // below, or a Love or Challange game played earlier would still be marked.
    Prefs::setInt(keys::currentLevel, Prefs::getInt(keys::unlockLevel));
    Prefs::setInt(keys::challangeMode, 0);
    Prefs::setInt(keys::loveMode, 0);
    invoke("LoadScene", 1.0f, [this] { LoadScene(); });
}

// Both flags are written each time, so choosing one mode also clears the other: Love passes 1, 0
// and Challange passes 0, 1. The current level number is left as it was.
void HomeManager::startMode(int loveFlag, int challangeFlag) {
    playButtonSound();
    UIManager::sceneIndex = 1;
    Prefs::setInt(keys::challangeMode, challangeFlag);
    Prefs::setInt(keys::loveMode, loveFlag);
    invoke("LoadScene", 1.0f, [this] { LoadScene(); });
}

void HomeManager::LoveMode() {
    confettiAtPressed();
    playButtonSound();
    if (Prefs::getInt(keys::loveButton) == 1) {
        startMode(1, 0);
        return;
    }
    show(modeAdPanel, true);
    show(logo, false);
    // Must be set when the offer opens: unlockJob() reads it after the advertisement to know which
    // mode to unlock.
    mode = "love";
}

void HomeManager::ChallangeMode() {
    confettiAtPressed();
    playButtonSound();
    if (Prefs::getInt(keys::challangeButton) == 1) {
        startMode(0, 1);
        return;
    }
    show(modeAdPanel, true);
    show(logo, false);
    mode = "challange";
}

void HomeManager::SmashMode() {
    lockPressedButton();
    confettiAtPressed();
    playButtonSound();
    // Only the scene index is set here; the level number and both mode flags keep their saved
    // values.
    UIManager::sceneIndex = 3;
    invoke("LoadScene", 1.0f, [this] { LoadScene(); });
}

void HomeManager::OpenViduReRivarLevels() {
    confettiAtPressed();
    lightHaptic();
    playButtonSound();
    show(viduReRivarLevelPanel, true);
}

void HomeManager::LoadScene() {
    killTweensAndLoad(world(), "Loading");
}

void HomeManager::OnClickUnLockMode() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    // The advertisement can finish after the home screen is gone. A weak pointer does not keep the
    // component alive, and the callback checks it before use.
    std::weak_ptr<Component> self = weak_from_this();
    ads->ShowRewardedAd([self] {
        if (auto alive = std::static_pointer_cast<HomeManager>(self.lock()); alive && !alive->destroyed()) {
            alive->UnlockMode();
        }
    });
}

void HomeManager::UnlockMode() {
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->rewardSound)
        audio->rewardSound->play();
    // The advertisement's reward only posts the work; the queue runs it on the main thread next frame.
    std::weak_ptr<Component> self = weak_from_this();
    MainThreadQueue::AddJob([self] {
        if (auto alive = std::static_pointer_cast<HomeManager>(self.lock()); alive && !alive->destroyed()) {
            alive->unlockJob();
        }
    });
}

// Saves the flag first, then updates the screen to match. With any other value in mode it returns
// early, so nothing is saved and the offer stays open.
void HomeManager::unlockJob() {
    Ref<GameObject> button;
    if (mode == "love") {
        Prefs::setInt(keys::loveButton, 1);
        button = loveButton;
    } else if (mode == "challange") {
        Prefs::setInt(keys::challangeButton, 1);
        button = challangeButton;
    } else {
        return;
    }
    if (GameObject* badge = button ? button->child(0) : nullptr) badge->setActive(false);
    show(modeAdPanel, false);
    show(logo, true);
}

void HomeManager::CloseADPanel() {
    playButtonSound();
    show(modeAdPanel, false);
    show(logo, true);
}

// The handlers from here to CloseExitPanel() work in pairs: one shows a panel and hides the logo,
// the other does the reverse.
void HomeManager::ShowLevelSelector() {
    playButtonSound();
    show(levelPanel, true);
    show(logo, false);
}

void HomeManager::CloseLevelSelector() {
    playButtonSound();
    show(levelPanel, false);
    show(logo, true);
}

void HomeManager::ShowSetting() {
    playButtonSound();
    show(settingPanel, true);
    show(logo, false);
}

void HomeManager::CloseSetting() {
    playButtonSound();
    show(settingPanel, false);
    show(logo, true);
}

void HomeManager::OpenStore() {
    playButtonSound();
    show(storePanel, true);
    show(logo, false);
}

void HomeManager::CloseStore() {
    playButtonSound();
    show(storePanel, false);
    show(logo, true);
}

void HomeManager::OnClickExit() {
    playButtonSound();
    show(exitPanel, true);
    show(logo, false);
}

void HomeManager::CloseExitPanel() {
    playButtonSound();
    show(exitPanel, false);
    show(logo, true);
}

void HomeManager::ExitGame() {
    playButtonSound();
    if (auto* app = world().service<Application>()) app->quit();
}

void HomeManager::OpenPanel(GameObject* panel) {
    show(logo, false);
    if (panel) panel->setActive(true);
    lightHaptic();
    playButtonSound();
}

void HomeManager::ClosePanel(GameObject* panel) {
    playButtonSound();
    if (panel) panel->setActive(false);
    show(logo, true);
}

void HomeManager::ShowAd() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAd();
}

void HomeManager::SpinOnClickYes() {
    // The offer closes before the advertisement is requested, so it goes away even when there is
    // no ads manager.
    show(spinWheelADPanel, false);
    lightHaptic();
    playButtonSound();
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    std::weak_ptr<Component> self = weak_from_this();
    ads->ShowRewardedAd([self] {
        if (auto alive = std::static_pointer_cast<HomeManager>(self.lock()); alive && !alive->destroyed()) {
            // The video paid for a spin: the wheel opens with it free instead of asking for a second video.
            GameObject* panel = alive->spiningWheelPanel.get();
            if (auto* wheel = panel ? panel->getComponentInChildren<SpiningWheel>(true) : nullptr)
                wheel->GrantSpin();
            alive->OpenWheelSpinPanel();
        }
    });
}

void HomeManager::OpenWheelSpinPanel() {
    show(spiningWheelPanel, true);
}

namespace {

/// Position of an object in drawing order: later siblings and children are drawn over earlier ones.
std::vector<size_t> drawOrderKey(const GameObject& object) {
    // The key runs from the root down: the root's order, then the sibling index at each level.
    // Vectors compare element by element, so {2, 0, 3} is above {2, 0, 1, 5}, and a child {2, 0,
    // 3, 0} is above its parent {2, 0, 3}.
    std::vector<size_t> key;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        // The walk goes upwards, so each index is put in front of those already found.
        key.insert(key.begin(),
                   static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
    }
    key.insert(key.begin(), static_cast<size_t>(o->order()));
    return key;
}

}  // namespace

void HomeManager::Back() {
    // A spin under way has no way back: closing or quitting over it would lose the prize.
    for (SpiningWheel* wheel : world().findObjectsOfType<SpiningWheel>()) {
        if (wheel->spinning()) return;
    }
    GameObject* topmost = nullptr;
    std::vector<size_t> topKey;
    for (const Ref<GameObject>& ref : backButtons) {
        GameObject* button = ref.get();
        // A close button counts as open only while it and all its ancestors are active, so hidden
        // panels drop out without being tracked.
        if (!button || !button->activeInHierarchy()) continue;
        auto key = drawOrderKey(*button);
        if (!topmost || key > topKey) {
            topmost = button;
            topKey = std::move(key);
        }
    }
    if (!topmost) {
        OnClickExit();
        return;
    }
    // Clicking runs whatever the button is bound to, instead of only hiding the panel. If the
    // topmost object has no Button, the press does nothing.
    if (Button* close = topmost->getComponent<Button>()) close->click();
}

}  // namespace pawline
