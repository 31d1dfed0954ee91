/*
 * Runs a three-tab item shop whose whole state lives in saved preferences, so the screen is
 * redrawn from them after each change. A tab change sets the tab flags, puts the tab's pictures on
 * the shared buttons, locks them, reopens the owned ones and marks the chosen one. An unlock
 * request either spends coins at once or opens the advertisement panel; the accepted advertisement
 * comes back through a callback and a queued job to write the same kind of flag. selectedIndex
 * carries the item across that wait.
 */
#include "meta/store.h"

#include "common/audio_manager.h"
#include "common/coin_wallet.h"
#include "common/menu_support.h"
#include "common/saved_keys.h"
#include "common/skin_choice.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_particle_burst.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/main_thread_queue.h"

namespace pawline {

namespace {

// These words are also the prefixes of the saved unlock flags, so item 3 of the dogs is kept under
// "dog3". Changing one would leave players' existing unlocks unread.
const std::string dogWord = "dog";
const std::string beeWord = "bee";
const std::string hiveWord = "hive";

void rewardSound() {
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->rewardSound)
        audio->rewardSound->play();
}

// Any word other than the bee and hive ones falls back to the dog key, the same fallback as in
// category(), pictures() and priceLabels().
std::string selectionKey(const std::string& word) {
    if (word == beeWord) return std::string(keys::currentBee);
    if (word == hiveWord) return std::string(keys::currentHive);
    return std::string(keys::currentDog);
}

}  // namespace

void registerStoreActions(UiActions& actions) {
    actions.add<Store>("Store.OnClickDogs", [](Store& s, const std::string&) { s.OnClickDogs(); });
    actions.add<Store>("Store.OnClickBees", [](Store& s, const std::string&) { s.OnClickBees(); });
    actions.add<Store>("Store.OnClickHive", [](Store& s, const std::string&) { s.OnClickHive(); });
    actions.add<Store>("Store.OnClickYes", [](Store& s, const std::string&) { s.OnClickYes(); });
    actions.add<Store>("Store.OpenADPanel", [](Store& s, const std::string&) { s.OpenADPanel(); });
    const std::pair<const char*, void (Store::*)(int)> indexed[] = {
        {"Store.UnLockDogs", &Store::UnLockDogs},
        {"Store.UnLockBees", &Store::UnLockBees},
        {"Store.UnLockHives", &Store::UnLockHives},
        {"Store.Select", &Store::Select}};
    for (const auto& [name, method] : indexed) {
        // The method pointer is copied into the lambda because the action outlives this function
        // and its local table. An argument that yields no index leaves the store untouched.
        actions.add<Store>(name, [method = method](Store& s, const std::string& arg) {
            if (auto index = actionInt(s, arg)) (s.*method)(*index);
        });
    }
}

