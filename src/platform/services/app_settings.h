#pragma once

#include <string>
#include <string_view>

#include "platform/services/ad_network_simulation.h"
#include "platform/services/analytics_simulation.h"

namespace pawline {

/// How the device reaches the internet, as the game asks it ("any reachability" means anything but none).
enum class Reachability { none, carrierData, localAreaNetwork };

/// "none", "carrier", "wifi".
const char* reachabilityName(Reachability reachability);

/// Screen edges covered by a notch, rounded corners or system bars, in screen pixels.
struct SafeAreaInsets {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    bool any() const { return top > 0.0f || bottom > 0.0f || left > 0.0f || right > 0.0f; }
};

/// What the app services report about the device. The desktop has no store, no network check and no notch,
/// so these come from the command line (or a test) and default to a plain, online desktop.
struct AppSettings {
    /// The application's package identifier, as the store knows it.
    std::string packageIdentifier = "com.pawline.game";
    /// The game's version, as the build names it.
    std::string version;
    Reachability reachability = Reachability::localAreaNetwork;
    /// Headless runs never start programs: opening an address is only logged.
    bool headless = false;
    /// The program that opens addresses, given the address as its one argument.
    std::string browserProgram = "xdg-open";
    /// Screen size in pixels before the renderer reports its own; 0 leaves the screen service's default.
    int screenWidth = 0;
    int screenHeight = 0;
    /// Simulated notch and corners: the safe area is the screen minus these, whatever the screen size.
    SafeAreaInsets safeAreaInsets;
    /// Where saved progress and logs live; the analytics simulation writes analytics.jsonl there. Empty
    /// keeps analytics in memory.
    std::string dataDir;
    /// Windowed runs listen to SDL's window events for pause and focus.
    bool watchWindowEvents = false;
    /// The simulated ad network and analytics SDK.
    AdNetworkSettings ads;
    AnalyticsSettings analytics;
};

/// Applies one KEY=VALUE setting from the command line. Keys: "package" (an identifier), "reachability"
/// ("none", "carrier", "wifi"), "browser" (a program), "screen" ("WIDTHxHEIGHT" pixels), "safe-area"
/// ("TOP" or "TOP,BOTTOM,LEFT,RIGHT" pixels; a notch is a top inset); for the simulated ad network
/// "ads.fill-rate" (0 to 1), "ads.latency" ("S" or "MIN,MAX" seconds), "ads.init-delay",
/// "ads.rewarded-seconds", "ads.interstitial-seconds", "ads.app-open-seconds" (seconds), "ads.auto-close"
/// ("true" or "false"); for the simulated analytics "analytics.check-delay" (seconds) and "analytics.status"
/// ("available" or "unavailable"). False with error naming the key and what is wrong; settings is unchanged
/// then.
bool applyAppSetting(AppSettings& settings, std::string_view key, std::string_view value, std::string& error);

}  // namespace pawline
