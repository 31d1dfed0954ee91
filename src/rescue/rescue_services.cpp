/*
 * Forwards advertising, main-thread and analytics requests to the service managers; the two
 * advertising calls look up the manager on each request and drop the request, callback included,
 * when there is none.
 */
#include "rescue/rescue_services.h"

#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/main_thread_queue.h"

namespace pawline {

void requestInterstitial(World&) {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAd();
}

void requestRewarded(World&, std::function<void()> onReward) {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedAd(std::move(onReward));
}

void postToMainThread(World&, std::function<void()> job) {
    MainThreadQueue::AddJob(std::move(job));
}

void sendAnalyticsEvent(World& world, const std::string& name) {
    AnalyticsManager::LogEvent(world, name);
}

}  // namespace pawline