namespace {

// An index outside the list gives null just as an unset reference does, so callers need a single
// test.
GameObject* objectAt(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

}  // namespace

void Store::fields(FieldVisitor& v) {
    v("adPanel", adPanel);
    v("scrollView", scrollView);
    v("selected", selected);
    v("buttons", buttons);
    v("dogs", dogs);
    v("bees", bees);
    v("hives", hives);
    v("btnSelected", btnSelected);
    v("btnUnSelected", btnUnSelected);
    v("coins", coins);
    v("dogPrices", dogPrices);
    v("beePrices", beePrices);
    v("hivePrices", hivePrices);
    v("leavesParticle", leavesParticle);
    v("btns", btns);
    v("prices", prices);
    v("isBee", isBee);
    v("isHive", isHive);
    v("selectedIndex", selectedIndex);
}

// Follows the same order as showTab for the dog tab: pictures, then locks, then owned items, then
// the marker.
void Store::start() {
    SelectButton(0);
    AssignSprites(dogs);
    InitializeButtons(dogWord);
    CheackIsUnLocked(dogWord);
    SelectedButton();
}

// Reads the balance again on every update, so coins won or spent elsewhere reach the label without
// any notification.
void Store::update() {
    // A balance below zero can only come from a damaged store; the shop shows and keeps 0.
    int balance = Prefs::getInt(keys::coins);
    if (balance < 0) {
        balance = 0;
        Prefs::setInt(keys::coins, 0);
    }
    if (UIText* label = coins.get()) label->text = std::to_string(balance);
}

std::string Store::category() const {
    if (isBee) return beeWord;
    if (isHive) return hiveWord;
    return dogWord;
}

const std::vector<std::string>& Store::pictures(const std::string& word) const {
    if (word == beeWord) return bees;
    if (word == hiveWord) return hives;
    return dogs;
}

const std::vector<Ref<GameObject>>& Store::priceLabels(const std::string& word) const {
    if (word == beeWord) return beePrices;
    if (word == hiveWord) return hivePrices;
    return dogPrices;
}

// With 9 pictures and 6 buttons this gives 6, so a selection is never looked up beyond what the
// grid can show.
int Store::shownItems() const {
    return static_cast<int>(std::min(pictures(category()).size(), buttons.size()));
}

void Store::OnClickDogs() {
    showTab(dogWord, 0, false, false);
}

void Store::OnClickBees() {
    showTab(beeWord, 1, true, false);
}

void Store::OnClickHive() {
    showTab(hiveWord, 2, false, true);
}

void Store::showTab(const std::string& word, int tab, bool bee, bool hive) {
    playButtonSound();
    SelectButton(tab);
    // Going off and on again makes the grid's contents pass through being hidden and shown at
    // every tab change, even when the tab tapped is the one already open.
    if (GameObject* grid = scrollView.get()) {
        grid->setActive(false);
        grid->setActive(true);
    }
    // The flags must change before the calls below: CheackIsUnLocked compares its word with
    // category(), and SelectedButton picks its saved key from it. With the old flags, owned items
    // would stay locked and the marker would follow the previous tab.
    isBee = bee;
    isHive = hive;
    AssignSprites(pictures(word));
    InitializeButtons(word);
    CheackIsUnLocked(word);
    SelectedButton();
}

void Store::SelectButton(int tab) {
    for (int i = 0; i < static_cast<int>(btns.size()); ++i) {
        GameObject* b = btns[i].get();
        UIImage* image = b ? b->getComponent<UIImage>() : nullptr;
        if (image) image->sprite = i == tab ? btnSelected : btnUnSelected;
    }
}

void Store::AssignSprites(const std::vector<std::string>& images) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        GameObject* b = buttons[i].get();
        if (!b) continue;
        // Buttons beyond the tab's pictures are hidden, not left with another tab's picture: with
        // 6 pictures and 9 buttons, buttons 6 to 8 go away.
        if (i >= images.size()) {
            b->setActive(false);
            continue;
        }
        b->setActive(true);
        // A button without children carries the picture itself.
        GameObject* holder = b->child(0) ? b->child(0) : b;
        if (UIImage* picture = holder->getComponent<UIImage>()) picture->sprite = images[i];
    }
}

// Locks every item but the first and shows the badge of the given category, without looking at
// what is owned. CheackIsUnLocked has to follow, or bought items would stay locked.
void Store::InitializeButtons(const std::string& word) {
    if (UIText* label = coins.get()) label->text = std::to_string(Prefs::getInt(keys::coins));
    // The number is the index of the badge child, since child 0 is the picture: dogs use 1, bees
    // 2, hives 3. Zero marks an unknown word, which is logged for each button and leaves the
    // badges as they were.
    const int badge = word == dogWord ? 1 : word == beeWord ? 2 : word == hiveWord ? 3 : 0;
    for (size_t i = 1; i < buttons.size(); ++i) {
        GameObject* b = buttons[i].get();
        if (!b) continue;
        if (Button* button = b->getComponent<Button>()) button->interactable = false;
        if (badge == 0) {
            world().log().error("Wrong String");
            continue;
        }
        for (int child = 1; child <= 3; ++child) {
            if (GameObject* c = b->child(child)) c->setActive(child == badge);
        }
    }
}

void Store::CheackIsUnLocked(const std::string& word) {
    // The grid holds the shown tab's items only: another category's unlocks (a dog won on the wheel
    // while the bee tab is shown) wait until that tab is shown, or the grid would offer a bee not owned.
    const bool shownTab = word == category();
    // Starts at 1 because item 0 is free and has neither a lock nor an unlock flag to read.
    for (size_t i = 1; shownTab && i < buttons.size(); ++i) {
        GameObject* b = buttons[i].get();
        if (!b || Prefs::getInt(word + std::to_string(i)) != 1) continue;
        if (Button* button = b->getComponent<Button>()) button->interactable = true;
        for (int child = 1; child <= 3; ++child) {
            if (GameObject* c = b->child(child)) c->setActive(false);
        }
    }
    const auto& labels = priceLabels(word);
    for (size_t k = 0; k < labels.size(); ++k) {
        GameObject* o = labels[k].get();
        UIText* label = o ? o->getComponent<UIText>() : nullptr;
        // Labels start at the first priced item, so label 0 shows prices[1] and label 4 shows
        // prices[5]. A label with no matching price is blanked.
        if (label) label->text = k + 1 < prices.size() ? std::to_string(prices[k + 1]) : std::string();
    }
}

