/*
 * Spins the prize wheel and checks what a spin costs, where it stops, what it pays and how the
 * panel rearms. Two routes lead to a prize: spinToStop lets the wheel turn until it rests, and
 * stopOn puts a chosen segment under the pin. Both look for SelectedGift in the world's log, so an
 * old entry would be mistaken for a new stop. The win counter is global and must be set before the
 * wheel shows, because showing it uses up four or more wins. The last tests repeat the spin in the
 * scenes that hold the panel.
 */
#include "meta/spining_wheel.h"

#include <gtest/gtest.h>

#include <map>

#include "common/global_values.h"
#include "common/saved_keys.h"
#include "meta/animated_coins.h"
#include "meta/store.h"
#include "support/menu_scene.h"
#include "platform/content/content.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_image.h"
#include "services/ads_manager.h"
#include "smash/smash_ui_manager.h"
#include "smash/wheel_pin.h"

namespace pawline {
namespace {

using test::MetaScene;

const std::string panel = "Canvas/SpinWheelPanel";
const std::string wheelPath = panel + "/WheelGroup/Wheel";

// The wheel over a hidden shop, as on the home screen.
struct WheelTest : ::testing::Test {
    std::unique_ptr<MetaScene> scene;
    // Points into the current scene, as do the segments, so both must be looked up again whenever
    // a scene is built or reloaded.
    SpiningWheel* wheel = nullptr;
    std::vector<GameObject*> segments;  ///< the wheel's segments, 0 at the top, counter-clockwise

    // Starts a new run with the wheel showing. The counter decides the cost of the first spin: 4
    // or more makes it free, less makes it cost an advertisement. A fixed seed makes the outcome
    // repeatable.
    void open(int counter, std::vector<std::pair<std::string, int>> presets = {}, unsigned long long seed = 1,
              const std::string& sceneName = "WheelTest") {
        scene.reset();
        // Set before the scene exists, because the wheel reads the counter as it shows; set later,
        // it would come too late for this showing.
        GlobalValues::spinWheelADCounter = counter;
        scene = std::make_unique<MetaScene>(sceneName, std::move(presets), seed);
        ASSERT_TRUE(scene->ok());
        wheel = &scene->component<SpiningWheel>(panel);
        const auto& children = scene->object(wheelPath).children();
        // Takes children 1 to 8, so segment i is child i + 1 of the wheel.
        segments.assign(children.begin() + 1, children.begin() + 9);  // child 0 is the wheel's face
    }
    // The counter outlives the scene, so a value left behind would change the cost of a spin in
    // the next test.
    void TearDown() override { GlobalValues::spinWheelADCounter = 0; }

    bool shown(const std::string& path) { return scene->object(path).activeInHierarchy(); }
    Rigidbody2D& body() { return scene->component<Rigidbody2D>(wheelPath); }
    // The segment under the pin, by its place on the wheel (0 at the top, counter-clockwise).
    int segmentUnderPin() {
        // Compares by identity with what the pin last met; the result is -1 if that is nothing or
        // is not one of the eight segments.
        GameObject* selected = wheel->wheelPin->selectedObject.get();
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i] == selected) return static_cast<int>(i);
        }
        return -1;
    }
    // Spins for free and runs until the wheel has stopped; the segment it stopped on.
    int spinToStop() {
        // Needs a free spin. Otherwise the click opens the advertisement panel, the wheel stays
        // still and the wait runs out.
        scene->click(panel + "/SpinButton");
        // The limit is 1200 frames, 20 s at 60 frames a second. The log must hold no SelectedGift
        // from an earlier spin, or the loop ends before the wheel has turned.
        for (int frame = 0; frame < 60 * 20 && !scene->world().log().contains("SelectedGift"); ++frame) {
            scene->frames(1);
        }
        EXPECT_TRUE(scene->world().log().contains("SelectedGift")) << "still turning after 20 s";
        return segmentUnderPin();
    }
    // Ends a spin on the given segment, as if the wheel had just come to rest there.
    void stopOn(int segment) {
        scene->frames(3);  // the pin has met the segment under it at the start
        GameObject* s = segments.at(segment);
        // The selection has to be in place before the wheel is seen at rest, since the next frame
        // chooses the prize from it. With spined set and no angular velocity, that frame takes the
        // spin as finished.
        wheel->wheelPin->selectedObject = Ref<GameObject>(scene->world().shared(*s));
        wheel->spined = true;
        body().setAngularVelocity(0.0f);
        scene->frames(1);
        ASSERT_TRUE(scene->world().log().contains("SelectedGift"));
        // The flight adds up to 3.5 s, and the extra 0.05 s makes sure the payment has happened
        // when the caller looks.
        scene->seconds(3.55f);  // the prize's flight: 1 + 1 + 1 + 0.5 s, then the prize is paid
    }
};

