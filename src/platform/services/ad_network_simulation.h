#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/system.h"

namespace pawline {

class World;
class AdNetworkSimulation;
class AdOverlay;
class AudioSource;

// A local simulation of a mobile advertising SDK. There is no ad network on the desktop, so this stands in
// for one and behaves as the real SDK does: initialisation with an adapter status map, loads per ad unit
// with latency, fill rate and error texts, published test units, banners at anchored positions inside the
// safe area, full-screen formats over everything with the game paused behind them, and paid, impression,
// clicked, opened, closed and failed events on the main thread. Nothing leaves the process.

/// The ad formats the simulated network serves.
enum class AdFormat { banner, mediumRectangle, interstitial, rewarded, appOpen };
const char* adFormatName(AdFormat format);

/// Where a banner is anchored on the screen, inside the safe area.
enum class AdPosition {
    top = 0,
    bottom = 1,
    topLeft = 2,
    topRight = 3,
    bottomLeft = 4,
    bottomRight = 5,
    center = 6
};

/// Published test units: every load of one succeeds (offline aside) with a test creative.
namespace adTestUnits {
inline constexpr const char* banner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* interstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* rewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* appOpen = "ca-app-pub-3940256099942544/9257395921";
}  // namespace adTestUnits

/// An error as the SDK reports it: a code, a message and the domain, with its text form.
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
    /// "Code: 3, Message: No fill., Domain: ..." as the SDK prints it.
    std::string toString() const;
};

/// A paid event's value: micro-units of the currency.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    int precision = 1;  ///< 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

/// What a rewarded advertisement grants.
struct AdReward {
    double amount = 1.0;
    std::string type = "Reward";
};

/// A request; banners, interstitials and rewarded carry targeting keywords.
struct AdRequest {
    std::vector<std::string> keywords;
};

/// Applied to every later request.
struct RequestConfiguration {
    std::string maxAdContentRating;  ///< "G", "PG", "T", "MA" or empty
    std::optional<bool> tagForChildDirectedTreatment;
};

/// One mediation adapter's state after initialisation.
struct AdapterStatus {
    enum class State { notReady, ready };
    State initializationState = State::notReady;
    std::string description;
    int latencyMillis = 0;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

/// What served a load: the response id, the adapter and the unit, with the SDK's text form.
struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
    std::string adUnitId;
    std::string toString() const;
};

/// The settings of the simulation (the runner's --app ads.* keys).
struct AdNetworkSettings {
    float fillRate = 0.9f;    ///< chance that a load of a real unit fills
    float minLatency = 0.4f;  ///< seconds from request to completion
    float maxLatency = 1.6f;
    float initializationDelay = 0.5f;  ///< seconds until the initialisation completes
    float interstitialSeconds = 5.0f;  ///< countdown before an interstitial can be closed
    float rewardedSeconds = 15.0f;     ///< the rewarded video's length; the reward comes at its end
    float appOpenSeconds = 5.0f;
    float bannerRefreshSeconds = 60.0f;  ///< a banner on screen loads a new ad this often; 0 never
    bool autoClose = false;              ///< full-screen ads close themselves at the end of their countdown
    bool offline = false;                ///< every load fails with the network error
    uint64_t seed = 1;  ///< latency and fill draw from their own source, so ads leave the game's alone
};

/// Events a full-screen ad raises, in the SDK's names. Each is delivered on the main thread.
struct FullScreenAdEvents {
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

/// A loaded full-screen advertisement: interstitial, rewarded or app-open. Held by shared_ptr; destroy()
/// releases it (a destroyed ad can no longer be shown).
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdNetworkSimulation& network, AdFormat format, std::string unit, ResponseInfo info,
                 int serial);
    virtual ~FullScreenAd() = default;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return unit_; }
    /// Its number among the network's ads, for its text form and its creative.
    int serial() const { return serial_; }
    /// Whether show() would show it now: loaded, not yet shown, not destroyed, and not expired.
    bool canShowAd() const;
    void destroy();
    bool destroyed() const { return destroyed_; }
    const ResponseInfo& getResponseInfo() const { return info_; }
    /// The ad's text form, as the SDK's object prints it ("InterstitialAd#3 (unit)").
    std::string toString() const;

    FullScreenAdEvents events;

