/*
 * Imitates a mobile ad SDK inside the process. Loads wait in pending_ with a due time, and shows,
 * clicks and rewards queue their callbacks in events_; afterUpdate() drives both once per frame,
 * along with start-up, countdowns and banner refreshes. Showing a full-screen ad stops the game's
 * clock and sound until finishShowing() restores them. Steps are logged through record() and
 * recordPlain(), and units_ keeps the latest state per unit and format. Timing uses unscaled time,
 * so it runs on while the game stands still.
 */
#include "platform/services/ad_network_simulation.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/app_lifecycle.h"

namespace pawline {

namespace {

// Error codes as the mobile SDK numbers them.
constexpr int internalErrorCode = 0;
constexpr int invalidRequestCode = 1;
constexpr int networkErrorCode = 2;
constexpr int noFillCode = 3;

// Both banner sizes share one test unit, so either may load with it. The empty string after the
// switch is for values outside the enum.
const char* testUnitOf(AdFormat format) {
    switch (format) {
        case AdFormat::banner:
        case AdFormat::mediumRectangle:
            return adTestUnits::banner;
        case AdFormat::interstitial:
            return adTestUnits::interstitial;
        case AdFormat::rewarded:
            return adTestUnits::rewarded;
        case AdFormat::appOpen:
            return adTestUnits::appOpen;
    }
    return "";
}

// Matches a test unit of any format; decideLoad() checks separately that it belongs to the
// requested one.
bool isTestUnit(const std::string& unit) {
    return unit == adTestUnits::banner || unit == adTestUnits::interstitial ||
           unit == adTestUnits::rewarded || unit == adTestUnits::appOpen;
}

// An ad unit reads "ca-app-pub-" + a 16-digit publisher number + "/" + a 10-digit unit number.
bool wellFormedUnit(const std::string& unit) {
    // Static, so the pattern is compiled once. regex_match needs the whole string to fit: a
    // trailing space or a missing digit fails.
    static const std::regex pattern("ca-app-pub-[0-9]{16}/[0-9]{10}");
    return std::regex_match(unit, pattern);
}

// The micro-units one impression of a format pays in the simulation (a fixed small eCPM).
int64_t paidMicros(AdFormat format) {
    // A million micro-units make one unit of currency, so a rewarded impression at 12000 is worth
    // 0.012 USD.
    switch (format) {
        case AdFormat::banner:
            return 120;
        case AdFormat::mediumRectangle:
            return 450;
        case AdFormat::interstitial:
            return 6500;
        case AdFormat::rewarded:
            return 12000;
        case AdFormat::appOpen:
            return 4000;
    }
    return 0;
}

}  // namespace

// ---- AdNetworkSimulation ----

AdNetworkSimulation::AdNetworkSimulation(World& world, AdNetworkSettings settings)
    : world_(world), settings_(std::move(settings)), random_(settings_.seed) {}

AdNetworkSimulation::~AdNetworkSimulation() = default;

// Unscaled on purpose: show() sets the time scale to zero, and on scaled time the ad's own
// countdown would never end.
double AdNetworkSimulation::now() const {
    return world_.time().unscaledTime;
}

// Stamped with the frame and time of the call. For queued callbacks that is the moment of
// delivery, not of the cause.
void AdNetworkSimulation::record(const std::string& event, AdFormat format, const std::string& unit,
                                 const std::string& detail) {
    records_.push_back({world_.time().frameCount, now(), event, adFormatName(format), unit, detail});
}

// For events that belong to no single ad; the format and unit columns stay empty.
void AdNetworkSimulation::recordPlain(const std::string& event, const std::string& detail) {
    records_.push_back({world_.time().frameCount, now(), event, "", "", detail});
}

// Queued callbacks run near the end of afterUpdate(), in the order they were posted, and not
// inside the call that caused them.
void AdNetworkSimulation::post(std::function<void()> event) {
    events_.push_back(std::move(event));
}

void AdNetworkSimulation::setRaiseAdEventsOnUnityMainThread(bool on) {
    raiseOnMainThread_ = on;
    recordPlain("configure", std::string("events on the main thread: ") + (on ? "yes" : "no"));
}

void AdNetworkSimulation::setRequestConfiguration(const RequestConfiguration& configuration) {
    configuration_ = configuration;
    std::string detail =
        "max content rating: " +
        (configuration.maxAdContentRating.empty() ? "unset" : configuration.maxAdContentRating);
    detail += ", child-directed: ";
    // The tag has three states: unset is logged apart from an explicit false, though
    // requestDetail() treats the two alike.
    detail += configuration.tagForChildDirectedTreatment
                  ? (*configuration.tagForChildDirectedTreatment ? "true" : "false")
                  : "unset";
    recordPlain("request configuration", detail);
}

// Only starts the wait; afterUpdate() finishes the job once initializeDue_ has passed.
void AdNetworkSimulation::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (initialized_ || initializing_) {
        // A second start reports the same status again, as the SDK does.
        if (onComplete && initialized_) post([this, onComplete] { onComplete(status_); });
        return;
    }
    initializing_ = true;
    onInitialized_ = std::move(onComplete);
    initializeDue_ = now() + settings_.initializationDelay;
    // to_string gives six decimals and the first four characters are kept, so 1.5 reads "1.50".
    recordPlain("initialize", "simulated ad network, adapters start in " +
                                  std::to_string(settings_.initializationDelay).substr(0, 4) + " s");
}

