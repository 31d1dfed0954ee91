// The end of a Vidu Re Rivar level: win and fail screens, the coin reward, the spin wheel.
#include <cmath>

#include "common/audio_manager.h"
#include "common/coin_wallet.h"
#include "common/global_values.h"
#include "common/saved_keys.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/main_thread_queue.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

namespace {

/// Wins in a row after which the spin wheel opens.
constexpr int winsPerSpin = 4;

// The list holds pointers because an initializer_list of Refs would copy them. An empty slot is
// passed over, so a scene that lacks one of the objects still gets the others switched.
void showAll(std::initializer_list<const Ref<GameObject>*> objects, bool shown) {
    for (const Ref<GameObject>* o : objects) {
        if (GameObject* object = o->get()) object->setActive(shown);
    }
}

}  // namespace

void SmashUIManager::hideBackgrounds() {
    for (auto& bg : bgs) setShown(bg, false);
}

// The tween scales the object to the scale it already has, so it serves purely as a clock. The ads
// manager is looked up when the time is up, so the callback keeps no pointer to it.
void SmashUIManager::requestInterstitialLater() {
    TweenManager* t = tweens(world());
    if (!t) return;
    GameObject& self = gameObject();
    t->scale(self, self.localScale(), 3.0f).onComplete([] {
        if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAd();
    });
}

void SmashUIManager::GameWin() {
    if (shownInHierarchy(failPane) || isFailed) return;
    // A win is counted once: the crushes that follow the last one call again while the screen is open.
    if (winCounted) return;
    // Set before the screen is built, so a second call made while the panel is open returns above
    // and neither the win counter nor the timers start twice.
    winCounted = true;
    hideBackgrounds();
    // The buttons give way to the waiting bar. The bar waits 2 seconds and fills for 6, so its end
    // brings them back after about 8 seconds of tween time, while the interstitial is asked for at
    // 3.
    showAll({&_3xButton, &nextButton, &replayButton, &homeButton}, false);
    setShown(adlaodingObj, true);
    requestInterstitialLater();
    if (UIImage* filler = adFiller.get()) {
        if (TweenManager* t = tweens(world())) {
            t->value(*filler, &UIImage::fillAmount, &UIImage::setFillAmount, 1.0f, 6.0f)
                .setDelay(2.0f)
                .setEase(Ease::linear)
                .onComplete([this] {
                    showAll({&homeButton, &nextButton, &replayButton, &_3xButton}, true);
                    setShown(adlaodingObj, false);
                });
        }
    }
    // The counter is global and so outlasts the scene. Counting from 0, three wins just add up;
    // the fourth makes it 4 and schedules the wheel half a second later, when the win panel shown
    // below is already up for SpinWheelPanel to find.
    ++GlobalValues::spinWheelADCounter;
    if (GlobalValues::spinWheelADCounter >= winsPerSpin)
        invoke("SpinWheelPanel", 0.5f, [this] { SpinWheelPanel(); });
    isLevelEnd = false;
    setShown(clock, false);
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->WinEffect();
        if (AudioSource* win = audio->winAudio.get()) win->play();
    }
    setShown(winPanel, true);
    startSequence(WinPanelStars());
    // Here coins is this level's reward, not the player's balance: 50 gives the labels 50 and 150.
    // Nothing is paid yet; GiveBonusReward does the real tripling.
    if (UIText* label = reward.get()) label->text = std::to_string(coins);
    if (UIText* label = _3xReward.get()) label->text = std::to_string(coins * 3);
}

// Children 3, 4 and 5 of the holder are switched on at about 0.9, 1.2 and 1.5 seconds. The holder
// is fetched again after each wait, because it may have gone while the sequence slept.
Sequence SmashUIManager::WinPanelStars() {
    co_await WaitSeconds{0.6f};
    for (size_t i = 0; i < 3; ++i) {
        co_await WaitSeconds{0.3f};
        if (GameObject* holder = winStars.get()) {
            if (GameObject* star = holder->child(i + 3)) star->setActive(true);
        }
    }
}

// Does nothing when either result screen is already up, so a late failure cannot cover a win.
// GameWin makes the matching check on failPane.
void SmashUIManager::FailPanel() {
    if (shownInHierarchy(failPane) || shownInHierarchy(winPanel)) return;
    hideBackgrounds();
    showAll({&failnextButton, &failreplayButton, &failhomeButton, &tryAgain}, false);
    setShown(failadlaodingObj, true);
    requestInterstitialLater();
    if (UIImage* filler = failAdFiller.get()) {
        if (TweenManager* t = tweens(world())) {
            t->value(*filler, &UIImage::fillAmount, &UIImage::setFillAmount, 1.0f, 6.0f)
                .setDelay(2.0f)
                .setEase(Ease::linear)
                .onComplete([this] {
                    showAll({&tryAgain, &failhomeButton, &failnextButton, &failreplayButton}, true);
                    setShown(failadlaodingObj, false);
                });
        }
    }
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->FailureImpect();
        if (AudioSource* fail = audio->failAudio.get()) fail->play();
    }
    setShown(failPane, true);
}