void Store::SelectedButton() {
    playButtonSound();
    for (const auto& marker : selected) {
        if (GameObject* m = marker.get()) m->setActive(false);
    }
    // The marker comes from the saved choice, limited by the number of items shown; an index
    // without a marker leaves them all hidden.
    const int index = selectedSkin(selectionKey(category()), shownItems(), world().log());
    if (GameObject* m = objectAt(selected, index)) m->setActive(true);
}

void Store::UnLockDogs(int index) {
    unLock(dogWord, index);
}

void Store::UnLockBees(int index) {
    unLock(beeWord, index);
}

void Store::UnLockHives(int index) {
    unLock(hiveWord, index);
}

// Common path of the three unlock controls. The index is remembered first because the
// advertisement's reward arrives later without one and reads selectedIndex instead.
void Store::unLock(const std::string& word, int index) {
    playButtonSound();
    selectedIndex = index;
    // Item 0 is refused here as it is never sold. With 9 prices and 9 buttons the accepted range
    // is 1 to 8.
    if (index < 1 || index >= static_cast<int>(prices.size()) || index >= static_cast<int>(buttons.size())) {
        world().log().error("Store: item " + std::to_string(index) + " of '" + word + "' has no price");
        return;
    }
    const std::string key = word + std::to_string(index);
    // An item already owned is never paid for again, however its control was reached.
    if (Prefs::getInt(key) == 1) {
        CheackIsUnLocked(word);
        return;
    }
    const int price = prices[index];
    // A balance equal to the price is enough: 500 coins buy an item of 500, while 499 open the
    // advertisement offer.
    if (CoinWallet::balance() < price) {
        OpenADPanel();
    } else {
        rewardSound();
        playUnlockBurst(index);
        // The skin and its price are saved together.
        Prefs::Transaction purchase;
        // The flag is written only if the coins were really taken, so a refused spend leaves the
        // item locked.
        if (CoinWallet::spend(price)) Prefs::setInt(key, 1);
    }
    // Runs after the transaction's scope has closed. When only the offer was opened no flag has
    // changed, and the item stays locked.
    CheackIsUnLocked(word);
}

void Store::playUnlockBurst(int index) {
    UIParticleBurst* burst = leavesParticle.get();
    GameObject* marker = objectAt(selected, index);
    if (!burst) return;
    // The selection marker lends its position even while hidden. Without one, the burst plays
    // wherever it last stood.
    if (marker) burst->gameObject().setPosition(marker->position());
    burst->play();
}

void Store::Select(int index) {
    // Saved before the redraw, because SelectedButton places the marker from this key and not from
    // an argument.
    Prefs::setInt(selectionKey(category()), index);
    SelectedButton();
}

void Store::OpenADPanel() {
    if (GameObject* panel = adPanel.get()) panel->setActive(true);
}

// The panel closes whether or not an advertisement can be requested; without an ads manager
// nothing else happens.
void Store::OnClickYes() {
    if (GameObject* panel = adPanel.get()) panel->setActive(false);
    if (AdsManager* ads = AdsManager::instance.get()) {
        // The callback holds a reference and not a bare pointer, since the store may be gone by
        // the time the advertisement ends.
        Ref<Store> self(std::static_pointer_cast<Store>(shared_from_this()));
        ads->ShowRewardedAd([self] {
            if (Store* store = self.get()) store->UnLockOnConplete();
        });
    }
}

// Queues the unlock instead of doing it inside the advertisement's callback, and looks the store
// up again when the job runs. No coins are spent on this path; the flag alone makes the item
// owned.
void Store::UnLockOnConplete() {
    Ref<Store> self(std::static_pointer_cast<Store>(shared_from_this()));
    MainThreadQueue::AddJob([self] {
        Store* store = self.get();
        if (!store) return;  // the home screen was left while the advertisement played
        rewardSound();
        store->playUnlockBurst(store->selectedIndex);
        const std::string word = store->category();
        Prefs::setInt(word + std::to_string(store->selectedIndex), 1);
        store->CheackIsUnLocked(word);
    });
}

}  // namespace pawline
