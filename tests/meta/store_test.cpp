/*
 * Works the shop through its tabs, locks and items, and compares buttons, badges and the selection
 * marker with the saved coins and unlocks. The three categories are shown through one set of item
 * objects, so the same path means another skin after a change of tab. Buying goes through the lock
 * and selecting through a separate tap on the item. Each test calls open first, which builds a new
 * scene from preset values, so it can start from a chosen balance, a set of unlocks or a damaged
 * selection.
 */
#include "meta/store.h"

#include <gtest/gtest.h>

#include "common/saved_keys.h"
#include "support/menu_scene.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_particle_burst.h"
#include "platform/ui/ui_text.h"
#include "services/main_thread_queue.h"

namespace pawline {
namespace {

using test::MetaScene;

const std::string panel = "Canvas/StorePanel";
const std::string content = panel + "/Window/Grid/Content";

// The path holds no category, so which skin it refers to depends on the tab that is showing.
std::string item(int i) {
    return content + "/Item" + std::to_string(i);
}

// The shop as the home screen holds it: the shipped panel template in a small scene of its own.
struct StoreTest : ::testing::Test {
    std::unique_ptr<MetaScene> scene;
    // Belongs to the scene and is replaced by each open, so no copy of it may be kept across that
    // call.
    Store* store = nullptr;

    void open(std::vector<std::pair<std::string, int>> presets = {}) {
        scene.reset();  // the old run lets go of the saved progress before the new one opens its own
        scene = std::make_unique<MetaScene>("StoreTest", std::move(presets));
        ASSERT_TRUE(scene->ok());
        store = &scene->component<Store>(panel);
    }
    bool takesTaps(int i) { return scene->component<Button>(item(i)).interactable; }
    // Reads the object's own switch and ignores its parents, so a badge can count as shown inside
    // a hidden item.
    bool shown(const std::string& path) { return scene->object(path).activeSelf(); }
    // Which of the three lock badges of item i are shown: "dog", "bee", "hive" or "" for none.
    std::string badges(int i) {
        // The words are joined, so two badges at once give a text such as "dogbee", which matches
        // no expected value.
        std::string out;
        const char* names[] = {"DogLock", "BeeLock", "HiveLock"};
        const char* words[] = {"dog", "bee", "hive"};
        for (int b = 0; b < 3; ++b) {
            if (shown(item(i) + "/" + names[b])) out += words[b];
        }
        return out;
    }
    // Returns -1 if no item is marked. It looks through all six items and does not stop at the
    // first, so a second marker is caught.
    int markerShown() {
        int found = -1;
        for (int i = 0; i < 6; ++i) {
            if (shown(item(i) + "/Selected")) {
                EXPECT_EQ(found, -1) << "two selection markers";
                found = i;
            }
        }
        return found;
    }
    int coins() { return Prefs::getInt(keys::coins); }
};

TEST_F(StoreTest, FreshInstallShowsItemZeroSelectedAndTheOthersLockedWithTheirTabsBadgeAndPrice) {
    open();
    struct Case {
        const char* tab;
        const char* word;
        const char* badgeObject;
        int items;
        const char* firstPicture;
    };
    // Dogs have six pictures, bees and hives five, so item 5 is visible on the dogs tab only.
    for (const Case& c :
         {Case{"DogsTab", "dog", "DogLock", 6, "dog/0"}, Case{"BeesTab", "bee", "BeeLock", 5, "bee/0"},
          Case{"HivesTab", "hive", "HiveLock", 5, "hive/0"}}) {
        SCOPED_TRACE(c.word);
        scene->click(panel + "/Window/" + c.tab);
        EXPECT_EQ(store->category(), c.word);
        EXPECT_EQ(scene->component<UIImage>(panel + "/Window/" + c.tab).sprite, "button/orange");
        EXPECT_EQ(scene->component<UIImage>(item(0) + "/Picture").sprite, c.firstPicture);
        EXPECT_TRUE(takesTaps(0));
        EXPECT_EQ(badges(0), "");
        EXPECT_EQ(markerShown(), 0);
        for (int i = 1; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown(item(i)), i < c.items) << "a category with fewer pictures hides the surplus";
            if (i >= c.items) continue;
            EXPECT_FALSE(takesTaps(i));
            EXPECT_EQ(badges(i), c.word);
            // The price goes by position alone: item 2 costs the same as a dog, a bee or a hive.
            EXPECT_EQ(scene->component<UIText>(item(i) + "/" + c.badgeObject + "/PriceTag/Price").text,
                      std::to_string(store->prices[i]));
        }
    }
    // The inactive tabs keep the inactive look.
    EXPECT_EQ(scene->component<UIImage>(panel + "/Window/DogsTab").sprite, "button/grey");
}

TEST_F(StoreTest, BuyingChargesThePriceExactlyOnceAndATooLowBalanceOffersTheAdvertisement) {
    struct Case {
        int balanceAbovePrice;
        bool bought;
    };
    // A balance equal to the price is enough and ends at 0, one coin less is refused and stays as
    // it was, and 650 more leaves 650.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{650, true}}) {
        SCOPED_TRACE(c.balanceAbovePrice);
        open();
        const int price = store->prices[2];
        ASSERT_GT(price, 0);
        // Written after the scene is up, since the price must be read from the shop first.
        Prefs::setInt(keys::coins, price + c.balanceAbovePrice);
        scene->click(item(2) + "/DogLock");
        EXPECT_EQ(Prefs::getInt(keys::dog(2)), c.bought ? 1 : 0);
        EXPECT_EQ(coins(), c.bought ? c.balanceAbovePrice : price + c.balanceAbovePrice);
        EXPECT_EQ(shown(panel + "/AdPanel"), !c.bought);
        EXPECT_EQ(takesTaps(2), c.bought);
        EXPECT_EQ(badges(2), c.bought ? "" : "dog");
        EXPECT_EQ(scene->component<UIParticleBurst>(panel + "/Leaves").isPlaying(), c.bought);
        // Reaching the unlock control again, however that happens, never charges a second time.
        const int after = coins();
        // The bought item is already owned, and the refused one is still a coin short, so the
        // balance must stay put in both cases.
        store->UnLockDogs(2);
        EXPECT_EQ(coins(), after);
    }
}