// Copies the fill the tween has reached into the label as a whole percentage: a fill of 0.125 is
// 12.5 and reads 12%, while 0.375 is 37.5 and reads 38%.
void SmashUIManager::updateAdBar(const Ref<GameObject>& bar, const Ref<UIImage>& filler,
                                 const Ref<UIText>& percentage) {
    if (!shownInHierarchy(bar)) return;
    const UIImage* image = filler.get();
    UIText* text = percentage.get();
    if (!image || !text) return;
    // nearbyint rounds a half to the even neighbour.
    text->text = std::to_string(static_cast<int>(std::nearbyint(image->fillAmount * 100.0f))) + "%";
}

void SmashUIManager::NextLevel() {
    ProceedToNextLevel();
}

void SmashUIManager::ProceedToNextLevel() {
    // The reward is paid once, whichever button collects it.
    if (rewardCollected) return;
    // Set before anything is paid. BonusButotn and GiveBonusReward test the same flag, so a later
    // tap or a video that ends late finds the reward gone.
    rewardCollected = true;
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* button = audio->buttonAudio.get()) button->play();
    }
    // Whatever control is selected, button or toggle, stops reacting, so it cannot be pressed
    // again while the coins fly.
    if (EventSystem* events = EventSystem::current(world())) {
        if (GameObject* pressed = events->currentSelectedGameObject()) {
            if (auto* button = pressed->getComponent<Button>()) button->interactable = false;
            if (auto* toggle = pressed->getComponent<Toggle>()) toggle->interactable = false;
        }
    }
    // The whole reward is saved now, with the level reached, in one commit; the label counts up to it.
    Prefs::Transaction result;
    // The balance is read first because credit returns the new one, and the difference is what was
    // really added: 120 before and 170 after give 50. The label then counts up to the stored
    // amount even if the wallet took less than asked.
    const int before = CoinWallet::balance();
    const int paid = CoinWallet::credit(coins) - before;
    startSequence(IncreaseScore(before, paid));
    setShown(animatedCoins, true);
    startSequence(MoveTo());
    world().time().timeScale = 1.0f;
    // Must stay inside this function's scope: the transaction opened above ends on return, and the
    // level progress belongs in the same commit as the coins.
    IncreaseLevel();
}

// Adds one coin per fixed step: from 120 with an amount of 3 the label reads 121, 122, 123. The
// wallet was paid beforehand, so stopping early loses no coins, and an amount of 0 ends at once.
Sequence SmashUIManager::IncreaseScore(int from, int amount) {
    for (int i = 1; i <= amount; ++i) {
        co_await NextFixedStep{};
        if (UIText* label = coinsText.get()) label->text = std::to_string(from + i);
    }
}

Sequence SmashUIManager::MoveTo() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* sound = audio->coinCollectionSound.get()) sound->play();
    }
    co_await WaitSeconds{0.6f};
    GameObject* group = animatedCoins.get();
    if (!group) co_return;
    // The children are gathered as Refs before the waits begin, since the group may change or a
    // coin may be destroyed between two flights; the test in the loop skips a coin that has gone.
    std::vector<Ref<GameObject>> coinsToFly;
    for (GameObject* coin : group->children()) coinsToFly.emplace_back(coin->shared_from_this());
    for (const Ref<GameObject>& coin : coinsToFly) {
        co_await WaitSeconds{world().random().range(0.1f, 0.2f)};
        GameObject* icon = coinIcon.get();
        TweenManager* t = tweens(world());
        if (icon && t && coin) t->move(*coin, icon->position(), 0.5f);
    }
}

void SmashUIManager::BonusButotn() {
    // Once the reward was collected the video would play for nothing.
    if (rewardCollected) return;
    if (AdsManager* ads = AdsManager::instance.get()) {
        // The reward arrives long after the tap, when the scene may have been left, so the weak
        // pointer is checked before this is used.
        ads->ShowRewardedAd([this, self = weak_from_this()] {
            if (!self.expired()) GiveBonusReward();
        });
    }
}

void SmashUIManager::GiveBonusReward() {
    // The job runs later from the queue, so both conditions are tested inside it: the scene may
    // have closed, or the next-level button may have paid, in between.
    MainThreadQueue::AddJob([this, self = weak_from_this()] {
        if (self.expired() || rewardCollected) return;
        // Must come before ProceedToNextLevel, which credits coins as it stands: 50 becomes 150
        // and is paid in one go.
        coins *= 3;
        ProceedToNextLevel();
    });
}

void SmashUIManager::SpinWheelPanel() {
    // Shown first because wheelOpen reads the state of this slot. If the wheel did not open, the
    // card stays, so the player is not left with neither.
    setShown(spingWheel, true);
    if (shownInHierarchy(winCard) && wheelOpen()) {
        setShown(winCard, false);
        winCardUnderWheel = true;
    }
}

}  // namespace pawline
