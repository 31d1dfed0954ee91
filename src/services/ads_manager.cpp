/*
 * Keeps one advertisement manager alive across scenes, starts the ad SDK and decides when a
 * full-screen ad may go up. awake claims instance or destroys the newcomer, start initialises the
 * SDK and schedules the first load pass, and the end of that pass clears firsttime, which lets
 * resume and focus returns act. Each show marks isShowing, raises AppOpenCounter and calls
 * fullScreenStarted; the ad's close or failure event answers with fullScreenEnded.
 * OnApplicationFocus reads the counter and the full-screen state to tell a return from another app
 * from a return out of an ad.
 */
#include "services/ads_manager.h"

#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/ad_network_simulation.h"
#include "platform/services/app_lifecycle.h"
#include "platform/services/application.h"
#include "platform/ui/ui_actions.h"

namespace pawline {

Ref<AdsManager> AdsManager::instance;

namespace {

// A double as the game's log prints it: "10", "2.5".
std::string doubleText(double value) {
    // Default stream formatting keeps six significant digits and drops trailing zeros, so 10.0
    // gives "10" and 2.5 gives "2.5", while 1234567.0 would give "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

// An empty handle becomes an empty string, so fields can list each handle whether or not an ad is
// loaded.
template <class Handle>
std::string handleText(const Handle& handle) {
    return handle ? handle->toString() : std::string();
}

}  // namespace

// Members left out of this list take their defaults from the class, so a copy starts with
// firsttime true, no handles and no listener id. A new configuration field must be added both here
// and in fields, or copies silently lose its value.
AdsManager::AdsManager(const AdsManager& other)
    : ComponentOf<AdsManager>(other),
      TestMode(other.TestMode),
      ChildDirected(other.ChildDirected),
      banner_id1(other.banner_id1),
      banner_id2(other.banner_id2),
      mediumrectbanner_id3(other.mediumrectbanner_id3),
      banneroneposition(other.banneroneposition),
      bannertwoposition(other.bannertwoposition),
      bannerthreemediumrectposition(other.bannerthreemediumrectposition),
      interstitialid_High(other.interstitialid_High),
      interstitialid_medium(other.interstitialid_medium),
      interstitialid_mediation(other.interstitialid_mediation),
      rewarded_id1(other.rewarded_id1),
      rewarded_id2(other.rewarded_id2),
      rewarded_id3(other.rewarded_id3),
      rewarded_mediation(other.rewarded_mediation),
      AppOpenAdUnitId(other.AppOpenAdUnitId),
      NoVideo(other.NoVideo),
      Splash(other.Splash) {}

// Configuration is visited by reference under its own name; runtime state and handles go through
// readOnly, the handles as text only.
void AdsManager::fields(FieldVisitor& v) {
    v("TestMode", TestMode);
    v("ChildDirected", ChildDirected);
    v("banner_id1", banner_id1);
    v("banner_id2", banner_id2);
    v("mediumrectbanner_id3", mediumrectbanner_id3);
    v("banneroneposition", banneroneposition);
    v("bannertwoposition", bannertwoposition);
    v("bannerthreemediumrectposition", bannerthreemediumrectposition);
    v("interstitialid_High", interstitialid_High);
    v("interstitialid_medium", interstitialid_medium);
    v("interstitialid_mediation", interstitialid_mediation);
    v("rewarded_id1", rewarded_id1);
    v("rewarded_id2", rewarded_id2);
    v("rewarded_id3", rewarded_id3);
    v("rewarded_mediation", rewarded_mediation);
    v("AppOpenAdUnitId", AppOpenAdUnitId);
    v("NoVideo", NoVideo);
    v("Splash", Splash);
    v.readOnly("firsttime", firsttime);
    v.readOnly("AppOpenCounter", AppOpenCounter);
    v.readOnly("isShowing", isShowing);
    v.readOnly("MediationAd", MediationAd);
    v.readOnly("_bannerView", handleText(_bannerView));
    v.readOnly("_bannerViewsecond", handleText(_bannerViewsecond));
    v.readOnly("_mediumrectbannerview", handleText(_mediumrectbannerview));
    v.readOnly("interstitialAd_High", handleText(interstitialAd_High));
    v.readOnly("interstitialAd_medium", handleText(interstitialAd_medium));
    v.readOnly("interstitialAd_mediation", handleText(interstitialAd_mediation));
    v.readOnly("rewardedAdHigh", handleText(rewardedAdHigh));
    v.readOnly("rewardedAdMedium", handleText(rewardedAdMedium));
    v.readOnly("rewardedAdAll", handleText(rewardedAdAll));
    v.readOnly("rewardedAdMediation", handleText(rewardedAdMediation));
    v.readOnly("appOpenAd", handleText(appOpenAd));
}

// Looked up at each call and possibly null, so callers test the result before they use it.
AdNetworkSimulation* AdsManager::network() const {
    return adNetworkOf(world());
}

void AdsManager::info(const std::string& message) const {
    world().log().info(message);
}

void AdsManager::error(const std::string& message) const {
    world().log().error(message);
}

// shared_from_this on a const object yields a pointer to const, hence the const cast before the
// downcast. It works only once a shared_ptr owns the manager, so it must not be called from a
// constructor.
std::weak_ptr<AdsManager> AdsManager::self() const {
    return std::static_pointer_cast<AdsManager>(std::const_pointer_cast<Component>(shared_from_this()));
}

// ---- creation and start-up ----

void AdsManager::awake() {
    // Runs before the duplicate test, so a copy that is about to go also sets it.
    if (auto* app = world().service<Application>()) app->setKeepScreenOn(true);
    // A later scene's copy leaves the manager carried over, with all its handles, alone.
    if (instance && instance.get() != this) {
        // The whole game object goes, not just this component. Returning here keeps the copy from
        // taking over instance, the controls or the lifecycle listener.
        world().destroy(gameObject());
        return;
    }
    instance = Ref<AdsManager>(self().lock());
    registerControls();
    if (GameObject* splash = Splash.get()) splash->setActive(true);
    world().dontDestroyOnLoad(gameObject());
    if (AppLifecycle* lifecycle = appLifecycleOf(world())) {
        auto weak = self();
        // The returned id is kept because onDestroy needs it to remove the listener.
        lifecycleListener_ = lifecycle->addListener({
            [weak](bool paused) {
                // The weak pointer can still lock while something else holds a destroyed manager,
                // so destroyed() is tested as well.
                if (auto me = weak.lock(); me && !me->destroyed()) me->OnApplicationPause(paused);
            },
            [weak](bool focused) {
                if (auto me = weak.lock(); me && !me->destroyed()) me->OnApplicationFocus(focused);
            },
        });
    }
}

void AdsManager::registerControls() {
    // Buttons and animation events bind these by name ("AdsManager.ShowAd"); each reaches the live
    // manager, also from a scene whose own copy has gone.
    UiActions& actions = uiActionsOf(world());
    // The inner lambda copies fn because the registered action outlives this call; actions is
    // captured by reference only for use inside this method.
    auto bind = [&actions](const std::string& name, std::function<void(AdsManager&, const std::string&)> fn) {
        actions.add("AdsManager." + name, [fn](Component&, const std::string& argument) {
            // The live manager is looked up when the control fires, not when it is bound. With
            // instance empty, the control does nothing.
            if (AdsManager* live = instance.get()) fn(*live, argument);
        });
    };
    using Call = void (AdsManager::*)();
    // Only methods without parameters fit this table. LoadAppOpenAd takes a unit and is bound
    // separately below.
    const std::pair<const char*, Call> calls[] = {
        {"ShowAd", &AdsManager::ShowAd},
        {"ShowAdInterstitialMediation", &AdsManager::ShowAdInterstitialMediation},
        {"ShowRewardedADForTesting", &AdsManager::ShowRewardedADForTesting},
        {"RequestBanner3MediumRect", &AdsManager::RequestBanner3MediumRect},
        {"HideBanner3MediumRect", &AdsManager::HideBanner3MediumRect},
        {"ShowAppOpenAdIfAvailable", &AdsManager::ShowAppOpenAdIfAvailable},
        {"ShowAppOpenOnSplash", &AdsManager::ShowAppOpenOnSplash},
        {"ShowAllBanners", &AdsManager::ShowAllBanners},
        {"HideBannerOne", &AdsManager::HideBannerOne},
        {"HideBannerTwo", &AdsManager::HideBannerTwo},
        {"OnPauseHideBannerThree", &AdsManager::OnPauseHideBannerThree},
        {"DestroyBannerOne", &AdsManager::DestroyBannerOne},
        {"DestroyBannerTwo", &AdsManager::DestroyBannerTwo},
        {"DestroyBannerThreeMediumRect", &AdsManager::DestroyBannerThreeMediumRect},
        {"DestroyThreeMediumrect", &AdsManager::DestroyThreeMediumrect},
        {"OpenAdInspector", &AdsManager::OpenAdInspector},
        {"RequestBannerOne", &AdsManager::RequestBannerOne},
        {"RequestBannertTwo", &AdsManager::RequestBannertTwo},
        {"LoadInterstitialAdHigh", &AdsManager::LoadInterstitialAdHigh},
        {"LoadInterstitialAdMedium", &AdsManager::LoadInterstitialAdMedium},
        {"LoadInterstitialAdMediation", &AdsManager::LoadInterstitialAdMediation},
        {"LoadRewardedAdHigh", &AdsManager::LoadRewardedAdHigh},
        {"LoadRewardedAdMedium", &AdsManager::LoadRewardedAdMedium},
        {"LoadRewardedAdAll", &AdsManager::LoadRewardedAdAll},
        {"LoadRewardedAdMediation", &AdsManager::LoadRewardedAdMediation},
    };
    // The init-capture copies the member pointer into the lambda; a structured binding cannot be
    // captured by plain name in C++17.
    for (const auto& [name, call] : calls)
        bind(name, [call = call](AdsManager& m, const std::string&) { (m.*call)(); });
    // The control's argument may name a unit: an empty argument loads AppOpenAdUnitId, any other
    // text is used as the unit itself.
    bind("LoadAppOpenAd", [](AdsManager& m, const std::string& unit) {
        m.LoadAppOpenAd(unit.empty() ? m.AppOpenAdUnitId : unit);
    });
}

void AdsManager::start() {
    // A copy turned away in awake must neither initialise the SDK a second time nor schedule
    // another load pass.
    if (instance.get() != this) return;
    AdNetworkSimulation* sdk = network();
    // Without an ad network the setup is skipped, yet the load pass is still scheduled: its loads
    // return early on their own and firsttime is still cleared.
    if (sdk) {
        // 1. Every event on the main thread.
        sdk->setRaiseAdEventsOnUnityMainThread(true);
        // 2. Child-directed requests carry the most restrictive rating.
        if (ChildDirected) {
            // Set before initialize, so that the rating and the child-directed tag are in place
            // before the first load goes out.
            RequestConfiguration configuration;
            configuration.maxAdContentRating = "G";
            configuration.tagForChildDirectedTreatment = true;
            sdk->setRequestConfiguration(configuration);
        }
        // 3. Start the SDK and report every adapter.
        auto weak = self();
        // The adapter report may arrive after the manager has gone, so the callback holds only a
        // weak pointer and then logs nothing.
        sdk->initialize([weak](const InitializationStatus& status) {
            auto me = weak.lock();
            if (!me) return;
            for (auto& [name, adapter] : status.adapterStatusMap) {
                if (adapter.initializationState == AdapterStatus::State::notReady)
                    me->info("Adapter: " + name + " not ready.");
                else
                    me->info("Adapter: " + name + " is initialized.");
            }
        });
    }
    // 4. The first load pass.
    invoke("LoadAllAdsAtStart", 5.0f, [this] { LoadAllAdsAtStart(); });
}

void AdsManager::onDestroy() {
    // A duplicate being destroyed must not empty the instance that belongs to the surviving
    // manager, and it registered no listener to remove.
    if (instance.get() != this) return;
    instance.reset();
    if (AppLifecycle* lifecycle = appLifecycleOf(world())) lifecycle->removeListener(lifecycleListener_);
}

// Requests the formats that are shown without further setup: banner two, app-open, and the
// mediation interstitial and rewarded ads. The high and medium handles and banner one load only
// when their own methods are called.
void AdsManager::LoadAllAdsAtStart() {
    RequestBannertTwo();
    LoadAppOpenAd(AppOpenAdUnitId);
    LoadInterstitialAdMediation();
    LoadRewardedAdMediation();
    // From here on a resume brings banner two back and a focus return may show an app-open ad;
    // until now both handlers returned early.
    firsttime = false;
}

// ---- full-screen shows ----

void AdsManager::fullScreenStarted() {
    fullScreenOpen_ = true;
}

void AdsManager::fullScreenEnded() {
    isShowing = false;
    // The time is stamped only if an ad was marked as open, so a second end report does not
    // prolong the quiet second. A show that failed to open does stamp it, because
    // fullScreenStarted ran before show.
    if (fullScreenOpen_) fullScreenEndedAt_ = world().time().unscaledTime;
    fullScreenOpen_ = false;
}

bool AdsManager::fullScreenBusy() const {
    // With an ad closed at 20.0, the state is busy at 20.5 (0.5 is below 1.0) and free at 21.0
    // (1.0 is not). The starting value of -1.0e9 makes the difference huge, so nothing counts as
    // just closed at launch.
    return fullScreenOpen_ || world().time().unscaledTime - fullScreenEndedAt_ < 1.0;
}

template <class Ad>
bool AdsManager::dropStale(std::shared_ptr<Ad>& handle, const char* what) {
    // While a full-screen ad is open nothing is dropped: the handle may be the very ad on screen,
    // which must not be destroyed under the player.
    if (!handle || handle->canShowAd() || fullScreenOpen_) return false;
    info(std::string(what) + " can no longer be shown (expired); loading a new one");
    handle->destroy();
    // The caller's own empty-handle branch does the reloading, so this method only clears the
    // handle.
    handle.reset();
    return true;
}

void AdsManager::ShowAd() {
    dropStale(interstitialAd_mediation, "The interstitial ad");
    if (interstitialAd_mediation) {
        // A loaded ad that cannot be shown now, or that meets isShowing, leaves the call without
        // effect.
        if (interstitialAd_mediation->canShowAd() && !isShowing) {
            isShowing = true;
            AppOpenCounter += 1;
            // State is marked before show, so that a close or failure event raised during show
            // finds it set and can clear it.
            fullScreenStarted();
            interstitialAd_mediation->show();
        }
        return;
    }
    // Reached only with an empty handle, either never filled or just dropped as stale. This call
    // shows nothing; the new ad serves a later one.
    LoadInterstitialAdMediation();
    info("reloading ad mediation");
}

void AdsManager::ShowAdInterstitialMediation() {
    dropStale(interstitialAd_mediation, "The interstitial ad");
    if (interstitialAd_mediation) {
        // isShowing is not consulted here, so only canShowAd decides. A handle that dropStale left
        // in place but that cannot be shown gets neither a show nor a reload.
        if (interstitialAd_mediation->canShowAd()) {
            isShowing = true;
            AppOpenCounter += 1;
            fullScreenStarted();
            interstitialAd_mediation->show();
        }
    } else {
        LoadInterstitialAdMediation();
        info("reloading ad mediation");
    }
    MediationAd = false;
}

void AdsManager::ShowRewardedAd(std::function<void()> action) {
    // An expired video counts as none loaded: the player is told, and a fresh one is requested.
    dropStale(rewardedAdMediation, "The rewarded ad");
    // The panel needs all four handles empty, although only the mediation handle is shown below.
    if (!rewardedAdHigh && !rewardedAdMedium && !rewardedAdAll && !rewardedAdMediation) {
        if (GameObject* panel = NoVideo.get()) panel->setActive(true);
    }
    if (rewardedAdMediation) {
        if (rewardedAdMediation->canShowAd() && !isShowing) {
            isShowing = true;
            AppOpenCounter += 1;
            fullScreenStarted();
            showRewarded(rewardedAdMediation, std::move(action));
        }
        // No reload is needed with a filled handle: the close event requests the next video.
        return;
    }
    LoadRewardedAdMediation();
    info("rewarded reload ad High");
}

void AdsManager::showRewarded(const std::shared_ptr<RewardedAd>& rewarded, std::function<void()> action) {
    auto weak = self();
    // The action travels inside this handler, so each show delivers its own action. It runs only
    // if the reward event arrives while the manager exists.
    rewarded->show([weak, action = std::move(action)](const AdReward& reward) {
        auto me = weak.lock();
        if (!me) return;
        me->info("reward given from controller");
        me->successCallBack = action;
        if (me->successCallBack) me->successCallBack();
        // Cleared straight after the call, so the action and whatever it captured are not kept
        // until the next reward.
        me->successCallBack = nullptr;
        me->info("HandleRewardedAdRewarded event received for " + doubleText(reward.amount) + " " +
                 reward.type);
    });
}

void AdsManager::ShowRewardedADForTesting() {
    auto weak = self();
    ShowRewardedAd([weak] {
        if (auto me = weak.lock()) me->info("Reward Given");
    });
}

void AdsManager::ShowAppOpenAdIfAvailable() {
    // Never over another full-screen ad, nor the moment one closes; the loaded one is kept for later.
    if (fullScreenBusy()) return;
    if (appOpenAd && appOpenAd->canShowAd() && !isShowing) {
        isShowing = true;
        // Counted like the other full-screen ads, so that coming back from this one does not show the next.
        AppOpenCounter += 1;
        fullScreenStarted();
        appOpenAd->show();
    } else {
        isShowing = false;
    }
    LoadAppOpenAd(AppOpenAdUnitId);
}

void AdsManager::ShowAppOpenOnSplash() {
    info("App Open for splash");
    ShowAppOpenAdIfAvailable();
}

// ---- pause and focus ----

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        info("On Pause called");
        // Banner one is left as it is. Of the two hidden here, resuming brings back banner two
        // only; the medium rectangle stays hidden until RequestBanner3MediumRect is called.
        if (_bannerViewsecond) _bannerViewsecond->hide();
        if (_mediumrectbannerview) _mediumrectbannerview->hide();
        return;
    }
    // Before the first load pass, ShowAllBanners would find no banner two and request one ahead of
    // the schedule.
    if (firsttime) return;
    // Clears only isShowing. fullScreenOpen_ stays set while an ad is up, which is why the focus
    // rule relies on it instead.
    isShowing = false;
    info(std::string("value of is showing from pause") + (isShowing ? "True" : "False"));
    info("Game Out of Pause");
    ShowAllBanners();
}

void AdsManager::OnApplicationFocus(bool focused) {
    // Losing focus leaves AppOpenCounter untouched, so an ad counted before the loss is still
    // counted when focus comes back.
    if (!focused || firsttime) {
        info("i ma here");
        return;
    }
    info("i am called");
    // Back from another app when no full-screen ad was started since the last return. The count starts
    // afresh before the app-open ad is shown, so that the app-open ad itself counts and coming back from
    // it does not show the next one.
    // A return while a full-screen ad is up, or from its close, is the ad's own: a focus cycle during a
    // video must not bring an app-open ad over it or right after it.
    const bool fromAnotherApp = AppOpenCounter == 0 && !fullScreenBusy();
    // An interstitial raises the counter to 1, so the focus return that follows shows nothing and
    // sets it to 0. The next return finds 0 and, if no ad is open or just closed, shows the
    // app-open ad.
    AppOpenCounter = 0;
    if (fromAnotherApp) ShowAppOpenAdIfAvailable();
}

}  // namespace pawline