TEST_F(WheelTest, FourWinsGiveAFreeSpinAndResetTheCountOtherwiseASpinCostsAnAdvertisement) {
    struct Case {
        int counter;
        bool free;
        int counterAfter;
    };
    // The values 3 and 4 sit on either side of the limit. The 7 shows that a free spin clears the
    // whole count and does not just take four off, which would leave 3.
    for (const Case& c : {Case{0, false, 0}, Case{3, false, 3}, Case{4, true, 0}, Case{7, true, 0}}) {
        SCOPED_TRACE(c.counter);
        open(c.counter);
        EXPECT_EQ(GlobalValues::spinWheelADCounter, c.counterAfter)
            << "the counter is reset as the wheel shows";
        EXPECT_EQ(shown(panel + "/SpinButton/AdBadge"), !c.free);
        EXPECT_TRUE(shown(panel + "/NoThanks"));
        scene->click(panel + "/SpinButton");
        EXPECT_EQ(shown(panel + "/SpinAdPanel"), !c.free);
        // Gives the physics time to act on the click before the speed is read.
        scene->frames(2);
        if (c.free) {
            EXPECT_GT(body().angularVelocity(), 1.0f);
            EXPECT_FALSE(shown(panel + "/SpinButton"));
            EXPECT_FALSE(shown(panel + "/NoThanks"));
        } else {
            EXPECT_EQ(body().angularVelocity(), 0.0f);
            // Declining the offer leaves the wheel armed.
            scene->click(panel + "/SpinAdPanel/Window/Close");
            EXPECT_FALSE(shown(panel + "/SpinAdPanel"));
            EXPECT_TRUE(shown(panel + "/SpinButton"));
        }
    }
}

TEST_F(WheelTest, SameSeedStopsOnTheSameSegmentAndTwoHundredSeedsReachEverySegment) {
    // Fresh runs under one seed stop alike.
    open(4, {}, 7, "WheelOnlyTest");
    // A segment number and not a pointer is kept, because the next open destroys this scene and
    // its objects.
    const int first = spinToStop();
    open(4, {}, 7, "WheelOnlyTest");
    EXPECT_EQ(spinToStop(), first);

    // Then one run takes the seeds in turn, the scene built afresh after each reseeding: starting the
    // whole game 200 times would spend its time making the sounds.
    std::map<int, int> reached;
    for (unsigned long long seed = 1; seed <= 200; ++seed) {
        scene->world().random().setSeed(seed);
        // spinToStop would otherwise find the SelectedGift of the previous seed and return at
        // once.
        scene->world().log().clear();
        // Each showing resets the counter to 0, so it needs its four wins back for the next free
        // spin.
        GlobalValues::spinWheelADCounter = 4;
        std::string error;
        ASSERT_TRUE(scene->world().loadSceneNow("WheelOnlyTest", error)) << error;
        scene->frames(1);
        // Loading the scene replaced the wheel and its segments, so the old pointers must not be
        // used any more.
        wheel = &scene->component<SpiningWheel>(panel);
        const auto& children = scene->object(wheelPath).children();
        segments.assign(children.begin() + 1, children.begin() + 9);
        ++reached[spinToStop()];
    }
    std::string table;
    for (auto [segment, count] : reached)
        table += " " + std::to_string(segment) + ":" + std::to_string(count);
    std::cout << "segments reached over 200 seeds (segment:spins):" << table << "\n";
    // The lookup adds a zero entry for a segment that was not reached, which then fails the check.
    // The key -1 is not touched here, so the count below still tells whether a spin ended on
    // nothing.
    for (int segment = 0; segment < 8; ++segment) EXPECT_GT(reached[segment], 0) << "segment " << segment;
    EXPECT_EQ(reached.count(-1), 0u) << "a spin ended with no segment under the pin";
}