// Start-up completes even when offline; the partner adapters then report not ready, and later
// loads fail with a network error.
void AdNetworkSimulation::completeInitialization() {
    initializing_ = false;
    initialized_ = true;
    status_ = {};
    // The network's own adapter is always ready; the mediation partners need the network to start.
    status_.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = {AdapterStatus::State::ready, "", 12};
    const bool online = !settings_.offline;
    status_.adapterStatusMap["com.pawline.simulation.MediationPartnerAdapter"] = {
        online ? AdapterStatus::State::ready : AdapterStatus::State::notReady, online ? "" : "Timeout.",
        online ? 140 : 10000};
    status_.adapterStatusMap["com.pawline.simulation.VideoPartnerAdapter"] = {
        online ? AdapterStatus::State::ready : AdapterStatus::State::notReady,
        online ? "" : "Network unavailable.", online ? 220 : 10000};
    std::string detail;
    for (auto& [name, s] : status_.adapterStatusMap) {
        if (!detail.empty()) detail += ", ";
        detail += name + (s.initializationState == AdapterStatus::State::ready ? " ready" : " not ready");
    }
    recordPlain("initialized", detail);
    if (onInitialized_) {
        // Moved out and cleared before the call, so the field no longer holds the handler while it
        // runs and it is called once only.
        auto handler = std::move(onInitialized_);
        onInitialized_ = nullptr;
        handler(status_);
    }
}

// Returns the error a load ends with, or nothing when it fills. The order matters: offline wins
// over everything, so even a malformed unit reports a network error then.
std::optional<AdError> AdNetworkSimulation::decideLoad(const std::string& unit, AdFormat format) {
    if (settings_.offline) return AdError{networkErrorCode, "Network error."};
    if (!wellFormedUnit(unit))
        return AdError{invalidRequestCode, "Invalid request. The ad unit ID is invalid."};
    if (isTestUnit(unit)) {
        // A test unit for interstitials asked for as a banner is refused here, before any chance
        // of a fill.
        if (unit != testUnitOf(format)) {
            return AdError{invalidRequestCode,
                           "Ad unit doesn't match format. The unit is a test unit of another format."};
        }
        return std::nullopt;  // test units always fill
    }
    // With a fill rate of 0.8 a draw of 0.85 fails and one of 0.3 fills. Test units return earlier
    // and make no draw here.
    if (random_.value() >= settings_.fillRate) return AdError{noFillCode, "No fill."};
    return std::nullopt;
}

// Each call uses up a response number, so it is made only for loads that filled.
ResponseInfo AdNetworkSimulation::responseFor(const std::string& unit, AdFormat) {
    ResponseInfo info;
    info.responseId = "SIM-" + std::to_string(nextResponse_++);
    info.adapterClassName = isTestUnit(unit) ? "com.google.ads.mediation.admob.AdMobAdapter"
                                             : "com.pawline.simulation.MediationPartnerAdapter";
    info.adUnitId = unit;
    return info;
}

