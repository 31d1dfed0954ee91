// The result screens of a rescue level: the win and fail sequences, stars, the coin reward, and the
// buttons that leave the level (next, triple reward, skip, replay, home).

#include <algorithm>

#include "common/audio_manager.h"
#include "common/coin_wallet.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/game_controller.h"
#include "rescue/rescue_services.h"
#include "rescue/ui_manager.h"

namespace pawline {

namespace {

void show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

// Takes a pointer to member, so one helper can reach any source of the audio manager. Without a
// manager or a source it does nothing.
void play(Ref<AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* s = (audio->*source).get()) s->play();
    }
}

void pause(Ref<AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* s = (audio->*source).get()) s->pause();
    }
}

/// The button just pressed stops taking presses; a second press of it does nothing.
void disablePressedButton(World& world) {
    EventSystem* events = EventSystem::current(world);
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected) return;
    if (auto* button = selected->getComponent<Button>()) button->interactable = false;
}

}  // namespace

// Runs two tweens side by side: the interstitial is requested after 3 seconds, and done runs when
// the bar is full, after 2 seconds of delay and 6 of filling, 8 in all. With no bar image done
// runs at once, so the buttons it reveals do not wait for an animation that cannot play.
void UIManager::afterWaitingBar(const Ref<UIImage>& bar, std::function<void()> done) {
    TweenManager* manager = tweens(world());
    if (!manager) return;
    // A three-second timer that changes nothing, then the interstitial.
    manager->scale(gameObject(), gameObject().localScale(), 3.0f).onComplete(whileAlive([](UIManager& ui) {
        requestInterstitial(ui.world());
    }));
    if (UIImage* image = bar.get()) {
        manager->value(*image, &UIImage::fillAmount, &UIImage::setFillAmount, 1.0f, 6.0f)
            .setDelay(2.0f)
            .onComplete(std::move(done));
    } else {
        done();
    }
}

void UIManager::ShowGameOverIE() {
    startSequence(failSequence());
}

Sequence UIManager::failSequence() {
    gameEnded = true;
    show(fail, true);
    show(tryAgain, false);
    show(failnextButton, false);
    show(failreplayButton, false);
    show(failhomeButton, false);
    show(failadlaodingObj, true);
    afterWaitingBar(failAdFiller, [this] {
        show(failhomeButton, true);
        show(failnextButton, true);
        show(failreplayButton, true);
        show(tryAgain, true);
        show(failadlaodingObj, false);
    });
    // The fail object and the waiting bar are set up before this wait; the music stops and the
    // panel opens one second later.
    co_await WaitSeconds{1.0f};
    pause(&AudioManager::musicSource);
    show(failPanel, true);
}

void UIManager::ShowGameWinIE() {
    startSequence(winSequence());
}

Sequence UIManager::winSequence() {
    gameEnded = true;
    show(_3xButton, false);
    show(nextButton, false);
    show(replayButton, false);
    show(homeButton, false);
    show(adlaodingObj, true);
    afterWaitingBar(adFiller, [this] {
        show(homeButton, true);
        show(nextButton, true);
        show(replayButton, true);
        show(_3xButton, true);
        show(adlaodingObj, false);
    });
    show(complete, true);
    // Both labels are only a preview. Coins are credited in IncreaseScore, and the triple amount
    // is paid only if GiveBonusReward's job multiplies coins first.
    if (UIText* label = reward.get()) label->text = std::to_string(coins);
    if (UIText* label = _3xReward.get()) label->text = std::to_string(coins * 3);
    pause(&AudioManager::dogAudio);
    GameController* controller = GameController::instance.get();
    const int level = controller ? controller->levelIndex : 0;
    sendAnalyticsEvent(world(), "_Level_Completed" + std::to_string(level + 1));
    co_await WaitSeconds{1.0f};
    play(&AudioManager::winAudio);
    pause(&AudioManager::musicSource);
    show(winPanel, true);
    // Less ink earns more stars. With a limit of 90, fewer than 30 points give three stars, 30 to
    // 44 give two, and 45 or more give one; a count exactly on a threshold gets the lower award.
    if (posCounter < inkLimit / 3.0f) {
        starToGive = 3;
        world().log().error("3 Star");
    } else if (posCounter < inkLimit * 0.5f) {
        starToGive = 2;
        world().log().error("2 Star");
    } else {
        starToGive = 1;
        world().log().error("1 Star");
    }
    WinPanelStars();
}