TEST_F(WheelTest, SpinButtonStartsToPulseThreeSecondsAfterEachShowing) {
    open(0);
    // Counts the running tweens aimed at the button, so a pulse started twice would show as 2.
    auto pulses = [&] {
        int n = 0;
        for (const TweenInfo& t : tweens(scene->world())->tweens()) n += t.target == panel + "/SpinButton";
        return n;
    };
    scene->seconds(2.5f);
    EXPECT_EQ(pulses(), 0);
    // The total is now 3.5 s after the showing, past the three seconds of rest.
    scene->seconds(1.0f);
    EXPECT_EQ(pulses(), 1);
    // Shown again, it rests for three seconds and then pulses once, not twice over itself.
    scene->object(panel).setActive(false);
    scene->object(panel).setActive(true);
    scene->frames(1);
    EXPECT_EQ(pulses(), 0);
    // Hiding the panel in the middle of a pulse must not leave the button at a swollen or shrunken
    // size.
    EXPECT_EQ(scene->object(panel + "/SpinButton").localScale().x, 1.0f);
    scene->seconds(3.5f);
    EXPECT_EQ(pulses(), 1);
}

TEST_F(WheelTest, SkinSegmentGivesALockedDogAndRefreshesTheShopsDogGrid) {
    open(4, {{"dog1", 1}, {"dog3", 1}, {"dog4", 1}});
    const std::vector<int> locked = wheel->lockedIndex;
    // Dogs 1, 3 and 4 are saved as owned, which leaves 2 and 5. Dog 0 is not in the list although
    // nothing was saved for it.
    EXPECT_EQ(locked, (std::vector<int>{2, 5}));
    stopOn(2);  // a "skin" segment
    // Zero can stand for no win because dog 0 is not among the locked ones.
    int won = 0;
    for (int d : locked) {
        if (Prefs::getInt(keys::dog(d)) == 1) won = d;
    }
    ASSERT_NE(won, 0) << "no locked dog was given";
    EXPECT_EQ(Prefs::getInt(keys::currentDog), 0) << "the dog is given, not selected";
    EXPECT_TRUE(shown(panel + "/ItemSparkle"));
    EXPECT_TRUE(shown(panel + "/ImageUnLocked"));
    EXPECT_EQ(scene->component<UIImage>(panel + "/ImageUnLocked").sprite, "dog/" + std::to_string(won));
    EXPECT_FALSE(shown(panel + "/CoinShower"));
    // The shop's grid already shows the dog as owned.
    const std::string item = "Canvas/StorePanel/Window/Grid/Content/Item" + std::to_string(won);
    EXPECT_TRUE(scene->component<Button>(item).interactable);
    EXPECT_FALSE(scene->object(item + "/DogLock").activeSelf());
}

TEST_F(WheelTest, OtherSegmentsGiveADogOneTimeInFive) {
    open(0);
    int dogs = 0, showers = 0;
    for (int draw = 0; draw < 100; ++draw) {
        // Undoes the previous draw: a dog given or a shower left showing would be counted again in
        // this one. The list of locked dogs is filled up again for the same reason.
        for (int d = 1; d < 6; ++d) Prefs::setInt(keys::dog(d), 0);
        scene->object(panel + "/CoinShower").setActive(false);
        wheel->lockedIndex = {1, 2, 3, 4, 5};
        wheel->Gift();
        bool dog = false;
        for (int d = 1; d < 6; ++d) dog = dog || Prefs::getInt(keys::dog(d)) == 1;
        dogs += dog;
        showers += shown(panel + "/CoinShower");
        // Exactly one of the two must hold, so both prizes at once fail just as neither does.
        EXPECT_NE(dog, shown(panel + "/CoinShower")) << "one prize, a dog or coins";
    }
    std::cout << "100 draws: " << dogs << " dogs, " << showers << " coin showers\n";
    // One in five means about 20 dogs in 100 draws, with a standard deviation of 4. The bounds of
    // 8 and 35 lie three or more deviations away, wide enough for ordinary chance but not for a
    // rule that gives a dog every time or not at all.
    EXPECT_GE(dogs, 8);
    EXPECT_LE(dogs, 35);
    // With no dog left to give, every draw is coins.
    for (int draw = 0; draw < 20; ++draw) {
        scene->object(panel + "/CoinShower").setActive(false);
        wheel->lockedIndex.clear();
        wheel->Gift();
        EXPECT_TRUE(shown(panel + "/CoinShower"));
    }
}

TEST_F(WheelTest, EveryDogOwnedTurnsASkinSegmentIntoCoins) {
    open(4, {{"dog1", 1}, {"dog2", 1}, {"dog3", 1}, {"dog4", 1}, {"dog5", 1}});
    EXPECT_TRUE(wheel->lockedIndex.empty());
    // Segment 6 is a skin segment like 2, but with no locked dog left it has to fall back to
    // coins.
    stopOn(6);
    EXPECT_TRUE(shown(panel + "/CoinShower"));
    EXPECT_FALSE(shown(panel + "/ItemSparkle"));
}