TEST_F(StoreTest, PurchaseLeavesTheSelectionUntilTheItemIsTapped) {
    open({{"coins", 1000}});
    scene->click(item(2) + "/DogLock");
    ASSERT_EQ(Prefs::getInt(keys::dog(2)), 1);
    EXPECT_EQ(coins(), 1000 - store->prices[2]);
    // Buying unlocks the skin but does not put it on; that takes the tap on the item below.
    EXPECT_EQ(Prefs::getInt(keys::currentDog), 0);
    EXPECT_EQ(markerShown(), 0);
    scene->click(item(2));
    EXPECT_EQ(Prefs::getInt(keys::currentDog), 2);
    EXPECT_EQ(markerShown(), 2);
    // A locked item does not take the tap.
    scene->click(item(3));
    EXPECT_EQ(Prefs::getInt(keys::currentDog), 2);
    EXPECT_EQ(markerShown(), 2);
}

TEST_F(StoreTest, TabsShareTheButtonsButNotTheirUnlocks) {
    open({{"coins", 5000}});
    scene->click(panel + "/Window/BeesTab");
    scene->click(item(3) + "/BeeLock");
    ASSERT_EQ(Prefs::getInt(keys::bee(3)), 1);
    // The first tap bought the bee through its lock, and this one selects it.
    scene->click(item(3));
    EXPECT_EQ(Prefs::getInt(keys::currentBee), 3);
    EXPECT_EQ(Prefs::getInt(keys::currentDog), 0);
    for (const char* tab : {"DogsTab", "HivesTab"}) {
        SCOPED_TRACE(tab);
        scene->click(panel + "/Window/" + tab);
        EXPECT_FALSE(takesTaps(3));
        EXPECT_NE(badges(3), "");
        // Bee 3 is the current bee, yet the marker on the other tabs stays at 0, because each
        // category keeps its own selection.
        EXPECT_EQ(markerShown(), 0);
    }
    EXPECT_EQ(Prefs::getInt(keys::dog(3)), 0);
    EXPECT_EQ(Prefs::getInt(keys::hive(3)), 0);
    scene->click(panel + "/Window/BeesTab");
    EXPECT_TRUE(takesTaps(3));
    EXPECT_EQ(markerShown(), 3);
}