void UIManager::WinPanelStars() {
    startSequence(starReveal());
}

Sequence UIManager::starReveal() {
    co_await WaitSeconds{0.6f};
    for (int i = 0; i < starToGive; ++i) {
        co_await WaitSeconds{0.3f};
        GameObject* row = winStars.get();
        // The stars to switch on start at the row's fourth child. An award of two activates
        // children 3 and 4, at about 0.9 and 1.2 seconds. The row is looked up again after each
        // wait because it may have gone in the meantime.
        if (GameObject* star = row ? row->child(static_cast<size_t>(i + 3)) : nullptr) star->setActive(true);
    }
}

void UIManager::NextLevel() {
    ProceedToNextLevel();
}

// The returned function holds only a weak pointer, so a pending callback does not keep the HUD in
// memory. Locking it keeps the object alive during the action, and destroyed() covers a component
// that has been destroyed while something still owns it.
std::function<void()> UIManager::whileAlive(std::function<void(UIManager&)> action) {
    std::weak_ptr<Component> self = weak_from_this();
    return [self, action = std::move(action)] {
        auto alive = std::static_pointer_cast<UIManager>(self.lock());
        if (alive && !alive->destroyed()) action(*alive);
    };
}

bool UIManager::takeResult() {
    // One result, one reward: once the player has taken one way off the panel, every other is inert.
    if (resultTaken) return false;
    resultTaken = true;
    return true;
}

// Takes the result before anything else, so a repeated call can neither credit the coins nor
// advance the level twice.
void UIManager::ProceedToNextLevel() {
    if (!takeResult()) return;
    play(&AudioManager::buttonAudio);
    disablePressedButton(world());
    {
        // The reward and the level counters reach the saved progress together or not at all.
        Prefs::Transaction result;
        IncreaseScore();
        IncreaseLevel();
    }
    show(animatedCoins, true);
    MoveTo();
    world().time().timeScale = 1.0f;
    sceneIndex = 1;
    // The delay leaves time for the coin animation. With five coins, the last lands after at most
    // about 0.6 + 5 * 0.2 + 0.5 = 2.1 seconds.
    invoke("LoadScene", 3.0f, [this] { LoadScene(); });
}

void UIManager::IncreaseScore() {
    // The whole reward is saved at once, so leaving the scene before the count-up ends loses nothing;
    // the label still counts up one coin per physics step for the player to watch.
    const int before = CoinWallet::balance();
    const int after = CoinWallet::credit(coins);
    // Using the difference between the two balances makes the label stop at the wallet's own
    // figure, even if the credit were not exactly coins.
    collected = after - before;
    // The header counts up from the old balance to the new one.
    if (UIText* label = totalEarning.get()) label->text = std::to_string(before);
    startSequence(countCoins(before, collected));
}

// Counting from 1 makes the last step show from + amount. An amount of zero or less leaves the
// label as it is.
Sequence UIManager::countCoins(int from, int amount) {
    for (int i = 1; i <= amount; ++i) {
        co_await NextFixedStep{};
        if (UIText* label = totalEarning.get()) label->text = std::to_string(from + i);
    }
}

void UIManager::MoveTo() {
    startSequence(flyCoins());
}

