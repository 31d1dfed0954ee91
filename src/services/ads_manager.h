#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class AdNetworkSimulation;
class BannerView;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;

/// The one component through which the game shows advertisements. Made in the first scene, it survives
/// every scene change; a copy that a later scene brings destroys itself and the first keeps its handles.
/// Screens reach it through `instance`, which is empty when no manager was made (tests, demo scenes):
///
///     if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedAd([] {
///         MainThreadQueue::AddJob([] { /* grant the reward */ });
///     });
///
/// It talks to the device's ad network (on the desktop, the local simulation in platform/services) as it
/// would to the real mobile SDK: events arrive on the main thread, one loaded advertisement per handle,
/// the mediation interstitial and rewarded advertisements reloaded as soon as they are closed.
class AdsManager : public ComponentOf<AdsManager> {
public:
    /// Banner anchors, as the ad network names them.
    enum AdPositionValue {
        Top = 0,
        Bottom = 1,
        TopLeft = 2,
        TopRight = 3,
        BottomLeft = 4,
        BottomRight = 5,
        Center = 6
    };

    /// The live manager; empty until the first one is created.
    static Ref<AdsManager> instance;

    AdsManager() = default;
    /// Copies take the configuration only; handles and state start afresh.
    AdsManager(const AdsManager& other);

    const char* typeName() const override { return "AdsManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- what the screens call ----
    /// Shows the loaded interstitial if it can be shown now; otherwise makes sure one is being loaded.
    void ShowAd();
    /// Shows the loaded rewarded advertisement. successCallBack runs once, on the main thread, only when
    /// the player has earned the reward; if nothing is shown it never runs. By convention it only posts
    /// the real work to MainThreadQueue.
    void ShowRewardedAd(std::function<void()> successCallBack);
    /// Shows the medium rectangle, creating and loading it the first time.
    void RequestBanner3MediumRect();
    void HideBanner3MediumRect();
    /// Shows the app-open advertisement if one is ready and nothing full-screen is showing; always starts
    /// loading the next one.
    void ShowAppOpenAdIfAvailable();
    void ShowAppOpenOnSplash();
    /// Shows banner two (the bottom banner), or requests it when it does not exist.
    void ShowAllBanners();
    void HideBannerOne();
    void HideBannerTwo();
    void OnPauseHideBannerThree();
    void DestroyBannerOne();
    void DestroyBannerTwo();
    void DestroyBannerThreeMediumRect();
    void DestroyThreeMediumrect();
    /// As ShowAd without the isShowing test; clears MediationAd.
    void ShowAdInterstitialMediation();
    void ShowRewardedADForTesting();
    void OpenAdInspector();

    // ---- loading ----
    void LoadAllAdsAtStart();
    void RequestBannerOne();
    void RequestBannertTwo();
    void LoadAppOpenAd(const std::string& adid);
    void LoadInterstitialAdHigh();
    void LoadInterstitialAdMedium();
    void LoadInterstitialAdMediation();
    void LoadRewardedAdHigh();
    void LoadRewardedAdMedium();
    void LoadRewardedAdAll();
    void LoadRewardedAdMediation();

    // ---- event wiring ----
    void RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& interstitial);
    void VideoAdRegisterEventHandlers(const std::shared_ptr<RewardedAd>& rewarded);
    void AppOpenRegisterEventHandlers(const std::shared_ptr<AppOpenAd>& appOpen);
    void ListenToAdEvents();

    // ---- the platform's pause and focus reports ----
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);

    // ---- state ----
    bool firsttime = true;
    int AppOpenCounter = 0;
    bool isShowing = false;
    bool MediationAd = true;

    // ---- configuration, set on the object in the first scene ----
    bool TestMode = false;
    bool ChildDirected = false;
    std::string banner_id1;
    std::string banner_id2;
    std::string mediumrectbanner_id3;
    AdPositionValue banneroneposition = Top;
    AdPositionValue bannertwoposition = Bottom;
    AdPositionValue bannerthreemediumrectposition = Center;
    std::string interstitialid_High;
    std::string interstitialid_medium;
    std::string interstitialid_mediation;
    std::string rewarded_id1;
    std::string rewarded_id2;
    std::string rewarded_id3;
    std::string rewarded_mediation;
    std::string AppOpenAdUnitId;
    Ref<GameObject> NoVideo;
    Ref<GameObject> Splash;

    /// The success action of the rewarded advertisement being delivered; empty between deliveries.
    std::function<void()> successCallBack;

    // ---- ad network handles ----
    std::shared_ptr<BannerView> _bannerView;
    std::shared_ptr<BannerView> _bannerViewsecond;
    std::shared_ptr<BannerView> _mediumrectbannerview;
    std::shared_ptr<InterstitialAd> interstitialAd_High;
    std::shared_ptr<InterstitialAd> interstitialAd_medium;
    std::shared_ptr<InterstitialAd> interstitialAd_mediation;
    std::shared_ptr<RewardedAd> rewardedAdHigh;
    std::shared_ptr<RewardedAd> rewardedAdMedium;
    std::shared_ptr<RewardedAd> rewardedAdAll;
    std::shared_ptr<RewardedAd> rewardedAdMediation;
    std::shared_ptr<AppOpenAd> appOpenAd;

private:
    void registerControls();
    AdNetworkSimulation* network() const;
    void info(const std::string& message) const;
    void error(const std::string& message) const;
    std::shared_ptr<BannerView> requestBanner(std::shared_ptr<BannerView>& handle, const std::string& unit,
                                              AdPositionValue position, bool mediumRectangle);
    /// Loads into the handle named by member pointer, so that the completion finds it on the live manager.
    void loadInterstitial(std::shared_ptr<InterstitialAd> AdsManager::*handle, std::string& unit,
                          bool chatty);
    void loadRewarded(std::shared_ptr<RewardedAd> AdsManager::*handle, std::string& unit);
    /// Shows rewarded with a reward handler bound to this call's action.
    void showRewarded(const std::shared_ptr<RewardedAd>& rewarded, std::function<void()> action);

    /// A full-screen ad goes on screen, or one has closed or failed to open. Unlike isShowing, which a
    /// resume clears, these follow the ad itself, so the app-open rule can tell an ad's own return.
    void fullScreenStarted();
    void fullScreenEnded();
    /// A full-screen ad is on screen, or closed less than a second ago (its return to the game).
    bool fullScreenBusy() const;
    /// A loaded ad that can no longer be shown (expired after its hour, or spent) while none is on
    /// screen: it is dropped so that a fresh one is loaded. True when it was dropped.
    template <class Ad>
    bool dropStale(std::shared_ptr<Ad>& handle, const char* what);

    /// A weak handle to this manager for the ad network's callbacks, which may outlive it.
    std::weak_ptr<AdsManager> self() const;
    int lifecycleListener_ = 0;
    bool fullScreenOpen_ = false;
    double fullScreenEndedAt_ = -1.0e9;
};

}  // namespace pawline
