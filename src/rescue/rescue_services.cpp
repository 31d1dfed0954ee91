#include "rescue/rescue_services.h"

namespace pawline {

void requestInterstitial(World&) {}

void requestRewarded(World&, std::function<void()>) {}

void postToMainThread(World&, std::function<void()> job) {
    if (job) job();
}

void sendAnalyticsEvent(World&, const std::string&) {}

}  // namespace pawline