void AdNetworkSimulation::setUnitState(const std::string& unit, AdFormat format, const std::string& state,
                                       const std::string& error) {
    // Keyed by unit and format together, so one unit requested under two formats has two entries.
    UnitState& u = units_[unit + "|" + adFormatName(format)];
    u.unit = unit;
    u.format = adFormatName(format);
    u.state = state;
    // Counts requests as they are scheduled, banner refreshes included, whether or not they fill
    // later.
    if (state == "loading") ++u.requests;
    // An empty error leaves the old text, so lastError outlives a later successful load.
    if (!error.empty()) u.lastError = error;
}

std::vector<AdNetworkSimulation::UnitState> AdNetworkSimulation::unitStates() const {
    std::vector<UnitState> out;
    for (auto& [key, u] : units_) out.push_back(u);
    return out;
}

// Logs the request and queues its completion; success or failure is decided only when it falls
// due, so settings changed meanwhile still count.
void AdNetworkSimulation::scheduleLoad(AdFormat format, const std::string& unit, const AdRequest& request,
                                       std::function<void()> complete, const char* event) {
    record(event, format, unit, requestDetail(request));
    setUnitState(unit, format, "loading");
    // Sorted, so a minimum set above the maximum still makes a valid range.
    const float low = std::min(settings_.minLatency, settings_.maxLatency);
    const float high = std::max(settings_.minLatency, settings_.maxLatency);
    // Loads asked for before the adapters have started wait for them, as the SDK's do.
    const double start = initialized_ ? now() : std::max(now(), initializeDue_);
    // Asked for at 0.2 s with start-up due at 1.5 s and a latency of 0.4 s, a load falls due at
    // 1.9 s.
    pending_.push_back({start + random_.range(low, high), format, unit, std::move(complete)});
}

// Builds the log text only, such as "rating G, keyword cats"; nothing here influences whether the
// load fills.
std::string AdNetworkSimulation::requestDetail(const AdRequest& request) const {
    std::vector<std::string> parts;
    if (!configuration_.maxAdContentRating.empty())
        parts.push_back("rating " + configuration_.maxAdContentRating);
    if (configuration_.tagForChildDirectedTreatment.value_or(false)) parts.push_back("child-directed");
    for (auto& keyword : request.keywords) parts.push_back("keyword " + keyword);
    std::string detail;
    for (auto& p : parts) detail += (detail.empty() ? "" : ", ") + p;
    return detail;
}

// One path for the three full-screen formats, which differ only in the ad type created. The
// handler gets either an ad or an error, never both, and is called directly from afterUpdate()
// rather than through the event queue.
template <class Ad, class Handler>
void AdNetworkSimulation::loadFullScreen(AdFormat format, const std::string& unit, const AdRequest& request,
                                         Handler onLoaded) {
    scheduleLoad(format, unit, request, [this, format, unit, onLoaded = std::move(onLoaded)] {
        if (auto error = decideLoad(unit, format)) {
            record("failed", format, unit, error->toString());
            setUnitState(unit, format, "failed", error->message);
            if (onLoaded) onLoaded(nullptr, error);
            return;
        }
        auto ad = std::make_shared<Ad>(*this, format, unit, responseFor(unit, format), nextSerial_++);
        ad->loadedAt_ = now();
        record("loaded", format, unit, ad->toString());
        setUnitState(unit, format, "loaded");
        if (onLoaded) onLoaded(ad, std::nullopt);
    });
}

void AdNetworkSimulation::loadInterstitial(const std::string& unit, const AdRequest& request,
                                           InterstitialLoaded onLoaded) {
    loadFullScreen<InterstitialAd>(AdFormat::interstitial, unit, request, std::move(onLoaded));
}

void AdNetworkSimulation::loadRewarded(const std::string& unit, const AdRequest& request,
                                       RewardedLoaded onLoaded) {
    loadFullScreen<RewardedAd>(AdFormat::rewarded, unit, request, std::move(onLoaded));
}

