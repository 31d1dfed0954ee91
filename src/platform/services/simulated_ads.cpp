/*
 * Gives the simulated ads their state and their text forms, while loading and showing are passed
 * to the AdNetworkSimulation that each ad points to. An ad keeps flags such as destroyed_ and
 * reports changes to the network's record, which uses the network's clock for an ad's age.
 * Destroying an ad only marks it, so the object can still be asked for its text afterwards. The
 * network must outlive its ads, because they hold a plain pointer to it.
 */
#include "platform/services/ad_network_simulation.h"

// The ads the simulated network hands out: full-screen ads and banner views, with their text forms.

namespace pawline {

namespace {

// Full-screen ads expire as the real ones do: an hour for interstitial and rewarded, four for app-open.
constexpr double fullScreenLifetime = 3600.0;
constexpr double appOpenLifetime = 4.0 * 3600.0;

// Both banner sizes share one class name; BannerView::toString tells them apart by their
// dimensions instead.
const char* adClassName(AdFormat format) {
    switch (format) {
        case AdFormat::banner:
        case AdFormat::mediumRectangle:
            return "BannerView";
        case AdFormat::interstitial:
            return "InterstitialAd";
        case AdFormat::rewarded:
            return "RewardedAd";
        case AdFormat::appOpen:
            return "AppOpenAd";
    }
    return "Ad";
}

}  // namespace

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::banner:
            return "banner";
        case AdFormat::mediumRectangle:
            return "mediumRectangle";
        case AdFormat::interstitial:
            return "interstitial";
        case AdFormat::rewarded:
            return "rewarded";
        case AdFormat::appOpen:
            return "appOpen";
    }
    return "unknown";
}

// Gives one line such as "Code: 3, Message: No fill, Domain: ads".
std::string AdError::toString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::toString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           adapterClassName + "\", \"Ad Unit\": \"" + adUnitId + "\" }";
}

// ---- FullScreenAd ----

FullScreenAd::FullScreenAd(AdNetworkSimulation& network, AdFormat format, std::string unit, ResponseInfo info,
                           int serial)
    : network_(&network), format_(format), unit_(std::move(unit)), info_(std::move(info)), serial_(serial) {}

// An ad can be shown once at most, and not after destroy or once its lifetime is over.
bool FullScreenAd::canShowAd() const {
    if (destroyed_ || shown_) return false;
    const double lifetime = format_ == AdFormat::appOpen ? appOpenLifetime : fullScreenLifetime;
    // The age must be strictly below the lifetime: an interstitial loaded at 100 seconds can be
    // shown until just before 3700, an app-open ad until just before 14500.
    return network_->now() - loadedAt_ < lifetime;
}

// A second call returns early, so the record holds one "destroy" for each ad.
void FullScreenAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    network_->record("destroy", format_, unit_, toString());
}

// The serial number tells apart ads of the same unit, as in "RewardedAd#3 (unit)".
std::string FullScreenAd::toString() const {
    return std::string(adClassName(format_)) + "#" + std::to_string(serial_) + " (" + unit_ + ")";
}

// The ad passes itself by reference and gives the handler away by move. canShowAd is not consulted
// here.
void FullScreenAd::showWith(std::function<void(const AdReward&)> rewardHandler) {
    network_->show(*this, std::move(rewardHandler));
}

// ---- BannerView ----

BannerView::BannerView(AdNetworkSimulation& network, std::string unit, AdFormat size, AdPosition position,
                       int serial)
    : network_(&network), unit_(std::move(unit)), size_(size), position_(position), serial_(serial) {}

// After destroy, this and the other banner calls do nothing and leave no record, so late calls
// from a game screen are harmless to the banner's state.
void BannerView::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    network_->loadBanner(*this, request, false);
}

// Sets visible_ whether or not an ad has been loaded, and records each call, even when the banner
// is already visible.
void BannerView::show() {
    if (destroyed_) return;
    visible_ = true;
    network_->record("banner shown", size_, unit_, toString());
}

void BannerView::hide() {
    if (destroyed_) return;
    visible_ = false;
    network_->record("banner hidden", size_, unit_, toString());
}

void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    network_->record("destroy", size_, unit_, toString());
}

// Any size other than mediumRectangle is written as 320x50.
std::string BannerView::toString() const {
    return std::string(size_ == AdFormat::mediumRectangle ? "BannerView(300x250)#" : "BannerView(320x50)#") +
           std::to_string(serial_) + " (" + unit_ + ")";
}

}  // namespace pawline