TEST_F(StoreTest, AdvertisementUnlockGivesTheItemWithoutCharging) {
    open({{"coins", 30}});
    scene->click(panel + "/Window/HivesTab");
    scene->click(item(4) + "/HiveLock");
    ASSERT_TRUE(shown(panel + "/AdPanel"));
    // The call carries no argument, so the shop has to remember the item and category from the tap
    // on the lock.
    store->UnLockOnConplete();  // the rewarded advertisement's success action
    EXPECT_EQ(Prefs::getInt(keys::hive(4)), 0) << "the success action only posts the unlock";
    // The posted unlock is carried out as frames run, so nothing can be seen before this.
    scene->frames(2);
    EXPECT_EQ(Prefs::getInt(keys::hive(4)), 1);
    EXPECT_EQ(coins(), 30);
    EXPECT_TRUE(takesTaps(4));
    EXPECT_EQ(badges(4), "");
    // Had the category been lost on the way, the unlock could have landed on the dog with the same
    // number.
    EXPECT_EQ(Prefs::getInt(keys::dog(4)), 0);
}

TEST_F(StoreTest, NegativeBalanceIsShownAndKeptAsZero) {
    open({{"coins", -40}});
    scene->frames(1);
    // The correction reaches the saved value as well as the label, so the debt of 40 is gone and
    // not merely hidden.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(scene->component<UIText>(panel + "/Window/CoinBar/Coins").text, "0");
}

TEST_F(StoreTest, DamagedSelectionOutsideTheSkinsMarksSkinZeroAndIsNotWrittenBack) {
    struct Case {
        const char* key;
        const char* tab;
        int stored;
    };
    // Six dogs are numbered 0 to 5, so 6 is the first value outside. With five bees it is already
    // 5, which would still be a valid dog.
    for (const Case& c : {Case{"currentDog", "DogsTab", 6}, Case{"currentDog", "DogsTab", -3},
                          Case{"currentBee", "BeesTab", 5}, Case{"currentHive", "HivesTab", 99}}) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.stored);
        open({{c.key, c.stored}});
        scene->click(panel + "/Window/" + c.tab);
        EXPECT_EQ(markerShown(), 0);
        // The marker falls back to item 0 for display only, and the stored number stays as it was
        // found.
        EXPECT_EQ(Prefs::getInt(c.key), c.stored);
        EXPECT_TRUE(scene->logged(std::string("Saved '") + c.key + "' is " + std::to_string(c.stored)));
    }
}

TEST_F(StoreTest, ItemWithoutAPriceIsNeverSoldAndAWrongCategoryIsReported) {
    open({{"coins", 1000}});
    // Leaves prices for items 0 to 2 only. The 1000 coins rule out a low balance as the reason for
    // refusing item 4.
    store->prices.resize(3);
    store->UnLockDogs(4);
    EXPECT_EQ(Prefs::getInt(keys::dog(4)), 0);
    EXPECT_EQ(coins(), 1000);
    EXPECT_TRUE(scene->logged("item 4 of 'dog' has no price"));
    store->InitializeButtons("cat");
    EXPECT_TRUE(scene->world().log().contains("Wrong String"));
}

}  // namespace
}  // namespace pawline