TEST_F(WheelTest, CoinSegmentPaysTheWholeShowerAtOnceAndTheWheelRearmsAfterThePrize) {
    open(4, {{"coins", 500}});
    stopOn(0);
    ASSERT_TRUE(shown(panel + "/CoinShower"));
    const int amount = scene->component<AnimatedCoins>(panel + "/CoinShower").coins;
    EXPECT_GE(amount, 10);
    EXPECT_LE(amount, 199);
    // The balance is read while the shower is still showing, so the payment cannot depend on the
    // coins finishing their flight.
    EXPECT_EQ(Prefs::getInt(keys::coins), 500 + amount) << "credited in full when won";
    for (int d = 1; d < 6; ++d) EXPECT_EQ(Prefs::getInt(keys::dog(d)), 0);
    // Child 1 is segment 0, the one that just won. A prize put back at another position would
    // shift the numbering that segments relies on.
    EXPECT_EQ(scene->object(panel + "/WheelGroup/Wheel").children().at(1)->name(), "coins")
        << "the prize went back to its place on the wheel";
    // stopOn ended about 0.05 s after the prize, so this reaches some 5.03 s, just after the panel
    // closes. The 0.1 s further down then covers its return.
    scene->seconds(4.98f);
    EXPECT_FALSE(shown(panel)) << "the panel closes 5 s after the prize";
    EXPECT_EQ(Prefs::getInt(keys::coins), 500 + amount) << "closing the shower early loses nothing";
    scene->seconds(0.1f);
    EXPECT_TRUE(shown(panel)) << "and comes back armed";
    EXPECT_FALSE(shown(panel + "/CoinShower"));
    EXPECT_TRUE(shown(panel + "/WheelGroup/Pin"));
    EXPECT_TRUE(shown(panel + "/SpinButton/AdBadge"))
        << "after a free spin the next one costs an advertisement";
    EXPECT_NEAR(body().gameObject().rotation(), 0.0f, 1e-5f);
}

// The tabs share the same item objects. If a won dog refreshed the grid as dogs while bees are
// showing, the bee with the same number would look owned.
TEST_F(WheelTest, DogWonWhileTheShopShowsBeesLeavesTheBeeGridLocked) {
    open(4, {{"coins", 0}});
    Store& store = scene->component<Store>("Canvas/StorePanel");
    scene->object("Canvas/StorePanel").setActive(true);
    scene->frames(1);
    store.OnClickBees();
    stopOn(2);
    int won = 0;
    for (int d = 1; d < 6; ++d) {
        if (Prefs::getInt(keys::dog(d)) == 1) won = d;
    }
    ASSERT_NE(won, 0);
    const std::string item = "Canvas/StorePanel/Window/Grid/Content/Item" + std::to_string(won);
    EXPECT_FALSE(scene->component<Button>(item).interactable) << "bee " << won << " is not owned";
    EXPECT_TRUE(scene->object(item + "/BeeLock").activeSelf());
    // Going back to the dogs redraws the items from the saved unlocks, and the won dog appears as
    // owned.
    store.OnClickDogs();
    EXPECT_TRUE(scene->component<Button>(item).interactable);
}

TEST_F(WheelTest, HomeScreenOpensTheWheelWithAFreeSpinAfterFourWins) {
    const std::string slot = "Canvas/SpinWheelSlot";
    const std::string home = slot + "/SpinWheelPanel";
    struct Case {
        int counter;
        bool opens;
    };
    // One win short of four keeps the wheel closed and leaves the count alone; the fourth opens it
    // and sets the count to 0.
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.counter);
        scene.reset();
        GlobalValues::spinWheelADCounter = c.counter;
        scene = std::make_unique<MetaScene>("Home");
        ASSERT_TRUE(scene->ok());
        scene->frames(2);
        EXPECT_EQ(shown(home), c.opens);
        EXPECT_EQ(GlobalValues::spinWheelADCounter, c.opens ? 0 : c.counter);
        if (!c.opens) continue;
        EXPECT_FALSE(shown(home + "/SpinButton/AdBadge"));
        scene->click(home + "/SpinButton");
        scene->frames(2);
        EXPECT_GT(scene->component<Rigidbody2D>(home + "/WheelGroup/Wheel").angularVelocity(), 1.0f);
        for (int frame = 0; frame < 60 * 20 && !scene->world().log().contains("SelectedGift"); ++frame)
            scene->frames(1);
        EXPECT_TRUE(scene->world().log().contains("SelectedGift"));
        // Declining the next spin closes the wheel through the home screen, which shows its logo again.
        scene->seconds(9.0f);
        // The 9 s cover the 3.5 s flight, the 5 s until the panel closes and its return a moment
        // later, so the wheel is armed again by now.
        ASSERT_TRUE(shown(home + "/NoThanks"));
        scene->click(home + "/NoThanks");
        EXPECT_FALSE(shown(slot));
        EXPECT_TRUE(shown("Canvas/Home/Logo"));
    }
}

