/*
 * Requests ads of every format from the network, stores them in the manager's handles and wires up
 * their events. A load first destroys what its handle holds, then asks the network; a successful
 * completion fills the handle and registers the event handlers, while a failure is logged and
 * leaves the handle as it is. When a full-screen ad closes or fails, its handler calls
 * fullScreenEnded, which frees the show methods again, and a closed mediation interstitial or
 * rewarded ad requests its successor. Callbacks hold the manager weakly, so an event that arrives
 * after its end does nothing.
 */
#include "platform/core/world.h"
#include "platform/services/ad_network_simulation.h"
#include "services/ads_manager.h"

// The loading half of AdsManager: banners, the loads of every format with their units, the events each
// ad raises and what they log, the reload after a close, and the inspector.

namespace pawline {

namespace {

// The targeting keyword every banner, interstitial and rewarded request carries.
constexpr const char* requestKeyword = "casual-puzzle-game";

// Builds a new request for each load, with the keyword as the only entry of its list. App-open
// loads pass an empty AdRequest instead.
AdRequest keywordRequest() {
    return AdRequest{{requestKeyword}};
}

// "{0} {1}" with the value in micro-units and the currency code.
std::string paidLine(const char* what, const AdValue& value) {
    // The amount is printed in micro-units without conversion: 2500 with "USD" gives "Banner view
    // paid 2500 USD.", which stands for 0.0025 dollars.
    return std::string(what) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

}  // namespace

// ---- banners ----

std::shared_ptr<BannerView> AdsManager::requestBanner(std::shared_ptr<BannerView>& handle,
                                                      const std::string& unit, AdPositionValue position,
                                                      bool mediumRectangle) {
    // The old banner is destroyed explicitly before its handle is emptied, so that two banners
    // never share one slot.
    if (handle) {
        handle->destroy();
        handle.reset();
    }
    AdNetworkSimulation* sdk = network();
    // The old banner is already gone at this point, so without a network the handle stays empty
    // and callers skip the load.
    if (!sdk) return nullptr;
    // The cast carries the number over unchanged, so the values of AdPositionValue must stay equal
    // to those of AdPosition.
    handle = sdk->createBanner(unit, mediumRectangle ? AdFormat::mediumRectangle : AdFormat::banner,
                               static_cast<AdPosition>(position));
    return handle;
}

void AdsManager::RequestBannerOne() {
    // The test unit is chosen for this call only; banner_id1 keeps its configured value, unlike
    // the units in loadInterstitial and loadRewarded.
    auto banner =
        requestBanner(_bannerView, TestMode ? adTestUnits::banner : banner_id1, banneroneposition, false);
    if (!banner) return;
    // Handlers go on before loadAd, so that the outcome of this load is reported. They sit on the
    // banner object itself, so each newly created banner needs them again.
    ListenToAdEvents();
    banner->loadAd(keywordRequest());
}

void AdsManager::RequestBannertTwo() {
    auto banner = requestBanner(_bannerViewsecond, TestMode ? adTestUnits::banner : banner_id2,
                                bannertwoposition, false);
    // No event handlers are attached to this banner, so its loads and failures leave no line in
    // the log from here.
    if (banner) banner->loadAd(keywordRequest());
}

void AdsManager::RequestBanner3MediumRect() {
    if (_mediumrectbannerview) {
        // An existing rectangle is only made visible again: no new ad is requested, and the
        // position and unit it was created with remain.
        _mediumrectbannerview->show();
        return;
    }
    auto banner = requestBanner(_mediumrectbannerview, TestMode ? adTestUnits::banner : mediumrectbanner_id3,
                                bannerthreemediumrectposition, true);
    if (banner) banner->loadAd(keywordRequest());
}

void AdsManager::ShowAllBanners() {
    // Also runs on each resume after the first load pass. A banner hidden by HideBannerTwo
    // therefore becomes visible again when the game returns from a pause.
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

// Emptying the handle matters as much as destroying the banner: the hide methods test it, and
// ListenToAdEvents returns early when it is empty.
void AdsManager::DestroyBannerOne() {
    if (!_bannerView) return;
    _bannerView->destroy();
    _bannerView.reset();
}

void AdsManager::DestroyBannerTwo() {
    if (!_bannerViewsecond) return;
    _bannerViewsecond->destroy();
    // With the handle empty, the next ShowAllBanners, including the one made on resume, creates
    // and loads a new banner. To keep it merely out of sight for now, use HideBannerTwo.
    _bannerViewsecond.reset();
}

void AdsManager::DestroyBannerThreeMediumRect() {
    if (!_mediumrectbannerview) return;
    _mediumrectbannerview->destroy();
    // The next RequestBanner3MediumRect takes its creating path again, with a new ad and the
    // position configured at that time.
    _mediumrectbannerview.reset();
}

// A second name for the same action; registerControls binds both, so removing either breaks the
// controls that use it.
void AdsManager::DestroyThreeMediumrect() {
    DestroyBannerThreeMediumRect();
}

// Covers banner one only, and must run after its creation and before its load.
void AdsManager::ListenToAdEvents() {
    if (!_bannerView) return;
    auto weak = self();
    // The lambda is stored inside the banner, so a shared pointer here would make the banner keep
    // itself alive. The weak one lets it go when the handle is reset.
    std::weak_ptr<BannerView> banner = _bannerView;
    _bannerView->onBannerAdLoaded = [weak, banner] {
        auto me = weak.lock();
        auto b = banner.lock();
        if (!me || !b) return;
        // The response info may be null, in which case the line ends after the colon and space.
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
    // chatty changes only what is logged, not how the ad is loaded.
    if (chatty) info("Loading the interstitial ad.");
    AdNetworkSimulation* sdk = network();
    // By now the old ad is destroyed and a test unit may have been written, so without a network
    // the handle simply stays empty.
    if (!sdk) return;
    // 3. A late completion overwrites whatever a newer load put in the handle meanwhile.
    auto weak = self();
    // The member pointer is captured instead of a reference to the handle, so that the completion
    // reaches the field through the locked manager. Until it runs, the handle is empty and ShowAd
    // can only request another load.
    sdk->loadInterstitial(
        unit, keywordRequest(), [weak, handle](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            auto me = weak.lock();
            if (!me) return;
            // A missing ad counts as a failure even without an error, so nothing below
            // dereferences null.
            if (e || !ad) {
                me->error("interstitial ad failed to load an ad with error : " +
                          (e ? e->toString() : std::string("no ad and no error")));
                // Nothing is retried here. For the mediation handle, the next ShowAd that finds it
                // empty starts a new load.
                return;
            }
            me->info("Interstitial ad loaded with response : " + ad->getResponseInfo().toString());
            (*me).*handle = ad;
            // Handlers must be attached before the ad is shown: without the close event
            // fullScreenOpen_ would stay set and the app-open ad would be held back.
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
    // unit refers to the configured field, so the test unit replaces it there and stays even if
    // TestMode is switched off later.
    if (TestMode) unit = adTestUnits::rewarded;
    // The previous video is given up before the new one arrives, so a show attempted in between
    // finds this handle empty.
    if (this->*handle) {
        (this->*handle)->destroy();
        (this->*handle).reset();
    }
    AdNetworkSimulation* sdk = network();
    if (!sdk) return;
    auto weak = self();
    // Works as the interstitial completion does: the manager is locked first, failures are logged,
    // and only a real ad reaches the handle.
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
                          // These handlers cover display events and the reload. The reward comes
                          // through the separate handler that showRewarded passes to show.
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
    // The current ad is destroyed before the request goes out, so appOpenAd is empty until the
    // completion succeeds, and stays so after a failure.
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
                         // Stored on the manager, where ShowAppOpenAdIfAvailable looks for it;
                         // loading alone never puts it on screen.
                         me->appOpenAd = ad;
                         me->AppOpenRegisterEventHandlers(ad);
                     });
}

// ---- event handlers ----

void AdsManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& interstitial) {
    auto weak = self();
    // The events belong to the ad, so a shared pointer captured in them would form a cycle and the
    // ad would never be freed.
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
        // Comes before the reload, so that isShowing is cleared and the close time stamped
        // whichever handle the ad came from.
        me->fullScreenEnded();
        me->info("Interstitial ad full screen content closed.");
        auto closed = ad.lock();
        // Only the ad that still sits in the mediation handle triggers a reload. One from the high
        // or medium handle, or one already replaced by a newer load, just ends.
        if (closed && closed == me->interstitialAd_mediation) {
            // This load resets the handle that holds the closed ad. The local closed keeps the
            // object alive while its own event handler is still running and for the toString call
            // that follows.
            me->LoadInterstitialAdMediation();
            me->info("reloading ad from close" + closed->toString());
        }
    };
    // A failure to open requests no new ad. The handle keeps the failed one, and the next show
    // drops it first if it can no longer be shown.
    events.onAdFullScreenContentFailed = [weak](const AdError& e) {
        auto me = weak.lock();
        if (!me) return;
        me->error("Interstitial ad failed to open full screen content with error : " + e.toString());
        // Nothing is on screen: later ads must not be refused until the next pause and resume.
        me->fullScreenEnded();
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
        // Runs for each closed video, rewarded or not; whether the player earned the reward plays
        // no part here.
        me->fullScreenEnded();
        auto closed = ad.lock();
        // The same identity test as for interstitials: a video from one of the other three handles
        // closes without a reload.
        if (closed && closed == me->rewardedAdMediation) {
            me->LoadRewardedAdMediation();
            me->info("rewarded reload ad High from close");
        }
    };
    events.onAdFullScreenContentFailed = [weak](const AdError& e) {
        auto me = weak.lock();
        if (!me) return;
        me->error("Rewarded ad failed to open full screen content with error : " + e.toString());
        // Clears isShowing too, so that the next ShowRewardedAd is not refused because of a video
        // that never appeared.
        me->fullScreenEnded();
    };
}

// No pointer to the ad is captured, because closing starts no reload: ShowAppOpenAdIfAvailable
// requests the next ad itself.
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
        // Starts the one-second span in which fullScreenBusy still answers true, so the focus
        // return caused by this close does not bring up another app-open ad.
        me->fullScreenEnded();
        me->info("App open ad full screen content closed.");
    };
    events.onAdFullScreenContentFailed = [weak](const AdError& e) {
        auto me = weak.lock();
        if (!me) return;
        me->error("App open ad failed to open full screen content with error : " + e.toString());
        // Without this, fullScreenOpen_ would stay set after the failed show, and later app-open
        // attempts would be refused as busy.
        me->fullScreenEnded();
    };
}

// ---- inspector ----

void AdsManager::OpenAdInspector() {
    info("Opening ad Inspector.");
    AdNetworkSimulation* sdk = network();
    if (!sdk) return;
    auto weak = self();
    // The callback reports through an optional error: an empty one means success. Both outcomes
    // are logged as information, not as errors.
    sdk->openAdInspector([weak](std::optional<AdError> e) {
        auto me = weak.lock();
        if (!me) return;
        if (e)
            me->info("Ad Inspector failed to open with error: " + e->toString());
        else
            me->info("Ad Inspector opened successfully.");
    });
}

}  // namespace pawline