protected:
    void showWith(std::function<void(const AdReward&)> rewardHandler);

private:
    friend class AdNetworkSimulation;
    AdNetworkSimulation* network_;
    AdFormat format_;
    std::string unit_;
    ResponseInfo info_;
    int serial_;
    bool shown_ = false;
    bool destroyed_ = false;
    double loadedAt_ = 0.0;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    void show() { showWith({}); }
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    /// userEarnedReward runs when the video has been watched to its end, before the close event.
    void show(std::function<void(const AdReward&)> userEarnedReward) {
        showWith(std::move(userEarnedReward));
    }
};

class AppOpenAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    void show() { showWith({}); }
};

/// A banner or medium rectangle view, anchored at a screen position. It shows as soon as it has loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(AdNetworkSimulation& network, std::string unit, AdFormat size, AdPosition position,
               int serial);

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    const std::string& adUnitId() const { return unit_; }
    int serial() const { return serial_; }
    AdFormat size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_ && loaded_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    std::optional<ResponseInfo> getResponseInfo() const { return info_; }
    std::string toString() const;

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;

private:
    friend class AdNetworkSimulation;
    AdNetworkSimulation* network_;
    std::string unit_;
    AdFormat size_;
    AdPosition position_;
    int serial_;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    bool impressionRecorded_ = false;
    bool loading_ = false;
    double refreshDue_ = -1.0;  ///< unscaled time of the next refresh; negative for none
    AdRequest request_;
    std::optional<ResponseInfo> info_;
};

/// One entry of the ads record, for the state dump: what happened, in which frame, to which unit.
struct AdRecord {
    uint64_t frame = 0;
    double time = 0.0;
    std::string event;  ///< "initialize", "initialized", "request", "loaded", "failed", "show", "opened", ...
    std::string format;
    std::string unit;
    std::string detail;
};

/// The simulated network itself: a world service and a system. Loads and events are delivered in the
/// frame's system step (after every Update), on the main thread; full-screen ads count down in unscaled
/// time while the game's clock stands still and its sounds are paused.
class AdNetworkSimulation : public System {
public:
    AdNetworkSimulation(World& world, AdNetworkSettings settings);
    ~AdNetworkSimulation() override;

    const AdNetworkSettings& settings() const { return settings_; }
    AdNetworkSettings& settings() { return settings_; }

    // ---- the SDK's calls ----
    /// Events are always raised on the main thread here; the call is recorded as the real SDK needs it.
    void setRaiseAdEventsOnUnityMainThread(bool on);
    void setRequestConfiguration(const RequestConfiguration& configuration);
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return initialized_; }

    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    void loadInterstitial(const std::string& unit, const AdRequest& request, InterstitialLoaded onLoaded);
    void loadRewarded(const std::string& unit, const AdRequest& request, RewardedLoaded onLoaded);
    /// App-open ads are requested for an orientation; the game asks for portrait.
    void loadAppOpen(const std::string& unit, bool portrait, const AdRequest& request,
                     AppOpenLoaded onLoaded);
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdFormat size, AdPosition position);
    /// Opens the inspector overlay listing every unit and its state; onResult gets an error when it cannot.
    void openAdInspector(std::function<void(std::optional<AdError>)> onResult);
    void closeAdInspector();
    bool inspectorOpen() const { return inspectorOpen_; }

    // ---- for scripts, tests and the overlay ----
    /// The full-screen ad on screen, or nullptr.
    FullScreenAd* showing() const { return showing_.get(); }
    /// Seconds left on the showing ad's countdown: the video's rest for a rewarded ad, the wait before
    /// the close button for an interstitial.
    float countdown() const;
    /// Whether the close button is there: a rewarded or app-open ad at once, an interstitial once counted
    /// down.
    bool closeAllowed() const;
    /// Closes the showing full-screen ad as its close button does; early for a rewarded ad, it grants
    /// nothing. False when nothing shows or its countdown forbids closing yet.
    bool closeShowing();
    /// Presses the showing ad's creative, as a player tapping the ad does (a clicked event).
    void clickShowing();
    /// Presses a banner on screen (clicked, then the landing page's opened and closed events).
    void clickBanner(BannerView& banner);
    /// Whether the showing rewarded ad has been watched to its end.
    bool rewardEarned() const { return rewardEarned_; }
    /// Makes the next show of any full-screen ad fail to open with this error (a simulated device fault).
    void failNextShow(AdError error);
    /// Banners on screen, in creation order.
    std::vector<std::shared_ptr<BannerView>> banners() const;
    const std::vector<AdRecord>& records() const { return records_; }
    /// The unit states the inspector lists: unit, format, state ("loading", "loaded", "failed", ...).
    struct UnitState {
        std::string unit;
        std::string format;
        std::string state;
        std::string lastError;
        int requests = 0;
    };
    std::vector<UnitState> unitStates() const;

    /// The overlay that draws banners and full-screen ads; the simulation works without one (tests).
    void attachOverlay(std::unique_ptr<AdOverlay> overlay);
    AdOverlay* overlay() const { return overlay_.get(); }

    // ---- System ----
    void beginFrame(World& world) override;
    void afterUpdate(World& world, float dt) override;
    void sceneUnloading(World& world) override;