TEST_F(WheelTest, HomeScreensVideoOfferOpensTheWheelWithTheSpinItPaidFor) {
    const std::string home = "Canvas/SpinWheelSlot/SpinWheelPanel";
    // One win is too few for a free spin, so a missing badge later on can only come from the
    // video.
    GlobalValues::spinWheelADCounter = 1;
    scene = std::make_unique<MetaScene>(
        "Home", std::vector<std::pair<std::string, int>>{}, 1,
        std::vector<std::pair<std::string, std::string>>{{"ads.fill-rate", "1"},
                                                         {"ads.latency", "0.2"},
                                                         {"ads.rewarded-seconds", "1"},
                                                         {"ads.auto-close", "true"}});
    ASSERT_TRUE(scene->ok());
    // Adds the manager only if the scene did not bring one, so that there are not two of them.
    if (!AdsManager::instance) {
        std::string error;
        auto prefab = scene->world().service<Content>()->loadPrefab("Prefabs/AdsManager", error);
        ASSERT_TRUE(prefab) << error;
        scene->world().instantiate(*prefab);
    }
    scene->seconds(8.0f);  // the network starts and the start-up pass loads the video
    scene->click("Canvas/Home/SpinButton");
    scene->click("Canvas/SpinWheelADPanel/Card/Yes");
    // Waits up to 10 s, since the wheel opens only after the one-second video has run and closed
    // itself.
    for (int frame = 0; frame < 60 * 10 && !shown(home); ++frame) scene->frames(1);
    ASSERT_TRUE(shown(home)) << "the video's reward opens the wheel";
    EXPECT_FALSE(shown(home + "/SpinButton/AdBadge")) << "the spin was paid for by the video";
    EXPECT_EQ(GlobalValues::spinWheelADCounter, 1) << "a bought spin does not use up Vidu Re Rivar wins";
    scene->click(home + "/SpinButton");
    scene->frames(2);
    EXPECT_FALSE(shown(home + "/SpinAdPanel"));
    EXPECT_GT(scene->component<Rigidbody2D>(home + "/WheelGroup/Wheel").angularVelocity(), 1.0f);
    // The next spin is not free again.
    for (int frame = 0; frame < 60 * 20 && !shown(home + "/NoThanks"); ++frame) scene->frames(1);
    scene->seconds(9.0f);
    // The video paid for one spin, and the counter at 1 is still below four, so the badge is back.
    EXPECT_TRUE(shown(home + "/SpinButton/AdBadge"));
}

TEST_F(WheelTest, ViduReRivarShowsTheWheelWithAFreeSpinAndNoThanksClosesIt) {
    const std::string slot = "Canvas/SpinWheelSlot";
    const std::string placed = slot + "/SpinWheelPanel";
    GlobalValues::spinWheelADCounter = 4;
    scene = std::make_unique<MetaScene>("ViduReRivar");
    ASSERT_TRUE(scene->ok());
    GameObject* camera = scene->world().mainCamera();
    ASSERT_NE(camera, nullptr);
    SmashUIManager* smash = camera->getComponent<SmashUIManager>();
    ASSERT_NE(smash, nullptr);
    // Called directly, which saves playing four rounds; the counter set above stands in for the
    // wins.
    smash->SpinWheelPanel();  // as the fourth win does
    scene->frames(1);
    ASSERT_TRUE(shown(placed));
    EXPECT_EQ(GlobalValues::spinWheelADCounter, 0);
    EXPECT_FALSE(shown(placed + "/SpinButton/AdBadge"));
    scene->click(placed + "/SpinButton");
    scene->frames(2);
    EXPECT_GT(scene->component<Rigidbody2D>(placed + "/WheelGroup/Wheel").angularVelocity(), 1.0f);
    for (int frame = 0; frame < 60 * 20 && !scene->world().log().contains("SelectedGift"); ++frame)
        scene->frames(1);
    ASSERT_TRUE(scene->world().log().contains("SelectedGift"));
    scene->seconds(9.0f);
    ASSERT_TRUE(shown(placed + "/NoThanks"));
    scene->click(placed + "/NoThanks");
    // Declining hides the whole slot and not just the panel inside it.
    EXPECT_FALSE(shown(slot));
}

}  // namespace
}  // namespace pawline
