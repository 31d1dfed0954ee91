#include "meta/animated_coins.h"

#include <algorithm>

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
    count(-coins);
    if (totalEarning) totalEarning->text = std::to_string(shown_);
}

void AnimatedCoins::onDisable() {
    // Hidden before its count ended: the other labels show the whole balance at once.
    count(pending_);
}

void AnimatedCoins::count(int counted) {
    pending_ -= counted;
    uncounted_ -= counted;
}

std::vector<GameObject*> AnimatedCoins::coinObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* child : gameObject().children()) {
        // Children without a child of their own are skipped, so an index into this list need not
        // match the child index.
        if (GameObject* coin = child->child(0)) out.push_back(coin);
    }
    return out;
}

Sequence AnimatedCoins::scaleIn() {
    for (GameObject* coin : coinObjects()) {
        coin->setLocalScale({0.0f, 0.0f, 0.0f});
        // Also brings back coins that an earlier showing left at the counter.
        coin->setLocalPosition({0.0f, 0.0f, 0.0f});
    }
    co_await EndOfFrame{};
    // Coins are looked up afresh after every wait: no object pointer is kept across frames.
    for (size_t i = 0; i < coinObjects().size(); ++i) {
        if (TweenManager* manager = tweens(world())) {
            manager->scale(*coinObjects()[i], 1.0f, 0.35f).setEase(Ease::outBack);
        }
        // Shorter than the 0.35 s pop, so neighbouring coins overlap: the second starts while the
        // first is still growing.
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
        // The loop tested i before the wait and the children may have changed since, so it is
        // tested again against the fresh list.
        if (manager && icon && i < flying.size()) {
            manager->move(*flying[i], icon->position(), 0.5f).setEase(Ease::outBounce);
        }
    }
}

Sequence AnimatedCoins::countUp(int from, int amount) {
    // One coin per physics step, quicker for a large shower: it ends within two seconds, before the panel
    // that showed it closes.
    const int step = std::max(1, (amount + 99) / 100);
    for (int done = 0; done < amount;) {
        co_await NextFixedStep{};
        const int counted = std::min(step, amount - done);
        done += counted;
        count(counted);
        shown_ = from + done;
        if (totalEarning) totalEarning->text = std::to_string(shown_);
    }
}

}  // namespace pawline
