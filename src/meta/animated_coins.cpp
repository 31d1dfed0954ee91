#include "meta/animated_coins.h"

#include "common/audio_manager.h"
#include "common/coin_wallet.h"
#include "common/saved_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_text.h"

namespace pawline {

void AnimatedCoins::fields(FieldVisitor& v) {
    v("coinIcon", coinIcon);
    v("coins", coins);
    v("totalEarning", totalEarning);
    v.readOnly("shownBalance", shown_);
}

void AnimatedCoins::onEnable() {
    startSequence(scaleIn());
    startSequence(fly());
    coins = world().random().range(10, 200);
    // The whole amount goes into the balance at once; what follows is only the show.
    const int before = CoinWallet::balance();
    coins = CoinWallet::credit(coins) - before;
    shown_ = before;
    if (totalEarning) totalEarning->text = std::to_string(shown_);
}

std::vector<GameObject*> AnimatedCoins::coinObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* child : gameObject().children()) {
        if (GameObject* coin = child->child(0)) out.push_back(coin);
    }
    return out;
}

Sequence AnimatedCoins::scaleIn() {
    for (GameObject* coin : coinObjects()) {
        coin->setLocalScale({0.0f, 0.0f, 0.0f});
        coin->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
    co_await EndOfFrame{};
    // Coins are looked up afresh after every wait: no object pointer is kept across frames.
    for (size_t i = 0; i < coinObjects().size(); ++i) {
        if (TweenManager* manager = tweens(world())) {
            manager->scale(*coinObjects()[i], 1.0f, 0.35f).setEase(Ease::outBack);
        }
        co_await WaitSeconds{0.2f};
    }
}

Sequence AnimatedCoins::fly() {
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->coinCollectionSound) {
        audio->coinCollectionSound->play();
    }
    co_await WaitSeconds{2.0f};
    // The amount was drawn after this sequence started; it is known by now.
    startSequence(countUp(shown_, coins));
    for (size_t i = 0; i < coinObjects().size(); ++i) {
        co_await WaitSeconds{world().random().range(0.1f, 0.2f)};
        const auto flying = coinObjects();
        TweenManager* manager = tweens(world());
        GameObject* icon = coinIcon.get();
        if (manager && icon && i < flying.size()) {
            manager->move(*flying[i], icon->position(), 0.5f).setEase(Ease::outBounce);
        }
    }
}

Sequence AnimatedCoins::countUp(int from, int amount) {
    for (int i = 1; i <= amount; ++i) {
        co_await NextFixedStep{};
        shown_ = from + i;
        if (totalEarning) totalEarning->text = std::to_string(shown_);
    }
}

}  // namespace pawline