void AdNetworkSimulation::loadAppOpen(const std::string& unit, bool portrait, const AdRequest& request,
                                      AppOpenLoaded onLoaded) {
    // The orientation is only noted in the log; the load goes on the same way.
    if (!portrait) recordPlain("note", "app-open ad requested for landscape");
    loadFullScreen<AppOpenAd>(AdFormat::appOpen, unit, request, std::move(onLoaded));
}

std::shared_ptr<BannerView> AdNetworkSimulation::createBanner(const std::string& unit, AdFormat size,
                                                              AdPosition position) {
    // The network keeps only a weak reference, so the caller must hold the returned pointer to
    // keep the banner alive. Nothing is loaded yet.
    auto banner = std::make_shared<BannerView>(*this, unit, size, position, nextSerial_++);
    banners_.push_back(banner);
    record("banner created", size, unit, banner->toString());
    return banner;
}

void AdNetworkSimulation::loadBanner(BannerView& banner, const AdRequest& request, bool refresh) {
    // The pending load must not keep the banner alive, so it holds a weak pointer plus its own
    // copies of format and unit.
    std::weak_ptr<BannerView> weak = banner.shared_from_this();
    const AdFormat format = banner.size_;
    const std::string unit = banner.unit_;
    // Kept so that afterUpdate() can repeat the same request when a refresh is due.
    banner.request_ = request;
    // Stops afterUpdate() from starting a refresh while this load is under way.
    banner.loading_ = true;
    scheduleLoad(
        format, unit, request,
        [this, weak, format, unit] {
            auto b = weak.lock();
            if (!b || b->destroyed_) return;  // destroyed meanwhile: the SDK drops the response
            b->loading_ = false;
            // Set before the outcome is known, so a failed load is tried again after the same
            // interval. A value of -1 turns refreshing off.
            b->refreshDue_ =
                settings_.bannerRefreshSeconds > 0.0f ? now() + settings_.bannerRefreshSeconds : -1.0;
            if (auto error = decideLoad(unit, format)) {
                record("failed", format, unit, error->toString());
                // A failed refresh leaves the ad on screen.
                setUnitState(unit, format, b->loaded_ ? "loaded" : "failed", error->message);
                if (b->onBannerAdLoadFailed) b->onBannerAdLoadFailed(*error);
                return;
            }
            b->loaded_ = true;
            // A new ad counts as a new impression, which afterUpdate() records and pays when the
            // banner is visible.
            b->impressionRecorded_ = false;
            b->info_ = responseFor(unit, format);
            record("loaded", format, unit, b->toString());
            setUnitState(unit, format, "loaded");
            if (b->onBannerAdLoaded) b->onBannerAdLoaded();
        },
        refresh ? "refresh" : "request");
}

std::vector<std::shared_ptr<BannerView>> AdNetworkSimulation::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    // Skips banners that are gone or destroyed. The result holds strong pointers, so a banner
    // cannot vanish while a caller loops over it.
    for (auto& w : banners_) {
        if (auto b = w.lock(); b && !b->destroyed_) out.push_back(b);
    }
    return out;
}

// Applies to one show only and takes precedence over the real checks there.
void AdNetworkSimulation::failNextShow(AdError error) {
    failNextShow_ = std::move(error);
}

