/*
 * Turns one key and its text value into a checked change to AppSettings. applyAppSetting handles
 * the device keys itself and passes keys that start with "ads." or "analytics." to
 * applyServiceSetting. Both parse into local variables and write to the settings only after the
 * whole value has passed, so a false return leaves them as they were. The error text is set on
 * each of those false returns and is left alone on success.
 */
#include "platform/services/app_settings.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/compat.h"

namespace pawline {

namespace {

// The finite check matters to callers that test only for values outside a range: NaN < 0 and NaN >
// 1 are both false, so a NaN would pass as a fill rate or an inset.
bool parseNumber(std::string_view text, float& out) {
    // Exact and independent of the locale, unlike strtof.
    return parseFloatText(text, out) && std::isfinite(out);
}

// The whole text must be a number: "1080px" stops at 'p' and fails, as do empty text, a leading
// space or '+', and a value too big for int. Negative numbers parse, so callers check the range.
bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Gives at least one part, even for empty text, so callers may read parts[0] unchecked. Empty
// pieces are kept: "1,,2" gives three parts. The parts are views into text and must not outlive
// it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Returns false in every case, so a caller can set the error and leave in one statement.
bool fail(std::string& error, std::string_view key, std::string_view value, const std::string& why) {
    error = "setting '" + std::string(key) + "': '" + std::string(value) + "' " + why;
    return false;
}

// Both unknown-setting messages print this list. Nothing ties it to the branches of
// applyServiceSetting, so a key added there has to be added here by hand.
constexpr const char* serviceSettingKeys =
    "ads.fill-rate, ads.latency, ads.init-delay, ads.rewarded-seconds, ads.interstitial-seconds, "
    "ads.app-open-seconds, ads.banner-refresh, ads.auto-close, analytics.check-delay, analytics.status";

// Both ends of the range are allowed. out may already be overwritten when this returns false, so
// pass a scratch variable and not a settings field.
bool parseSeconds(std::string_view text, float& out) {
    return parseNumber(text, out) && out >= 0.0f && out <= 3600.0f;
}

bool applyServiceSetting(AppSettings& settings, std::string_view key, std::string_view value,
                         std::string& error) {
    AdNetworkSettings& ads = settings.ads;
    float seconds = 0.0f;
    if (key == "ads.fill-rate") {
        float rate = 0.0f;
        if (!parseNumber(value, rate) || rate < 0.0f || rate > 1.0f)
            return fail(error, key, value, "is not a fill rate from 0 to 1, such as 0.8");
        ads.fillRate = rate;
        return true;
    }
    if (key == "ads.latency") {
        const auto parts = split(value, ',');
        float low = 0.0f;
        float high = 0.0f;
        // One part serves as both ends: "0.5" gives 0.5 to 0.5, while "1.5,0.3" fails because the
        // maximum is below the minimum. The size test comes first, so no third part is silently
        // dropped.
        if (parts.size() > 2 || !parseSeconds(parts[0], low) ||
            !parseSeconds(parts.size() == 2 ? parts[1] : parts[0], high) || high < low) {
            return fail(error, key, value, "is not S or MIN,MAX in seconds, such as 0.3,1.5");
        }
        ads.minLatency = low;
        ads.maxLatency = high;
        return true;
    }
    // These keys share one range check and differ only in the field they fill. A null pointer
    // means the key is none of them, and the branches below get their turn.
    float* secondsField = key == "ads.init-delay"             ? &ads.initializationDelay
                          : key == "ads.rewarded-seconds"     ? &ads.rewardedSeconds
                          : key == "ads.interstitial-seconds" ? &ads.interstitialSeconds
                          : key == "ads.app-open-seconds"     ? &ads.appOpenSeconds
                          : key == "ads.banner-refresh"       ? &ads.bannerRefreshSeconds
                          : key == "analytics.check-delay"    ? &settings.analytics.checkDelay
                                                              : nullptr;
    if (secondsField) {
        if (!parseSeconds(value, seconds))
            return fail(error, key, value, "is not a number of seconds from 0 to 3600");
        *secondsField = seconds;
        return true;
    }
    if (key == "ads.auto-close") {
        if (value != "true" && value != "false") return fail(error, key, value, "is not true or false");
        ads.autoClose = value == "true";
        return true;
    }
    if (key == "analytics.status") {
        if (value != "available" && value != "unavailable")
            return fail(error, key, value, "is not available or unavailable");
        settings.analytics.status =
            value == "available" ? DependencyStatus::available : DependencyStatus::unavailableOther;
        return true;
    }
    // Reached by a key with a known prefix but an unknown name, such as "ads.volume"; the message
    // lists the service keys alone.
    error = "unknown setting '" + std::string(key) + "' (known: " + serviceSettingKeys + ")";
    return false;
}

}  // namespace

const char* reachabilityName(Reachability reachability) {
    switch (reachability) {
        case Reachability::none:
            return "none";
        case Reachability::carrierData:
            return "carrier";
        case Reachability::localAreaNetwork:
            return "wifi";
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return "none";
}

bool applyAppSetting(AppSettings& settings, std::string_view key, std::string_view value,
                     std::string& error) {
    if (key == "package") {
        if (value.empty())
            return fail(error, key, value, "is empty; give an identifier such as com.pawline.game");
        settings.packageIdentifier = value;
        return true;
    }
    if (key == "reachability") {
        // Compares with reachabilityName, so reading and printing share one spelling. A new
        // enumerator must join this list too, or its name is refused.
        for (Reachability r :
             {Reachability::none, Reachability::carrierData, Reachability::localAreaNetwork}) {
            if (value == reachabilityName(r)) {
                settings.reachability = r;
                return true;
            }
        }
        return fail(error, key, value, "is not one of none, carrier, wifi");
    }
    if (key == "browser") {
        if (value.empty()) return fail(error, key, value, "is empty; give a program such as xdg-open");
        settings.browserProgram = value;
        return true;
    }
    if (key == "screen") {
        const auto parts = split(value, 'x');
        int width = 0;
        int height = 0;
        // The count is tested first, so parts[1] is read only when it exists. "1080x1920" gives
        // 1080 and 1920; "1080X1920" stays one part and fails, as the separator is a lowercase x.
        if (parts.size() != 2 || !parseInt(parts[0], width) || !parseInt(parts[1], height) || width <= 0 ||
            height <= 0 || width > 16384 || height > 16384) {
            return fail(error, key, value, "is not WIDTHxHEIGHT in pixels, such as 1080x1920");
        }
        settings.screenWidth = width;
        settings.screenHeight = height;
        return true;
    }
    if (key == "safe-area") {
        const auto parts = split(value, ',');
        float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (parts.size() != 1 && parts.size() != 4) {
            return fail(error, key, value, "is not TOP or TOP,BOTTOM,LEFT,RIGHT in pixels");
        }
        // Insets not given stay 0: "90" becomes 90, 0, 0, 0, a top inset alone.
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!parseNumber(parts[i], insets[i]) || insets[i] < 0.0f) {
                return fail(error, key, value, "has an inset that is not a number of pixels of 0 or more");
            }
        }
        // The order here must match the field order of SafeAreaInsets: top, bottom, left, right.
        settings.safeAreaInsets = {insets[0], insets[1], insets[2], insets[3]};
        return true;
    }
    if (key.starts_with("ads.") || key.starts_with("analytics."))
        return applyServiceSetting(settings, key, value, error);
    error = "unknown setting '" + std::string(key) +
            "' (known: package, reachability, browser, screen, safe-area, " + serviceSettingKeys + ")";
    return false;
}

}  // namespace pawline
