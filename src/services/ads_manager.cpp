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

// The targeting keyword every banner, interstitial and rewarded request carries.
constexpr const char* requestKeyword = "casual-puzzle-game";

AdRequest keywordRequest() {
    return AdRequest{{requestKeyword}};
}

// "{0} {1}" with the value in micro-units and the currency code.
std::string paidLine(const char* what, const AdValue& value) {
    return std::string(what) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

// A double as the game's log prints it: "10", "2.5".
std::string doubleText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class Handle>
std::string handleText(const Handle& handle) {
    return handle ? handle->toString() : std::string();
}

}  // namespace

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

AdNetworkSimulation* AdsManager::network() const {
    return adNetworkOf(world());
}

void AdsManager::info(const std::string& message) const {
    world().log().info(message);
}

void AdsManager::error(const std::string& message) const {
    world().log().error(message);
}

std::weak_ptr<AdsManager> AdsManager::self() const {
    return std::static_pointer_cast<AdsManager>(std::const_pointer_cast<Component>(shared_from_this()));
}

// ---- creation and start-up ----

void AdsManager::awake() {
    if (auto* app = world().service<Application>()) app->setKeepScreenOn(true);
    // A later scene's copy leaves the manager carried over, with all its handles, alone.
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = Ref<AdsManager>(self().lock());
    registerControls();
    if (GameObject* splash = Splash.get()) splash->setActive(true);
    world().dontDestroyOnLoad(gameObject());
    if (AppLifecycle* lifecycle = appLifecycleOf(world())) {
        auto weak = self();
        lifecycleListener_ = lifecycle->addListener({
            [weak](bool paused) {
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
    auto bind = [&actions](const std::string& name, std::function<void(AdsManager&, const std::string&)> fn) {
        actions.add("AdsManager." + name, [fn](Component&, const std::string& argument) {
            if (AdsManager* live = instance.get()) fn(*live, argument);
        });
    };
    using Call = void (AdsManager::*)();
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
    for (const auto& [name, call] : calls)
        bind(name, [call](AdsManager& m, const std::string&) { (m.*call)(); });
    bind("LoadAppOpenAd", [](AdsManager& m, const std::string& unit) {
        m.LoadAppOpenAd(unit.empty() ? m.AppOpenAdUnitId : unit);
    });
}

void AdsManager::start() {
    if (instance.get() != this) return;
    AdNetworkSimulation* sdk = network();
    if (sdk) {
        // 1. Every event on the main thread.
        sdk->setRaiseAdEventsOnUnityMainThread(true);
        // 2. Child-directed requests carry the most restrictive rating.
        if (ChildDirected) {
            RequestConfiguration configuration;
            configuration.maxAdContentRating = "G";
            configuration.tagForChildDirectedTreatment = true;
            sdk->setRequestConfiguration(configuration);
        }
        // 3. Start the SDK and report every adapter.
        auto weak = self();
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
    if (instance.get() != this) return;
    instance.reset();
    if (AppLifecycle* lifecycle = appLifecycleOf(world())) lifecycle->removeListener(lifecycleListener_);
}

void AdsManager::LoadAllAdsAtStart() {
    RequestBannertTwo();
    LoadAppOpenAd(AppOpenAdUnitId);
    LoadInterstitialAdMediation();
    LoadRewardedAdMediation();
    firsttime = false;
}

// ---- full-screen shows ----

void AdsManager::ShowAd() {
    if (interstitialAd_mediation) {
        if (interstitialAd_mediation->canShowAd() && !isShowing) {
            isShowing = true;
            AppOpenCounter += 1;
            interstitialAd_mediation->show();
        }
        return;
    }
    LoadInterstitialAdMediation();
    info("reloading ad mediation");
}

void AdsManager::ShowAdInterstitialMediation() {
    if (interstitialAd_mediation) {
        if (interstitialAd_mediation->canShowAd()) {
            isShowing = true;
            AppOpenCounter += 1;
            interstitialAd_mediation->show();
        }
    } else {
        LoadInterstitialAdMediation();
        info("reloading ad mediation");
    }
    MediationAd = false;
}

void AdsManager::ShowRewardedAd(std::function<void()> action) {
    if (!rewardedAdHigh && !rewardedAdMedium && !rewardedAdAll && !rewardedAdMediation) {
        if (GameObject* panel = NoVideo.get()) panel->setActive(true);
    }
    if (rewardedAdMediation) {
        if (rewardedAdMediation->canShowAd() && !isShowing) {
            isShowing = true;
            AppOpenCounter += 1;
            showRewarded(rewardedAdMediation, std::move(action));
        }
        return;
    }
    LoadRewardedAdMediation();
    info("rewarded reload ad High");
}

void AdsManager::showRewarded(const std::shared_ptr<RewardedAd>& rewarded, std::function<void()> action) {
    auto weak = self();
    rewarded->show([weak, action = std::move(action)](const AdReward& reward) {
        auto me = weak.lock();
        if (!me) return;
        me->info("reward given from controller");
        me->successCallBack = action;
        if (me->successCallBack) me->successCallBack();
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
    if (appOpenAd && appOpenAd->canShowAd() && !isShowing) {
        isShowing = true;
        // Counted like the other full-screen ads, so that coming back from this one does not show the next.
        AppOpenCounter += 1;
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

// ---- banners ----

std::shared_ptr<BannerView> AdsManager::requestBanner(std::shared_ptr<BannerView>& handle,
                                                      const std::string& unit, AdPositionValue position,
                                                      bool mediumRectangle) {
    if (handle) {
        handle->destroy();
        handle.reset();
    }
    AdNetworkSimulation* sdk = network();
    if (!sdk) return nullptr;
    handle = sdk->createBanner(unit, mediumRectangle ? AdFormat::mediumRectangle : AdFormat::banner,
                               static_cast<AdPosition>(position));
    return handle;
}

void AdsManager::RequestBannerOne() {
    auto banner =
        requestBanner(_bannerView, TestMode ? adTestUnits::banner : banner_id1, banneroneposition, false);
    if (!banner) return;
    ListenToAdEvents();
    banner->loadAd(keywordRequest());
}

void AdsManager::RequestBannertTwo() {
    auto banner = requestBanner(_bannerViewsecond, TestMode ? adTestUnits::banner : banner_id2,
                                bannertwoposition, false);
    if (banner) banner->loadAd(keywordRequest());
}

void AdsManager::RequestBanner3MediumRect() {
    if (_mediumrectbannerview) {
        _mediumrectbannerview->show();
        return;
    }
    auto banner = requestBanner(_mediumrectbannerview, TestMode ? adTestUnits::banner : mediumrectbanner_id3,
                                bannerthreemediumrectposition, true);
    if (banner) banner->loadAd(keywordRequest());
}

void AdsManager::ShowAllBanners() {
    if (_bannerViewsecond) {
        _bannerViewsecond->show();
        return;
    }
    RequestBannertTwo();
}

void AdsManager::HideBannerOne() {
    if (_bannerView) _bannerView->hide();
}

void AdsManager::HideBannerTwo() {
    if (_bannerViewsecond) _bannerViewsecond->hide();
}

void AdsManager::OnPauseHideBannerThree() {
    if (_mediumrectbannerview) _mediumrectbannerview->hide();
}

void AdsManager::HideBanner3MediumRect() {
    if (_mediumrectbannerview) _mediumrectbannerview->hide();
}

void AdsManager::DestroyBannerOne() {
    if (!_bannerView) return;
    _bannerView->destroy();
    _bannerView.reset();
}

void AdsManager::DestroyBannerTwo() {
    if (!_bannerViewsecond) return;
    _bannerViewsecond->destroy();
    _bannerViewsecond.reset();
}

void AdsManager::DestroyBannerThreeMediumRect() {
    if (!_mediumrectbannerview) return;
    _mediumrectbannerview->destroy();
    _mediumrectbannerview.reset();
}

void AdsManager::DestroyThreeMediumrect() {
    DestroyBannerThreeMediumRect();
}

void AdsManager::ListenToAdEvents() {
    if (!_bannerView) return;
    auto weak = self();
    std::weak_ptr<BannerView> banner = _bannerView;
    _bannerView->onBannerAdLoaded = [weak, banner] {
        auto me = weak.lock();
        auto b = banner.lock();
        if (!me || !b) return;
        me->info("Banner view loaded an ad with response : " +
                 (b->getResponseInfo() ? b->getResponseInfo()->toString() : std::string()));
    };
    _bannerView->onBannerAdLoadFailed = [weak](const AdError& e) {
        if (auto me = weak.lock()) me->error("Banner view failed to load an ad with error : " + e.toString());
    };
    _bannerView->onAdPaid = [weak](const AdValue& value) {
        if (auto me = weak.lock()) me->info(paidLine("Banner view", value));
    };
    _bannerView->onAdImpressionRecorded = [weak] {
        if (auto me = weak.lock()) me->info("Banner view recorded an impression.");
    };
    _bannerView->onAdClicked = [weak] {
        if (auto me = weak.lock()) me->info("Banner view was clicked.");
    };
    _bannerView->onAdFullScreenContentOpened = [weak] {
        if (auto me = weak.lock()) me->info("Banner view full screen content opened.");
    };
    _bannerView->onAdFullScreenContentClosed = [weak] {
        if (auto me = weak.lock()) me->info("Banner view full screen content closed.");
    };
}

// ---- interstitial, rewarded and app-open loads ----

void AdsManager::loadInterstitial(std::shared_ptr<InterstitialAd> AdsManager::*handle, std::string& unit,
                                  bool chatty) {
    // 1. Test units replace the configured ones for good.
    if (TestMode)
        unit = adTestUnits::interstitial;
    else if (chatty)
        info("id receieved from user");
    // 2. One loaded ad per handle.
    if (this->*handle) {
        (this->*handle)->destroy();
        (this->*handle).reset();
    }
    if (chatty) info("Loading the interstitial ad.");
    AdNetworkSimulation* sdk = network();
    if (!sdk) return;
    // 3. A late completion overwrites whatever a newer load put in the handle meanwhile.
    auto weak = self();
    sdk->loadInterstitial(
        unit, keywordRequest(), [weak, handle](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            auto me = weak.lock();
            if (!me) return;
            if (e || !ad) {
                me->error("interstitial ad failed to load an ad with error : " +
                          (e ? e->toString() : std::string("no ad and no error")));
                return;
            }
            me->info("Interstitial ad loaded with response : " + ad->getResponseInfo().toString());
            (*me).*handle = ad;
            me->RegisterEventHandlers(ad);
        });
}

void AdsManager::LoadInterstitialAdHigh() {
    loadInterstitial(&AdsManager::interstitialAd_High, interstitialid_High, false);
}

void AdsManager::LoadInterstitialAdMedium() {
    loadInterstitial(&AdsManager::interstitialAd_medium, interstitialid_medium, true);
}

void AdsManager::LoadInterstitialAdMediation() {
    loadInterstitial(&AdsManager::interstitialAd_mediation, interstitialid_mediation, true);
}

void AdsManager::loadRewarded(std::shared_ptr<RewardedAd> AdsManager::*handle, std::string& unit) {
    if (TestMode) unit = adTestUnits::rewarded;
    if (this->*handle) {
        (this->*handle)->destroy();
        (this->*handle).reset();
    }
    AdNetworkSimulation* sdk = network();
    if (!sdk) return;
    auto weak = self();
    sdk->loadRewarded(unit, keywordRequest(),
                      [weak, handle](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
                          auto me = weak.lock();
                          if (!me) return;
                          if (e || !ad) {
                              me->error("Rewarded ad failed to load an ad with error : " +
                                        (e ? e->toString() : std::string("no ad and no error")));
                              return;
                          }
                          me->info("Rewarded ad loaded with response : " + ad->getResponseInfo().toString());
                          (*me).*handle = ad;
                          me->VideoAdRegisterEventHandlers(ad);
                      });
}

void AdsManager::LoadRewardedAdHigh() {
    loadRewarded(&AdsManager::rewardedAdHigh, rewarded_id1);
}

void AdsManager::LoadRewardedAdMedium() {
    loadRewarded(&AdsManager::rewardedAdMedium, rewarded_id2);
}

void AdsManager::LoadRewardedAdAll() {
    loadRewarded(&AdsManager::rewardedAdAll, rewarded_id3);
}

void AdsManager::LoadRewardedAdMediation() {
    loadRewarded(&AdsManager::rewardedAdMediation, rewarded_mediation);
}

void AdsManager::LoadAppOpenAd(const std::string& adid) {
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    info("Loading the app open ad.");
    AdNetworkSimulation* sdk = network();
    if (!sdk) return;
    auto weak = self();
    sdk->loadAppOpen(adid, true, AdRequest{},
                     [weak](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
                         auto me = weak.lock();
                         if (!me) return;
                         if (e || !ad) {
                             me->error("app open ad failed to load an ad with error : " +
                                       (e ? e->toString() : std::string("no ad and no error")));
                             return;
                         }
                         me->info("App open ad loaded with response : " + ad->getResponseInfo().toString());
                         me->appOpenAd = ad;
                         me->AppOpenRegisterEventHandlers(ad);
                     });
}

// ---- event handlers ----

void AdsManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& interstitial) {
    auto weak = self();
    std::weak_ptr<InterstitialAd> ad = interstitial;
    FullScreenAdEvents& events = interstitial->events;
    events.onAdPaid = [weak](const AdValue& value) {
        if (auto me = weak.lock()) me->info(paidLine("Interstitial ad", value));
    };
    events.onAdImpressionRecorded = [weak] {
        if (auto me = weak.lock()) me->info("Interstitial ad recorded an impression.");
    };
    events.onAdClicked = [weak] {
        if (auto me = weak.lock()) me->info("Interstitial ad was clicked.");
    };
    events.onAdFullScreenContentOpened = [weak] {
        if (auto me = weak.lock()) me->info("Interstitial ad full screen content opened.");
    };
    events.onAdFullScreenContentClosed = [weak, ad] {
        auto me = weak.lock();
        if (!me) return;
        me->isShowing = false;
        me->info("Interstitial ad full screen content closed.");
        auto closed = ad.lock();
        if (closed && closed == me->interstitialAd_mediation) {
            me->LoadInterstitialAdMediation();
            me->info("reloading ad from close" + closed->toString());
        }
    };
    events.onAdFullScreenContentFailed = [weak](const AdError& e) {
        auto me = weak.lock();
        if (!me) return;
        me->error("Interstitial ad failed to open full screen content with error : " + e.toString());
        // Nothing is on screen: later ads must not be refused until the next pause and resume.
        me->isShowing = false;
    };
}

void AdsManager::VideoAdRegisterEventHandlers(const std::shared_ptr<RewardedAd>& rewarded) {
    auto weak = self();
    std::weak_ptr<RewardedAd> ad = rewarded;
    FullScreenAdEvents& events = rewarded->events;
    events.onAdPaid = [weak](const AdValue& value) {
        if (auto me = weak.lock()) me->info(paidLine("Rewarded ad", value));
    };
    events.onAdImpressionRecorded = [weak] {
        if (auto me = weak.lock()) me->info("Rewarded ad recorded an impression.");
    };
    events.onAdClicked = [weak] {
        if (auto me = weak.lock()) me->info("Rewarded ad was clicked.");
    };
    events.onAdFullScreenContentOpened = [weak] {
        if (auto me = weak.lock()) me->info("Rewarded ad full screen content opened.");
    };
    events.onAdFullScreenContentClosed = [weak, ad] {
        auto me = weak.lock();
        if (!me) return;
        me->isShowing = false;
        auto closed = ad.lock();
        if (closed && closed == me->rewardedAdMediation) {
            me->LoadRewardedAdMediation();
            me->info("rewarded reload ad High from close");
        }
    };
    events.onAdFullScreenContentFailed = [weak](const AdError& e) {
        auto me = weak.lock();
        if (!me) return;
        me->error("Rewarded ad failed to open full screen content with error : " + e.toString());
        me->isShowing = false;
    };
}

void AdsManager::AppOpenRegisterEventHandlers(const std::shared_ptr<AppOpenAd>& appOpen) {
    auto weak = self();
    FullScreenAdEvents& events = appOpen->events;
    events.onAdPaid = [weak](const AdValue& value) {
        if (auto me = weak.lock()) me->info(paidLine("App open ad", value));
    };
    events.onAdImpressionRecorded = [weak] {
        if (auto me = weak.lock()) me->info("App open ad recorded an impression.");
    };
    events.onAdClicked = [weak] {
        if (auto me = weak.lock()) me->info("App open ad was clicked.");
    };
    events.onAdFullScreenContentOpened = [weak] {
        if (auto me = weak.lock()) me->info("App open ad full screen content opened.");
    };
    events.onAdFullScreenContentClosed = [weak] {
        auto me = weak.lock();
        if (!me) return;
        me->isShowing = false;
        me->info("App open ad full screen content closed.");
    };
    events.onAdFullScreenContentFailed = [weak](const AdError& e) {
        auto me = weak.lock();
        if (!me) return;
        me->error("App open ad failed to open full screen content with error : " + e.toString());
        me->isShowing = false;
    };
}

// ---- inspector ----

void AdsManager::OpenAdInspector() {
    info("Opening ad Inspector.");
    AdNetworkSimulation* sdk = network();
    if (!sdk) return;
    auto weak = self();
    sdk->openAdInspector([weak](std::optional<AdError> e) {
        auto me = weak.lock();
        if (!me) return;
        if (e)
            me->info("Ad Inspector failed to open with error: " + e->toString());
        else
            me->info("Ad Inspector opened successfully.");
    });
}

// ---- pause and focus ----

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        info("On Pause called");
        if (_bannerViewsecond) _bannerViewsecond->hide();
        if (_mediumrectbannerview) _mediumrectbannerview->hide();
        return;
    }
    if (firsttime) return;
    isShowing = false;
    info(std::string("value of is showing from pause") + (isShowing ? "True" : "False"));
    info("Game Out of Pause");
    ShowAllBanners();
}

void AdsManager::OnApplicationFocus(bool focused) {
    if (!focused || firsttime) {
        info("i ma here");
        return;
    }
    info("i am called");
    // Back from another app when no full-screen ad was started since the last return. The count starts
    // afresh before the app-open ad is shown, so that the app-open ad itself counts and coming back from
    // it does not show the next one.
    const bool fromAnotherApp = AppOpenCounter == 0;
    AppOpenCounter = 0;
    if (fromAnotherApp) ShowAppOpenAdIfAvailable();
}

}  // namespace pawline