// Checks the ad, takes over the screen, and queues the callbacks. A refused show changes nothing
// in the game and reports its failure through the queue; at most one ad is up at a time.
void AdNetworkSimulation::show(FullScreenAd& ad, std::function<void(const AdReward&)> rewardHandler) {
    auto shared = ad.shared_from_this();
    std::optional<AdError> error;
    if (failNextShow_) {
        error = std::move(failNextShow_);
        // A moved-from optional still counts as filled, so without the reset each later show would
        // fail too.
        failNextShow_.reset();
    } else if (ad.destroyed_) {
        error = AdError{internalErrorCode, "The ad has been destroyed."};
    } else if (ad.shown_) {
        error = AdError{invalidRequestCode, "The ad has already been shown."};
    } else if (showing_) {
        error = AdError{internalErrorCode, "An ad is already showing."};
    } else if (!ad.canShowAd()) {
        error = AdError{internalErrorCode, "The ad has expired."};
    }
    record("show", ad.format_, ad.unit_, ad.toString());
    if (error) {
        record("failed to open", ad.format_, ad.unit_, error->toString());
        std::weak_ptr<FullScreenAd> weak = shared;
        post([weak, e = *error] {
            if (auto a = weak.lock(); a && a->events.onAdFullScreenContentFailed)
                a->events.onAdFullScreenContentFailed(e);
        });
        return;
    }
    ad.shown_ = true;
    // A strong reference: the ad stays alive while on screen even if the game lets go of it.
    showing_ = shared;
    rewardHandler_ = std::move(rewardHandler);
    rewardEarned_ = false;
    shownAt_ = now();
    switch (ad.format_) {
        case AdFormat::rewarded:
            showLength_ = settings_.rewardedSeconds;
            break;
        case AdFormat::appOpen:
            showLength_ = settings_.appOpenSeconds;
            break;
        default:
            showLength_ = settings_.interstitialSeconds;
            break;
    }
    setUnitState(ad.unit_, ad.format_, "showing");
    // The ad is another screen in front of the game: the game's clock stands still behind it.
    savedTimeScale_ = world_.time().timeScale;
    // now() reads unscaled time, so the ad's countdown keeps running.
    world_.time().timeScale = 0.0f;
    // The phone pauses the game's sound while the ad's screen is in front.
    pausedSounds_.clear();
    for (AudioSource* source : world_.findObjectsOfType<AudioSource>(true)) {
        // Only sounds that were playing are paused and remembered, so those the game had already
        // stopped stay silent after the ad.
        if (!source->isPlaying()) continue;
        source->pause();
        pausedSounds_.push_back(std::static_pointer_cast<AudioSource>(source->shared_from_this()));
    }
    if (overlay_) overlay_->showFullScreen(ad);
    // Posted before the opened event below, so the game hears of the lost focus and the pause
    // first.
    reportPauseAndFocus(true);
    std::weak_ptr<FullScreenAd> weak = shared;
    const AdFormat format = ad.format_;
    const std::string unit = ad.unit_;
    // Opened, impression and paid arrive in that order within one queued call. The weak pointer is
    // checked at delivery, and an ad that is gone by then gets none of them.
    post([this, weak, format, unit] {
        auto a = weak.lock();
        if (!a) return;
        record("opened", format, unit, a->toString());
        if (a->events.onAdFullScreenContentOpened) a->events.onAdFullScreenContentOpened();
        record("impression", format, unit, a->toString());
        if (a->events.onAdImpressionRecorded) a->events.onAdImpressionRecorded();
        const AdValue value{paidMicros(format), "USD", 1};
        record("paid", format, unit, std::to_string(value.valueMicros) + " " + value.currencyCode);
        if (a->events.onAdPaid) a->events.onAdPaid(value);
    });
}

void AdNetworkSimulation::reportPauseAndFocus(bool leaving) {
    // Delivered with the ad's events, after the frame's updates, as the phone reports them once the ad's
    // screen is in front (or gone).
    post([this, leaving] {
        AppLifecycle* lifecycle = appLifecycleOf(world_);
        if (!lifecycle) return;
        // Leaving reports focus lost, then paused; coming back undoes the two in reverse.
        if (leaving) {
            lifecycle->reportFocus(false);
            lifecycle->reportPause(true);
        } else {
            lifecycle->reportPause(false);
            lifecycle->reportFocus(true);
        }
    });
}

// Seconds left, never below zero: a 5 s ad shown 2 s ago gives 3. Zero also means that nothing is
// showing, so callers check showing_ as well.
float AdNetworkSimulation::countdown() const {
    if (!showing_) return 0.0f;
    return std::max(0.0f, showLength_ - static_cast<float>(now() - shownAt_));
}

bool AdNetworkSimulation::closeAllowed() const {
    if (!showing_) return false;
    // A rewarded video may be left at any moment (without its reward); the others once counted down, and
    // an app-open ad at once ("Continue to app").
    if (showing_->format_ == AdFormat::rewarded || showing_->format_ == AdFormat::appOpen) return true;
    return countdown() <= 0.0f;
}

// False means nothing was closed, either because no ad is up or because its countdown still runs.
bool AdNetworkSimulation::closeShowing() {
    if (!closeAllowed()) return false;
    finishShowing();
    return true;
}

