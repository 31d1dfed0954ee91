/*
 * Fills a world with its app services and simulated SDKs, turning AppSettings into the arguments
 * each one needs. installServices sets the plain services and the screen first, then calls
 * installSimulatedSdks, which adds the systems and registers their state dump sections. A system
 * the world already has is kept with the settings it was first given.
 */
#include "platform/services/install.h"

#include <filesystem>
#include <memory>

#include "platform/content/state_dump.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/services/ad_network_simulation.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/analytics_simulation.h"
#include "platform/services/app_lifecycle.h"
#include "platform/services/app_settings.h"
#include "platform/services/application.h"
#include "platform/services/network_status.h"
#include "platform/services/screen_upkeep.h"
#include "platform/services/url_opener.h"

namespace pawline {

void installServices(World& world, Content&, const AppSettings& settings) {
    world.setService(std::make_shared<Application>(world.log(), settings.packageIdentifier, settings.version));
    world.setService(std::make_shared<NetworkStatus>(settings.reachability));
    UrlOpenerDef opener;
    opener.program = settings.browserProgram;
    opener.headless = settings.headless;
    world.setService(std::make_shared<UrlOpener>(world.log(), opener));

    // Both sizes must be positive, otherwise the screen keeps its own default. This comes before
    // ScreenUpkeep is applied, because the safe area is worked out from the screen size.
    if (settings.screenWidth > 0 && settings.screenHeight > 0) {
        screenOf(world).setSize(settings.screenWidth, settings.screenHeight);
    }
    if (!world.system<ScreenUpkeep>()) {
        world.addSystem(std::make_unique<ScreenUpkeep>(settings.safeAreaInsets)).apply(world);
    }
    installSimulatedSdks(world, settings);
}

void installSimulatedSdks(World& world, const AppSettings& settings) {
    if (!world.system<AppLifecycle>()) {
        auto& lifecycle = world.addSystem(std::make_unique<AppLifecycle>(world));
        if (settings.watchWindowEvents) lifecycle.watchWindowEvents();
    }
    if (!world.system<AdNetworkSimulation>()) {
        // A copy, as the caller's settings are const. Reachability none forces the network
        // offline; any other value leaves the flag as configured.
        AdNetworkSettings ads = settings.ads;
        if (settings.reachability == Reachability::none) ads.offline = true;
        auto& network = world.addSystem(std::make_unique<AdNetworkSimulation>(world, ads));
        // The overlay is built with a reference to the network, so the network has to be in the
        // world first.
        network.attachOverlay(std::make_unique<AdOverlay>(world, network));
    }
    if (!world.system<AnalyticsSimulation>()) {
        AnalyticsSettings analytics = settings.analytics;
        // A file named in the analytics settings wins over the data folder. With dataDir
        // "/tmp/run" and no file named, events go to /tmp/run/analytics.jsonl; with neither, the
        // name stays empty. A failure to create the folder does not throw.
        if (analytics.file.empty() && !settings.dataDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(settings.dataDir, ec);
            analytics.file = (std::filesystem::path(settings.dataDir) / "analytics.jsonl").string();
        }
        world.addSystem(std::make_unique<AnalyticsSimulation>(world, analytics));
    }
    // The section functions capture nothing and look up their service in the world handed to them,
    // so a world without the service dumps an empty array.
    StateDump::addSection("ads", [](World& w) {
        nlohmann::json out = nlohmann::json::array();
        if (auto* network = adNetworkOf(w)) {
            for (auto& r : network->records()) {
                nlohmann::json entry = {{"frame", r.frame}, {"time", r.time}, {"event", r.event}};
                // Empty texts are left out of the entry, so a reader of the dump must treat these
                // three keys as optional.
                if (!r.format.empty()) entry["format"] = r.format;
                if (!r.unit.empty()) entry["unit"] = r.unit;
                if (!r.detail.empty()) entry["detail"] = r.detail;
                out.push_back(std::move(entry));
            }
        }
        return out;
    });
    StateDump::addSection("lifecycle", [](World& w) {
        nlohmann::json out = nlohmann::json::array();
        if (auto* lifecycle = appLifecycleOf(w)) {
            // The two lists are paired by index, which relies on AppLifecycle growing them
            // together.
            for (size_t i = 0; i < lifecycle->reports().size(); ++i)
                out.push_back({{"frame", lifecycle->reportFrames()[i]}, {"report", lifecycle->reports()[i]}});
        }
        return out;
    });
    StateDump::addSection("analytics", [](World& w) {
        nlohmann::json out = nlohmann::json::array();
        if (auto* analytics = analyticsOf(w)) {
            for (auto& e : analytics->events()) {
                out.push_back({{"frame", e.frame},
                               {"time", e.time},
                               {"name", e.name},
                               {"parameters", e.parameters},
                               {"thread", e.fromMainThread ? "main" : "worker"}});
            }
        }
        return out;
    });
}

}  // namespace pawline