private:
    friend class FullScreenAd;
    friend class BannerView;

    struct PendingLoad {
        double due = 0.0;
        AdFormat format;
        std::string unit;
        std::function<void()> complete;  ///< builds the result and calls the game's handler
    };

    void record(const std::string& event, AdFormat format, const std::string& unit,
                const std::string& detail = {});
    void recordPlain(const std::string& event, const std::string& detail = {});
    void post(std::function<void()> event);
    double now() const;
    void completeInitialization();
    /// Decides a load's outcome: nothing for a fill, else the error.
    std::optional<AdError> decideLoad(const std::string& unit, AdFormat format);
    ResponseInfo responseFor(const std::string& unit, AdFormat format);
    std::string requestDetail(const AdRequest& request) const;
    /// Records the request (event "request", or "refresh" for a banner's own) and queues its completion.
    void scheduleLoad(AdFormat format, const std::string& unit, const AdRequest& request,
                      std::function<void()> complete, const char* event = "request");
    template <class Ad, class Handler>
    void loadFullScreen(AdFormat format, const std::string& unit, const AdRequest& request, Handler onLoaded);
    void show(FullScreenAd& ad, std::function<void(const AdReward&)> rewardHandler);
    void earnReward();
    void finishShowing();
    void loadBanner(BannerView& banner, const AdRequest& request, bool refresh);
    void setUnitState(const std::string& unit, AdFormat format, const std::string& state,
                      const std::string& error = {});
    void reportPauseAndFocus(bool leaving);

    World& world_;
    AdNetworkSettings settings_;
    RequestConfiguration configuration_;
    bool raiseOnMainThread_ = false;
    Random random_;
    InitializationStatus status_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initializeDue_ = 0.0;
    std::function<void(const InitializationStatus&)> onInitialized_;
    std::vector<PendingLoad> pending_;
    std::vector<std::function<void()>> events_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<FullScreenAd> showing_;
    std::function<void(const AdReward&)> rewardHandler_;
    double shownAt_ = 0.0;
    float showLength_ = 0.0f;
    bool rewardEarned_ = false;
    std::optional<AdError> failNextShow_;
    float savedTimeScale_ = 1.0f;
    std::vector<std::weak_ptr<AudioSource>> pausedSounds_;  ///< the game's sounds the ad paused
    bool inspectorOpen_ = false;
    int nextSerial_ = 1;
    int nextResponse_ = 1;
    std::vector<AdRecord> records_;
    std::map<std::string, UnitState> units_;
    std::unique_ptr<AdOverlay> overlay_;
};

/// The world's simulated ad network, or nullptr when none was installed.
AdNetworkSimulation* adNetworkOf(const World& world);

}  // namespace pawline