// Reports the click only; the ad stays up and its countdown goes on.
void AdNetworkSimulation::clickShowing() {
    if (!showing_) return;
    record("clicked", showing_->format_, showing_->unit_, showing_->toString());
    std::weak_ptr<FullScreenAd> weak = showing_;
    post([weak] {
        if (auto a = weak.lock(); a && a->events.onAdClicked) a->events.onAdClicked();
    });
}

void AdNetworkSimulation::clickBanner(BannerView& banner) {
    if (!banner.visible()) return;
    record("clicked", banner.size_, banner.unit_, banner.toString());
    std::weak_ptr<BannerView> weak = banner.shared_from_this();
    // The landing page would open over the game and close again; here it stays inside the process.
    post([weak] {
        auto b = weak.lock();
        if (!b) return;
        // Clicked, opened and closed are delivered back to back, so a game that pauses on opened
        // resumes in the same frame.
        if (b->onAdClicked) b->onAdClicked();
        if (b->onAdFullScreenContentOpened) b->onAdFullScreenContentOpened();
        if (b->onAdFullScreenContentClosed) b->onAdFullScreenContentClosed();
    });
}

void AdNetworkSimulation::earnReward() {
    // rewardEarned_ makes this safe to call repeatedly: afterUpdate() does so each frame after the
    // countdown ends, yet the reward is granted once.
    if (!showing_ || rewardEarned_ || showing_->format_ != AdFormat::rewarded) return;
    rewardEarned_ = true;
    const AdReward reward{10.0, "coins"};
    record("reward", showing_->format_, showing_->unit_, "10 coins");
    if (rewardHandler_) {
        // Queued with its own copy, because finishShowing() clears rewardHandler_ before the event
        // is delivered.
        auto handler = rewardHandler_;
        post([handler, reward] { handler(reward); });
    }
}

// Ends the show and gives the game back its time scale and sound. The reward, if earned here, is
// queued before the closed event, so the game learns of it first.
void AdNetworkSimulation::finishShowing() {
    if (!showing_) return;
    // Closed in the very frame the video ends: it was watched to the end.
    if (countdown() <= 0.0f) earnReward();
    auto ad = showing_;
    // Matters for the log text alone; formats without a reward always count as watched.
    const bool watched = ad->format_ != AdFormat::rewarded || rewardEarned_;
    // Released first, so the network counts as free; the local pointer keeps the ad alive to the
    // end of this function.
    showing_.reset();
    rewardHandler_ = nullptr;
    record("closed", ad->format_, ad->unit_,
           ad->format_ == AdFormat::rewarded ? (watched ? "watched to the end" : "closed early, no reward")
                                             : "");
    setUnitState(ad->unit_, ad->format_, "shown");
    world_.time().timeScale = savedTimeScale_;
    for (auto& weak : pausedSounds_) {
        // Held weakly, so a sound destroyed while the ad was up is simply skipped.
        if (auto source = weak.lock()) source->unPause();
    }
    pausedSounds_.clear();
    if (overlay_) overlay_->hideFullScreen();
    reportPauseAndFocus(false);
    std::weak_ptr<FullScreenAd> weak = ad;
    post([weak] {
        if (auto a = weak.lock(); a && a->events.onAdFullScreenContentClosed)
            a->events.onAdFullScreenContentClosed();
    });
}

// Opens only after start-up and with no ad on screen. The result is queued in both cases, with no
// error meaning that it opened.
void AdNetworkSimulation::openAdInspector(std::function<void(std::optional<AdError>)> onResult) {
    std::optional<AdError> error;
    if (!initialized_)
        error = AdError{internalErrorCode, "The ad inspector needs the SDK to be initialized."};
    else if (showing_)
        error = AdError{internalErrorCode, "An ad is showing."};
    if (!error) {
        inspectorOpen_ = true;
        if (overlay_) overlay_->showInspector();
        recordPlain("inspector opened");
    } else {
        recordPlain("inspector failed", error->toString());
    }
    if (onResult) post([onResult, error] { onResult(error); });
}

