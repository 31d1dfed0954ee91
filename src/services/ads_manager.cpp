#include "services/ads_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/application.h"

namespace pawline {

Ref<AdsManager> AdsManager::instance;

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
}

void AdsManager::awake() {
    if (auto* app = world().service<Application>()) app->setKeepScreenOn(true);
    // A later scene's copy keeps the manager carried over, with all its handles.
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = Ref<AdsManager>(std::static_pointer_cast<AdsManager>(shared_from_this()));
    if (GameObject* splash = Splash.get()) splash->setActive(true);
    world().dontDestroyOnLoad(gameObject());
}

void AdsManager::start() {}

void AdsManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void AdsManager::ShowAd() {}
void AdsManager::ShowRewardedAd(std::function<void()>) {
    if (!rewardedAdHigh && !rewardedAdMedium && !rewardedAdAll && !rewardedAdMediation) {
        if (GameObject* panel = NoVideo.get()) panel->setActive(true);
    }
}
void AdsManager::RequestBanner3MediumRect() {}
void AdsManager::HideBanner3MediumRect() {}
void AdsManager::ShowAppOpenAdIfAvailable() {}
void AdsManager::ShowAppOpenOnSplash() {}
void AdsManager::ShowAllBanners() {}
void AdsManager::HideBannerOne() {}
void AdsManager::HideBannerTwo() {}
void AdsManager::OnPauseHideBannerThree() {}
void AdsManager::DestroyBannerOne() {}
void AdsManager::DestroyBannerTwo() {}
void AdsManager::DestroyBannerThreeMediumRect() {}
void AdsManager::DestroyThreeMediumrect() {}
void AdsManager::ShowAdInterstitialMediation() {
    MediationAd = false;
}
void AdsManager::ShowRewardedADForTesting() {}
void AdsManager::OpenAdInspector() {}
void AdsManager::LoadAllAdsAtStart() {
    firsttime = false;
}
void AdsManager::RequestBannerOne() {}
void AdsManager::RequestBannertTwo() {}
void AdsManager::LoadAppOpenAd(const std::string&) {}
void AdsManager::LoadInterstitialAdHigh() {}
void AdsManager::LoadInterstitialAdMedium() {}
void AdsManager::LoadInterstitialAdMediation() {}
void AdsManager::LoadRewardedAdHigh() {}
void AdsManager::LoadRewardedAdMedium() {}
void AdsManager::LoadRewardedAdAll() {}
void AdsManager::LoadRewardedAdMediation() {}
void AdsManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>&) {}
void AdsManager::VideoAdRegisterEventHandlers(const std::shared_ptr<RewardedAd>&) {}
void AdsManager::AppOpenRegisterEventHandlers(const std::shared_ptr<AppOpenAd>&) {}
void AdsManager::ListenToAdEvents() {}
void AdsManager::OnApplicationPause(bool) {}
void AdsManager::OnApplicationFocus(bool) {}

}  // namespace pawline