Sequence UIManager::flyCoins() {
    play(&AudioManager::coinCollectionSound);
    co_await WaitSeconds{0.6f};
    GameObject* group = animatedCoins.get();
    if (!group) co_return;
    const std::vector<GameObject*> flying = group->children();
    for (GameObject* coin : flying) {
        co_await WaitSeconds{world().random().range(0.1f, 0.2f)};
        GameObject* icon = coinIcon.get();
        TweenManager* manager = tweens(world());
        // Each coin flies to where the icon is at that moment. The list was taken before the
        // waits, so a coin may have been destroyed since and is then passed over.
        if (icon && manager && !coin->destroyed()) manager->move(*coin, icon->position(), 0.5f);
    }
}

// Raises the index first and saves the new value under the key of the mode being played; LoveMode
// is tested before ChallangeMode, as in start.
void UIManager::IncreaseLevel() {
    GameController* controller = GameController::instance.get();
    if (!controller) return;
    controller->levelIndex += 1;
    if (Prefs::getInt("LoveMode") == 1) {
        Prefs::setInt("LoveLevel", controller->levelIndex);
    } else if (Prefs::getInt("ChallangeMode") == 1) {
        Prefs::setInt("ChallangeLevel", controller->levelIndex);
    } else {
        // Open up to the level after the one won; winning an old level again opens nothing new.
        Prefs::setInt("UnlockLevel", std::max(Prefs::getInt("UnlockLevel"), controller->levelIndex));
        // The current level follows the one just won even when it is an old one: winning index 4
        // with UnlockLevel at 9 leaves that at 9 and stores 5 here.
        Prefs::setInt("CurrentLevel", controller->levelIndex);
    }
}

void UIManager::BonusButotn() {
    // Only looks at the flag without setting it, so the other buttons still work if the
    // advertisement earns no reward.
    if (resultTaken) return;
    requestRewarded(world(), whileAlive([](UIManager& ui) { ui.GiveBonusReward(); }));
}

void UIManager::GiveBonusReward() {
    // The job may run after the level was left; it then acts on nothing.
    postToMainThread(world(), whileAlive([](UIManager& ui) {
                         // Checked again because the player may have left by another button while
                         // the job was waiting. takeResult must not be called here:
                         // ProceedToNextLevel calls it and would then return at once.
                         if (ui.resultTaken) return;
                         // Must come before ProceedToNextLevel, which credits coins: 20 becomes
                         // 60.
                         ui.coins *= 3;
                         ui.ProceedToNextLevel();
                     }));
}

// Leaves coins and level index untouched, so the same level is played again.
void UIManager::Replay() {
    if (!takeResult()) return;
    disablePressedButton(world());
    play(&AudioManager::buttonAudio);
    sceneIndex = 1;
    invoke("LoadScene", 1.0f, [this] { LoadScene(); });
}

void UIManager::LoadScene() {
    // Stops running tweens, such as a waiting bar, before the scene with their objects is
    // replaced.
    if (TweenManager* manager = tweens(world())) manager->killAll();
    world().loadScene("Loading");
}

// Leaves at once, without crediting coins or advancing the level.
void UIManager::Home() {
    if (!takeResult()) return;
    sceneIndex = 0;
    world().loadScene(2);
}

void UIManager::SkipLevel() {
    if (resultTaken) return;
    play(&AudioManager::buttonAudio);
    show(skipADPanel, true);
}

void UIManager::CloseSkipAdPanel() {
    play(&AudioManager::buttonAudio);
    show(skipADPanel, false);
}

void UIManager::CallToSkip() {
    play(&AudioManager::buttonAudio);
    // The panel closes before the check, so it goes away even when the result is already taken.
    show(skipADPanel, false);
    if (resultTaken) return;
    requestRewarded(world(), whileAlive([](UIManager& ui) { ui.OnSkip(); }));
}

void UIManager::OnSkip() {
    postToMainThread(world(), whileAlive([](UIManager& ui) {
                         // The result is taken only now, after the reward was earned. A skip
                         // advances the level but credits no coins.
                         if (!ui.takeResult()) return;
                         ui.IncreaseLevel();
                         sceneIndex = 1;
                         ui.world().loadScene(2);
                     }));
}

void UIManager::ShowInterAd() {
    requestInterstitial(world());
}

}  // namespace pawline