void AdNetworkSimulation::closeAdInspector() {
    if (!inspectorOpen_) return;
    inspectorOpen_ = false;
    if (overlay_) overlay_->hideInspector();
    recordPlain("inspector closed");
}

void AdNetworkSimulation::attachOverlay(std::unique_ptr<AdOverlay> overlay) {
    // Optional: each use tests for null, so the network runs the same without anything drawn. A
    // new overlay replaces and destroys the previous one.
    overlay_ = std::move(overlay);
}

void AdNetworkSimulation::beginFrame(World&) {
    // The ad's screen is in front of the game and owns the back button, as on a phone: back closes the ad
    // where its close button shows (a rewarded video closed early grants nothing), and otherwise does
    // nothing. The game behind never sees the press.
    Input* input = inputOf(world_);
    if (!input) return;
    // An ad takes the key before the inspector does, so one press never closes both.
    if (showing_) {
        if (input->takeKeyDown("Escape")) {
            // Logged before the attempt, since closing clears showing_.
            record("back", showing_->format_, showing_->unit_, closeAllowed() ? "closes the ad" : "ignored");
            closeShowing();
        }
    } else if (inspectorOpen_ && input->takeKeyDown("Escape")) {
        closeAdInspector();
    }
}

void AdNetworkSimulation::afterUpdate(World&, float) {
    // Runs ahead of the loads, so one that is already due can complete in the same frame as
    // start-up.
    if (initializing_ && now() >= initializeDue_) completeInitialization();

    // Loads that are due complete in the order they were asked for when due together.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const PendingLoad& a, const PendingLoad& b) { return a.due < b.due; });
    // Due loads are moved out first because their handlers may ask for new loads, which would
    // change pending_ during the loop. Without start-up nothing leaves the queue, however late it
    // is.
    std::vector<PendingLoad> due;
    while (!pending_.empty() && pending_.front().due <= now() && initialized_) {
        due.push_back(std::move(pending_.front()));
        pending_.erase(pending_.begin());
    }
    for (auto& load : due) load.complete();

    if (showing_) {
        // The reward comes as soon as the countdown ends, not on closing. Without autoClose the ad
        // then stays up until it is closed.
        if (countdown() <= 0.0f) {
            earnReward();
            if (settings_.autoClose) finishShowing();
        }
    }

    // Banners on screen refresh themselves with a new ad now and then, as the SDK's do.
    for (auto& b : banners()) {
        // A hidden banner does not refresh; if its time has passed meanwhile, it does so in the
        // first frame it is visible again.
        if (b->visible() && !b->loading_ && b->refreshDue_ >= 0.0 && now() >= b->refreshDue_)
            loadBanner(*b, b->request_, true);
    }

    // Banners count an impression (and its pay) the first frame they are on screen after a load.
    for (auto& b : banners()) {
        if (!b->visible() || b->impressionRecorded_) continue;
        // Set before anything is logged, so each loaded ad is paid once however long it stays
        // visible.
        b->impressionRecorded_ = true;
        record("impression", b->size_, b->unit_, b->toString());
        const AdValue value{paidMicros(b->size_), "USD", 1};
        record("paid", b->size_, b->unit_, std::to_string(value.valueMicros) + " " + value.currencyCode);
        std::weak_ptr<BannerView> weak = b;
        post([weak, value] {
            auto banner = weak.lock();
            if (!banner) return;
            if (banner->onAdImpressionRecorded) banner->onAdImpressionRecorded();
            if (banner->onAdPaid) banner->onAdPaid(value);
        });
    }

    // Events raised by the handlers themselves wait for the next frame, so a handler that loads or shows
    // again cannot loop within one frame.
    auto events = std::move(events_);
    // A moved-from vector has no guaranteed content, so it is cleared to start the next round
    // empty.
    events_.clear();
    for (auto& e : events) e();

    // Comes last, so the overlay sees the state after this frame's loads, closings and handlers.
    if (overlay_) overlay_->update(*this);
}

// Nothing is dropped with a scene: pending loads, queued events and an ad on screen carry on into
// the next one.
void AdNetworkSimulation::sceneUnloading(World&) {}

AdNetworkSimulation* adNetworkOf(const World& world) {
    return world.system<AdNetworkSimulation>();
}

}  // namespace pawline
