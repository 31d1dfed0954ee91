/*
 * Drives the ads manager against a simulated ad network and checks what it requested, showed,
 * logged and granted. A test starts the manager, with or without waiting for its first ads, then
 * calls it or reports focus and pause changes as the system would. Time moves on through frame,
 * seconds and runUntil, and the network's records and the log are read afterwards. Loads, rewards
 * and closes arrive in later frames, so a check placed before the time step sees the state without
 * them. Records pile up during a test, which is why many checks compare counts.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ads/ads_support.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui_text.h"

namespace pawline {
namespace {

using AdsManagerTest = AdsWorld;

TEST_F(AdsManagerTest, StartUpInitialisesThenLoadsItsFourAdsFiveSecondsIn) {
    start();
    frame();
    // The flag stays set until the load pass clears it, so it tells the two phases of start-up
    // apart.
    EXPECT_TRUE(ads->firsttime);
    ASSERT_FALSE(records("initialize").empty());
    EXPECT_EQ(records("request configuration").at(0).detail, "max content rating: G, child-directed: true");
    // One second is enough for the adapters to report and well short of the load pass at five.
    seconds(1.0f);
    for (const char* adapter :
         {"com.google.android.gms.ads.MobileAds", "com.pawline.simulation.MediationPartnerAdapter",
          "com.pawline.simulation.VideoPartnerAdapter"}) {
        EXPECT_TRUE(logged(std::string("Adapter: ") + adapter + " is initialized.")) << adapter;
    }
    EXPECT_TRUE(records("request").empty()) << "nothing is requested before the load pass";
    // Together with the second above this makes 5.1 seconds, just past the load pass.
    seconds(4.1f);
    EXPECT_FALSE(ads->firsttime);
    std::vector<std::string> requested;
    for (auto& r : records("request")) requested.push_back(r.format + " " + r.unit);
    // Comparing whole vectors fixes the order and the number of requests as well as the units: a
    // swap or a fifth request fails.
    EXPECT_EQ(requested,
              (std::vector<std::string>{"banner " + ads->banner_id2, "appOpen " + ads->AppOpenAdUnitId,
                                        "interstitial " + ads->interstitialid_mediation,
                                        "rewarded " + ads->rewarded_mediation}));
    // Gives the four requests time to complete; until then the handles checked below may still be
    // empty.
    seconds(1.0f);
    EXPECT_TRUE(ads->_bannerViewsecond && ads->_bannerViewsecond->visible()) << "the bottom banner shows";
    EXPECT_FALSE(ads->_bannerView) << "banner one is never requested during play";
    EXPECT_TRUE(ads->appOpenAd && ads->interstitialAd_mediation && ads->rewardedAdMediation);
    EXPECT_TRUE(loggedStartingWith("Interstitial ad loaded with response : "));
    EXPECT_TRUE(loggedStartingWith("Rewarded ad loaded with response : "));
    EXPECT_TRUE(loggedStartingWith("App open ad loaded with response : "));
}

TEST_F(AdsManagerTest, TappingWatchVideoTwiceShowsOneAd) {
    startAndLoad();
    int granted = 0;
    ads->ShowRewardedAd([&] { ++granted; });
    // Adds 100 instead of 1 so that the total tells which action ran: 1 for the first alone, 100
    // for the second alone, 101 for both.
    ads->ShowRewardedAd([&] { granted += 100; });
    frames(2);
    EXPECT_EQ(records("show", "rewarded").size(), 1u) << "the second tap finds isShowing and does nothing";
    EXPECT_TRUE(ads->isShowing);
    EXPECT_EQ(ads->AppOpenCounter, 1);
    // The wait ends when the network reports the reward as earned; the two frames after it let the
    // manager pass it on to the action.
    ASSERT_TRUE(runUntil([&] { return sdk().rewardEarned(); }));
    frames(2);
    EXPECT_EQ(granted, 1) << "only the first tap's action runs";
}

TEST_F(AdsManagerTest, NoRewardedAdShowsNoVideoLoadsOneAndNeverRunsTheAction) {
    // No time passes after start, so the load pass has not run and there is no rewarded ad to
    // show.
    start();
    ASSERT_FALSE(ads->NoVideo->activeSelf());
    bool ran = false;
    ads->ShowRewardedAd([&] { ran = true; });
    EXPECT_TRUE(ads->NoVideo->activeSelf());
    EXPECT_TRUE(logged("rewarded reload ad High"));
    // The single request comes from the refused show itself, not from the start-up pass.
    ASSERT_EQ(records("request", "rewarded").size(), 1u);
    ASSERT_TRUE(runUntil([&] { return ads->rewardedAdMediation != nullptr; }));
    // Leaves time for a remembered action or a delayed show to turn up, so the checks below mean
    // that neither was kept.
    seconds(3.0f);
    EXPECT_FALSE(ran) << "the load completing does not show the ad or run the action";
    EXPECT_TRUE(records("show").empty());
}

TEST_F(AdsManagerTest, RewardRunsOnceOnTheMainThreadWhenWatchedToTheEndAndItsJobInTheNextDrain) {
    startAndLoad();
    const auto mainThread = std::this_thread::get_id();
    int actionRuns = 0;
    // Frame numbers are kept instead of flags, so that the test can tell the same frame from the
    // next one; 0 means not run yet.
    uint64_t actionFrame = 0;
    uint64_t jobFrame = 0;
    std::thread::id actionThread;
    ads->ShowRewardedAd([&] {
        ++actionRuns;
        actionFrame = world.time().frameCount;
        actionThread = std::this_thread::get_id();
        MainThreadQueue::AddJob([&] { jobFrame = world.time().frameCount; });
    });
    seconds(settings.ads.rewardedSeconds * 0.5f);
    EXPECT_EQ(actionRuns, 0) << "half a video earns nothing";
    // Stops in the frame in which the action ran, before the queue drains again, so the job's
    // frame must still be 0 below.
    ASSERT_TRUE(runUntil([&] { return actionRuns > 0; }, 5.0f));
    EXPECT_EQ(actionThread, mainThread);
    EXPECT_EQ(jobFrame, 0u) << "the granted work waits for the queue's drain";
    frame();
    EXPECT_EQ(jobFrame, actionFrame + 1) << "the job runs in the next frame's drain";
    EXPECT_TRUE(logged("reward given from controller"));
    EXPECT_TRUE(logged("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_FALSE(ads->successCallBack) << "empty between deliveries";
    // Closing after the reward and waiting two more seconds must not pay a second time.
    ASSERT_TRUE(press("FullScreen/Close"));
    seconds(2.0f);
    EXPECT_EQ(actionRuns, 1);
    EXPECT_FALSE(ads->isShowing);
    EXPECT_EQ(records("closed", "rewarded").at(0).detail, "watched to the end");
}

TEST_F(AdsManagerTest, ClosingARewardedVideoEarlyGrantsNothingAndReloads) {
    startAndLoad();
    // Kept so that the reload can be told from the ad just shown: a handle that is not null could
    // still be the old one.
    auto first = ads->rewardedAdMediation;
    bool ran = false;
    ads->ShowRewardedAd([&] { ran = true; });
    // Half a second is too short to earn the reward, so the close that follows counts as an early
    // one.
    seconds(0.5f);
    EXPECT_EQ(world.time().timeScale, 0.0f) << "the game stands still behind the ad";
    ASSERT_TRUE(press("FullScreen/Close"));
    frame();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(ads->isShowing);
    EXPECT_TRUE(logged("rewarded reload ad High from close"));
    // The close starts a new load by itself; the test asks for none.
    ASSERT_TRUE(runUntil([&] { return ads->rewardedAdMediation && ads->rewardedAdMediation != first; }));
    seconds(3.0f);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(records("reward").empty());
    EXPECT_EQ(records("closed", "rewarded").at(0).detail, "closed early, no reward");
}

TEST_F(AdsManagerTest, TheGamesSoundsPauseWhileAFullScreenAdShows) {
    startAndLoad();
    std::string error;
    content->addFolder(PAWLINE_TEST_DATA_DIR "/assets");
    auto prefab = content->loadPrefab("Prefabs/Tunes", error);
    ASSERT_TRUE(prefab) << error;
    GameObject& audio = world.instantiate(*prefab);
    auto* music = audio.findChild("Music")->getComponent<AudioSource>();
    auto* effect = audio.findChild("Win")->getComponent<AudioSource>();
    // Music is started and Win is left silent, so both sides are covered: a playing sound must
    // come back after the ad, and a silent one must not be started by the resume.
    music->play();
    ads->ShowAd();
    frame();
    EXPECT_FALSE(music->isPlaying()) << "paused behind the ad";
    EXPECT_FALSE(effect->isPlaying());
    // The close button appears after the countdown, and the extra tenth of a second steps past its
    // end.
    seconds(settings.ads.interstitialSeconds + 0.1f);
    ASSERT_TRUE(press("FullScreen/Close"));
    frame();
    EXPECT_TRUE(music->isPlaying()) << "back where it was";
    EXPECT_FALSE(effect->isPlaying()) << "a sound that was not playing stays quiet";
}

TEST_F(AdsManagerTest, InterstitialIsClosedOnlyAfterItsCountdownAndReloads) {
    startAndLoad();
    // Kept for two later checks: the reload message names this ad, and the new handle must differ
    // from it.
    auto shown = ads->interstitialAd_mediation;
    ads->ShowAd();
    frame();
    EXPECT_TRUE(world.findByPath("AdNetworkSimulation/FullScreen")->activeSelf());
    // A press reports whether it found something to press, so false here means that the button is
    // not there yet.
    EXPECT_FALSE(press("FullScreen/Close")) << "no close button during the countdown";
    seconds(settings.ads.interstitialSeconds + 0.1f);
    EXPECT_TRUE(press("FullScreen/Close"));
    frame();
    EXPECT_FALSE(world.findByPath("AdNetworkSimulation/FullScreen")->activeSelf());
    for (const char* line :
         {"Interstitial ad full screen content opened.", "Interstitial ad recorded an impression.",
          "Interstitial ad paid 6500 USD.", "Interstitial ad full screen content closed."}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    EXPECT_TRUE(logged("reloading ad from close" + shown->toString()));
    // The handle may be empty while the reload runs, so the wait asks for one that is both present
    // and new.
    ASSERT_TRUE(
        runUntil([&] { return ads->interstitialAd_mediation && ads->interstitialAd_mediation != shown; }));
}

TEST_F(AdsManagerTest, ReturningFromAnInterstitialShowsNoAppOpenButComingBackFromAnotherAppDoes) {
    // The simulation closes its ads by itself, so the test waits for the end instead of pressing
    // the button.
    settings.ads.autoClose = true;
    startAndLoad();
    ads->ShowAd();
    ASSERT_TRUE(runUntil([&] { return !ads->isShowing && !sdk().showing(); }));
    frames(2);
    // An interstitial makes the app lose and regain focus in the same four steps as a trip to
    // another app. The manager therefore has to tell the two apart by its own state, which is what
    // the rest of the test checks.
    EXPECT_EQ(lifecycle().reports(),
              (std::vector<std::string>{"focus-lost", "pause", "resume", "focus-gained"}));
    EXPECT_TRUE(records("show", "appOpen").empty()) << "back from an interstitial";
    EXPECT_EQ(ads->AppOpenCounter, 0);
    EXPECT_TRUE(logged("i am called"));

    // A while later the player leaves for another app and comes back.
    seconds(1.5f);
    // The four reports are sent by hand in the order seen above, with the banner checked between
    // pause and resume.
    lifecycle().reportFocus(false);
    lifecycle().reportPause(true);
    EXPECT_FALSE(ads->_bannerViewsecond->visible()) << "the banner hides on pause";
    lifecycle().reportPause(false);
    EXPECT_TRUE(logged("value of is showing from pauseFalse"));
    EXPECT_TRUE(ads->_bannerViewsecond->visible()) << "and comes back on resume";
    lifecycle().reportFocus(true);
    // No frame runs between the focus report and this check, so the ad must be shown from within
    // the report itself.
    ASSERT_EQ(records("show", "appOpen").size(), 1u) << "back from another app";
    // The lambda is called when the wait fails, and prints the network's records to show where the
    // sequence stopped.
    ASSERT_TRUE(runUntil([&] { return !sdk().showing(); })) << [&] {
        std::string all;
        for (auto& r : sdk().records())
            all += std::to_string(r.frame) + " " + r.event + " " + r.format + " " + r.detail + "\n";
        return all;
    }();
    // The next app-open ad has loaded meanwhile; coming back from this one does not show it.
    ASSERT_TRUE(runUntil([&] { return ads->appOpenAd && ads->appOpenAd->canShowAd(); }));
    seconds(2.0f);
    EXPECT_EQ(records("show", "appOpen").size(), 1u) << "no app-open ad after an app-open ad";
}

TEST_F(AdsManagerTest, TestModeWritesTheTestUnitsIntoTheUnitFields) {
    start();
    // Set after start and before the load pass, so the requests examined below come from the
    // direct calls in this test.
    ads->TestMode = true;
    // Each row pairs a load method with the field it must overwrite. The lambdas capture nothing,
    // so they convert to plain function pointers and get the manager as an argument.
    struct Case {
        const char* name;
        void (*load)(AdsManager&);
        std::string& (*field)(AdsManager&);
        const char* testUnit;
    };
    const Case cases[] = {
        {"LoadInterstitialAdHigh", [](AdsManager& m) { m.LoadInterstitialAdHigh(); },
         [](AdsManager& m) -> std::string& { return m.interstitialid_High; }, adTestUnits::interstitial},
        {"LoadInterstitialAdMedium", [](AdsManager& m) { m.LoadInterstitialAdMedium(); },
         [](AdsManager& m) -> std::string& { return m.interstitialid_medium; }, adTestUnits::interstitial},
        {"LoadInterstitialAdMediation", [](AdsManager& m) { m.LoadInterstitialAdMediation(); },
         [](AdsManager& m) -> std::string& { return m.interstitialid_mediation; }, adTestUnits::interstitial},
        {"LoadRewardedAdHigh", [](AdsManager& m) { m.LoadRewardedAdHigh(); },
         [](AdsManager& m) -> std::string& { return m.rewarded_id1; }, adTestUnits::rewarded},
        {"LoadRewardedAdMedium", [](AdsManager& m) { m.LoadRewardedAdMedium(); },
         [](AdsManager& m) -> std::string& { return m.rewarded_id2; }, adTestUnits::rewarded},
        {"LoadRewardedAdAll", [](AdsManager& m) { m.LoadRewardedAdAll(); },
         [](AdsManager& m) -> std::string& { return m.rewarded_id3; }, adTestUnits::rewarded},
        {"LoadRewardedAdMediation", [](AdsManager& m) { m.LoadRewardedAdMediation(); },
         [](AdsManager& m) -> std::string& { return m.rewarded_mediation; }, adTestUnits::rewarded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the load below writes into the field.
        const std::string configured = c.field(*ads);
        // Guards the check after the load: a field that held the test unit from the start would
        // pass it without anything being written.
        EXPECT_NE(configured, c.testUnit);
        c.load(*ads);
        EXPECT_EQ(c.field(*ads), c.testUnit) << "written into the field";
        // The newest record is read with no frame in between, so the request must go out during
        // the call.
        EXPECT_EQ(sdk().records().back().unit, c.testUnit) << "and requested";
    }
    // Banners and app-open keep their fields: banners use the test unit without writing it, app-open has
    // none.
    const std::string banner2 = ads->banner_id2;
    const std::string appOpen = ads->AppOpenAdUnitId;
    ads->RequestBannertTwo();
    EXPECT_EQ(sdk().records().back().unit, adTestUnits::banner);
    ads->RequestBanner3MediumRect();
    EXPECT_EQ(sdk().records().back().unit, adTestUnits::banner);
    ads->LoadAppOpenAd(ads->AppOpenAdUnitId);
    // App-open asks for its configured unit even in test mode, unlike the banners above.
    EXPECT_EQ(sdk().records().back().unit, appOpen);
    EXPECT_EQ(ads->banner_id2, banner2);
    EXPECT_FALSE(logged("id receieved from user")) << "test mode says nothing of the user's units";
}

TEST_F(AdsManagerTest, ALateLoadCompletionOverwritesTheNewerHandle) {
    start();
    // Equal minimum and maximum make the latency exact. The first request takes 2 seconds and the
    // second 0.2, so the one asked for last finishes first.
    sdk().settings().minLatency = sdk().settings().maxLatency = 2.0f;
    ads->LoadInterstitialAdMediation();
    sdk().settings().minLatency = sdk().settings().maxLatency = 0.2f;
    ads->LoadInterstitialAdMediation();
    // The first handle to appear belongs to the second request.
    ASSERT_TRUE(runUntil([&] { return ads->interstitialAd_mediation != nullptr; }));
    auto newer = ads->interstitialAd_mediation;
    // About 1.8 seconds later the slow first request completes and replaces it; the limit of 4
    // seconds leaves room for that.
    ASSERT_TRUE(runUntil([&] { return ads->interstitialAd_mediation != newer; }, 4.0f));
    // Serials follow completion, not request: the ad asked for first finished last and carries the
    // higher number.
    EXPECT_GT(ads->interstitialAd_mediation->serial(), newer->serial()) << "the later-completing ad wins";
    EXPECT_TRUE(ads->interstitialAd_mediation->canShowAd());
}

TEST_F(AdsManagerTest, OfflineEveryLoadFailsWithTheNetworkErrorAndTheGameGoesOn) {
    settings.reachability = Reachability::none;
    start();
    // Covers the load pass at five seconds and leaves two more for the failures to come back.
    seconds(7.0f);
    const std::string networkError = "Code: 2, Message: Network error., Domain: com.google.android.gms.ads";
    for (const char* prefix : {"interstitial ad failed to load an ad with error : ",
                               "Rewarded ad failed to load an ad with error : ",
                               "app open ad failed to load an ad with error : "}) {
        EXPECT_TRUE(logged(prefix + networkError)) << prefix;
    }
    for (const char* format : {"banner", "appOpen", "interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        // Exactly one failure per format also shows that a failed load is not retried on its own.
        ASSERT_EQ(records("failed", format).size(), 1u);
        EXPECT_EQ(records("failed", format)[0].detail, networkError);
    }
    EXPECT_FALSE(ads->interstitialAd_mediation || ads->rewardedAdMediation || ads->appOpenAd);
    EXPECT_TRUE(logged("Adapter: com.pawline.simulation.MediationPartnerAdapter not ready."));
    // Asking again starts another load that fails the same way; nothing shows and nothing waits.
    ads->ShowAd();
    EXPECT_TRUE(logged("reloading ad mediation"));
    seconds(1.0f);
    // One failure from the start-up pass and one from the ShowAd call above.
    EXPECT_EQ(records("failed", "interstitial").size(), 2u);
    EXPECT_FALSE(ads->isShowing);
    // Game time must still run, as a refused show has no ad whose closing would set it going
    // again.
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(AdsManagerTest, AFullScreenAdThatFailsToOpenDoesNotBlockTheNextOne) {
    startAndLoad();
    // Makes the next show fail although the ad is loaded, which is a different path from having no
    // ad.
    sdk().failNextShow(AdError{0, "The app is not in the foreground."});
    ads->ShowAd();
    // Set as soon as the show is asked for; the failure arrives a frame later and has to take it
    // back.
    EXPECT_TRUE(ads->isShowing);
    frame();
    EXPECT_TRUE(loggedStartingWith("Interstitial ad failed to open full screen content with error : "));
    EXPECT_FALSE(ads->isShowing) << "a failure to open clears isShowing, as a close does";
    ads->ShowAd();
    frame();
    EXPECT_NE(sdk().showing(), nullptr) << "the next ad is not refused";
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsHandles) {
    startAndLoad();
    AdsManager* first = ads;
    // Shared handles are kept so that the checks compare identity: a copy that loaded its own ads
    // into the first manager would change them.
    auto banner = ads->_bannerViewsecond;
    auto interstitial = ads->interstitialAd_mediation;
    world.loadScene("Second");
    frames(2);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_EQ(world.findObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(first->_bannerViewsecond, banner);
    EXPECT_EQ(first->interstitialAd_mediation, interstitial);
    // Longer than the five seconds to the load pass, so a copy that had survived would have made
    // its own requests by now.
    seconds(6.0f);
    // The single banner and the single initialisation are those of the first manager's start-up.
    EXPECT_EQ(records("banner created").size(), 1u) << "the copy never ran its own start-up";
    EXPECT_EQ(records("initialize").size(), 1u);
}

TEST_F(AdsManagerTest, MediumRectangleIsCreatedOnceAndThenShownAndHidden) {
    startAndLoad();
    ads->RequestBanner3MediumRect();
    ASSERT_TRUE(ads->_mediumrectbannerview);
    // Held by the test as well, because the manager drops its handle on destroy while the overlay
    // lookup at the end still needs the view.
    auto rect = ads->_mediumrectbannerview;
    ASSERT_TRUE(runUntil([&] { return rect->visible(); }, 2.0f));
    frame();
    // The object that the overlay draws is checked besides the manager's handle, so hiding must
    // really take the rectangle off the screen.
    GameObject* drawn = sdk().overlay()->bannerObject(*rect);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->activeInHierarchy());
    ads->HideBanner3MediumRect();
    frame();
    EXPECT_FALSE(drawn->activeInHierarchy());
    ads->RequestBanner3MediumRect();
    frame();
    // The second request finds the existing view and shows it; a new view would lose the loaded ad
    // and make the drawn object stale.
    EXPECT_EQ(ads->_mediumrectbannerview, rect) << "shown again, not replaced";
    EXPECT_TRUE(drawn->activeInHierarchy());
    ads->DestroyThreeMediumrect();
    // Lets the overlay catch up with the destroyed view before the lookup.
    frames(2);
    EXPECT_FALSE(ads->_mediumrectbannerview);
    EXPECT_EQ(sdk().overlay()->bannerObject(*rect), nullptr);
}

TEST_F(AdsManagerTest, TheBottomBannerRefreshesWhileOnScreenAndNotWhileHidden) {
    // Set before start, and short enough for a test to sit through a refresh.
    settings.ads.bannerRefreshSeconds = 2.0f;
    startAndLoad();
    auto banner = ads->_bannerViewsecond;
    // The response id identifies the ad inside the view: it changes on a refresh while the view
    // stays the same object.
    const std::string first = banner->getResponseInfo()->responseId;
    EXPECT_NE(records("request", "banner").at(0).detail.find("keyword casual-puzzle-game"),
              std::string::npos);
    ASSERT_TRUE(runUntil([&] { return banner->getResponseInfo()->responseId != first; }, 4.0f));
    EXPECT_EQ(records("refresh", "banner").size(), 1u);
    frames(2);
    // One impression for the first ad and one for its replacement.
    EXPECT_EQ(records("impression", "banner").size(), 2u) << "the new ad counts its own impression";
    EXPECT_EQ(ads->_bannerViewsecond, banner) << "the same view, a new ad";
    // Hidden (the game paused), it waits.
    lifecycle().reportPause(true);
    // More than two refresh periods of 2 seconds pass while the banner is hidden, and the count
    // must not move.
    seconds(5.0f);
    EXPECT_EQ(records("refresh", "banner").size(), 1u);
    lifecycle().reportPause(false);
    seconds(0.2f);
    // The total goes from 1 to 2, so the missed periods are not made up one by one: a single
    // overdue refresh follows the return.
    EXPECT_EQ(records("refresh", "banner").size(), 2u) << "back on screen, overdue, it refreshes";
}

// Every format loaded, shown, clicked and closed: nothing opens a socket, an address or a program.
TEST_F(AdsManagerTest, NothingLeavesTheProcess) {
    // Ads close by themselves after the click, so the test just waits for each to end.
    settings.ads.autoClose = true;
    startAndLoad();
    // The start-up pass loads neither the rectangle nor banner one, so both are requested here to
    // have them take part.
    ads->RequestBanner3MediumRect();
    ads->RequestBannerOne();
    seconds(2.0f);
    sdk().clickBanner(*ads->_bannerViewsecond);
    ads->ShowAd();
    frame();
    ASSERT_TRUE(press("FullScreen/Card/Action"));
    ASSERT_TRUE(runUntil([&] { return !sdk().showing(); }, 5.0f));
    ads->ShowRewardedAd([] {});
    frame();
    ASSERT_TRUE(press("FullScreen/Card/Action"));
    ASSERT_TRUE(runUntil([&] { return !sdk().showing(); }, 20.0f));
    // One click each on the bottom banner, the interstitial and the rewarded video.
    EXPECT_EQ(records("clicked").size(), 3u);
    // On Linux this folder holds a symbolic link for each open descriptor of the process, and a
    // socket's link reads "socket:" followed by its number. Finding that text at position 0 is
    // therefore the test for a socket.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor may close between listing and reading. With the error code the read then
        // gives an empty path, which passes, instead of throwing.
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        EXPECT_EQ(target.rfind("socket:", 0), std::string::npos) << entry.path() << " -> " << target;
    }
}

TEST_F(AdsManagerTest, InspectorOpensOnceTheNetworkHasStarted) {
    start();
    // Called before the network has started, so this first attempt must report an error and open
    // nothing.
    ads->OpenAdInspector();
    frame();
    EXPECT_TRUE(logged("Opening ad Inspector."));
    EXPECT_TRUE(loggedStartingWith("Ad Inspector failed to open with error: "));
    // Time for the network to start and for the load pass to make its requests, so that the
    // inspector has units to list.
    seconds(6.0f);
    ads->OpenAdInspector();
    frame();
    EXPECT_TRUE(logged("Ad Inspector opened successfully."));
    GameObject* inspector = world.findByPath("AdNetworkSimulation/Inspector");
    ASSERT_TRUE(inspector->activeSelf());
    const std::string& listed =
        world.findByPath("AdNetworkSimulation/Inspector/Panel/Units")->getComponent<UIText>()->text;
    // The list is matched against the manager's own field, so it must show the unit in use and not
    // a fixed text.
    EXPECT_NE(listed.find(ads->interstitialid_mediation), std::string::npos) << listed;
    EXPECT_TRUE(press("Inspector/Panel/Close"));
    EXPECT_FALSE(inspector->activeSelf());
}

TEST_F(AdsManagerTest, BannerOneReportsItsEvents) {
    startAndLoad();
    ads->RequestBannerOne();
    ASSERT_TRUE(runUntil([&] { return ads->_bannerView->loaded(); }, 2.0f));
    frames(2);
    EXPECT_TRUE(loggedStartingWith("Banner view loaded an ad with response : "));
    EXPECT_TRUE(logged("Banner view recorded an impression."));
    EXPECT_TRUE(logged("Banner view paid 120 USD."));
    // The banner may hang directly under the overlay or inside its safe area, so both paths are
    // tried. The second press is skipped when the first one lands, which keeps it to one click.
    ASSERT_TRUE(press(sdk().overlay()->bannerObject(*ads->_bannerView)->name() + "/Action") ||
                press("SafeArea/" + sdk().overlay()->bannerObject(*ads->_bannerView)->name() + "/Action"));
    frame();
    for (const char* line : {"Banner view was clicked.", "Banner view full screen content opened.",
                             "Banner view full screen content closed."}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    // An ill-formed unit makes the second request fail with code 1, which covers the error event
    // without going offline.
    ads->banner_id1 = "not-a-unit";
    ads->RequestBannerOne();
    seconds(1.0f);
    EXPECT_TRUE(loggedStartingWith("Banner view failed to load an ad with error : Code: 1"));
}

}  // namespace
}  // namespace pawline

namespace pawline {
namespace {

// A loaded ad is good for an hour. After that every rewarded feature would do nothing for the rest of
// the run; instead the stale ad is dropped and a new one requested, and the player sees the "no video"
// notice as for an ad not loaded yet.
TEST_F(AdsManagerTest, AnExpiredAdIsDroppedAndReloadedAndThePlayerIsTold) {
    startAndLoad();
    frame();
    // A single frame of 3700 seconds, 100 more than the hour of 3600 for which an ad stays good.
    world.frame(3700.0f);  // an hour and more with the game in the background
    ASSERT_FALSE(ads->rewardedAdMediation->canShowAd());
    // Counted after the jump, so the increases of one below come from the two show calls and from
    // nothing earlier.
    const size_t rewardedRequests = records("request", "rewarded").size();
    const size_t interstitialRequests = records("request", "interstitial").size();
    bool ran = false;
    ads->ShowRewardedAd([&] { ran = true; });
    EXPECT_TRUE(ads->NoVideo->activeSelf()) << "no video to show";
    EXPECT_EQ(records("request", "rewarded").size(), rewardedRequests + 1);
    ads->ShowAd();
    EXPECT_EQ(records("request", "interstitial").size(), interstitialRequests + 1);
    EXPECT_TRUE(records("show").empty()) << "nothing expired is shown";

    // Being present is not enough here, as the expired ad was present too; the new one must also
    // be ready to show.
    ASSERT_TRUE(runUntil([&] { return ads->rewardedAdMediation && ads->rewardedAdMediation->canShowAd(); }));
    ads->ShowRewardedAd([&] { ran = true; });
    ASSERT_TRUE(runUntil([&] { return ran; })) << "the fresh video pays";
}

// A focus cycle during a video (a notification shade pulled down) is the ad's own business: no app-open
// ad over the video, none the moment it closes, and the loaded app-open ad is kept for a real return.
TEST_F(AdsManagerTest, FocusCyclesDuringAVideoBringNoAppOpenAd) {
    settings.ads.autoClose = true;
    startAndLoad();
    bool granted = false;
    ads->ShowRewardedAd([&] { granted = true; });
    ASSERT_NE(sdk().showing(), nullptr);
    // One show raises AppOpenCounter by one, so a single cycle might use that up. The second cycle
    // checks that the video is still protected afterwards.
    for (int cycle = 0; cycle < 2; ++cycle) {
        frames(10);
        lifecycle().reportFocus(false);
        lifecycle().reportPause(true);
        lifecycle().reportPause(false);
        lifecycle().reportFocus(true);
    }
    ASSERT_TRUE(runUntil([&] { return !sdk().showing(); }));
    // Leaves time for an app-open ad that was merely put off until the video closed.
    seconds(2.0f);
    EXPECT_TRUE(granted);
    EXPECT_TRUE(records("show", "appOpen").empty());
    ASSERT_TRUE(ads->appOpenAd);
    EXPECT_TRUE(ads->appOpenAd->canShowAd()) << "the loaded app-open ad was not thrown away";

    // Leaving for another app later and coming back still shows it.
    lifecycle().reportFocus(false);
    lifecycle().reportPause(true);
    lifecycle().reportPause(false);
    lifecycle().reportFocus(true);
    // Exactly one show in the whole test, and it belongs to this last return.
    EXPECT_EQ(records("show", "appOpen").size(), 1u);
}

}  // namespace
}  // namespace pawline
