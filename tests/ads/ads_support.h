#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/install.h"
#include "platform/content/content.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/install.h"
#include "platform/services/ad_network_simulation.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/app_lifecycle.h"
#include "platform/services/app_settings.h"
#include "platform/services/install.h"
#include "platform/services/network_status.h"
#include "platform/ui/button.h"
#include "platform/ui/install.h"
#include "platform/ui/ui_actions.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/main_thread_queue.h"
#include "services/services_components.h"

namespace pawline {

/// A world with the simulated SDKs and the shipped AdsManager and AnalyticsManager templates, in a first
/// scene "First" and a later scene "Second" that brings its own copies, as the game's scenes do. Latency
/// and fill are fixed unless a test changes the settings before the first frame.
struct AdsWorld : ::testing::Test {
    AdsWorld() {
        settings.ads.fillRate = 1.0f;
        settings.ads.minLatency = 0.5f;
        settings.ads.maxLatency = 0.5f;
        settings.ads.rewardedSeconds = 2.0f;
        settings.ads.interstitialSeconds = 1.0f;
        settings.ads.appOpenSeconds = 1.0f;
        settings.analytics.checkDelay = 0.2f;
    }
    ~AdsWorld() override {
        AdsManager::instance.reset();
        AnalyticsManager::Instance.reset();
        MainThreadQueue::wkr.reset();
    }

    /// Builds the world and loads the first scene.
    void start() {
        content->addFolder(PAWLINE_ASSETS_DIR);
        world.setService(content);
        world.setService(network);
        registerServicesComponents(content->components());
        installInput(world, *content);
        installAudio(world, *content, true);
        installUi(world, *content);
        installSimulatedSdks(world, settings);
        world.setSceneTable({"First", "Second"});
        world.setSceneBuilder([this](World& w, const std::string&, std::string& error) {
            for (const char* path : {"Prefabs/AdsManager", "Prefabs/AnalyticsManager"}) {
                auto prefab = content->loadPrefab(path, error);
                if (!prefab) return false;
                w.instantiate(*prefab);
            }
            return true;
        });
        std::string error;
        ASSERT_TRUE(world.loadSceneNow("First", error)) << error;
        ads = AdsManager::instance.get();
        ASSERT_NE(ads, nullptr);
    }

    void frame() { world.frame(1.0f / 60.0f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Runs frames until the condition holds, for at most limit seconds; false when it never did.
    bool runUntil(const std::function<bool()>& condition, float limit = 20.0f) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }
    /// Past the start-up load pass, with every ad of the pass loaded.
    void startAndLoad() {
        start();
        ASSERT_TRUE(runUntil([&] {
            return ads->rewardedAdMediation && ads->interstitialAd_mediation && ads->appOpenAd &&
                   ads->_bannerViewsecond && ads->_bannerViewsecond->loaded();
        })) << "the start-up pass loads its four ads";
    }

    AdNetworkSimulation& sdk() { return *adNetworkOf(world); }
    AppLifecycle& lifecycle() { return *appLifecycleOf(world); }

    /// Presses a button of the overlay by its path under the overlay's root, as a player would.
    bool press(const std::string& path) {
        GameObject* o = world.findByPath("AdNetworkSimulation/" + path);
        if (!o || !o->activeInHierarchy()) return false;
        Button* button = o->getComponent<Button>();
        if (!button) return false;
        button->click();
        return true;
    }

    /// The ads record's entries of one event (and format, when given).
    std::vector<AdRecord> records(const std::string& event, const std::string& format = {}) {
        std::vector<AdRecord> out;
        for (auto& r : sdk().records()) {
            if (r.event == event && (format.empty() || r.format == format)) out.push_back(r);
        }
        return out;
    }
    bool logged(const std::string& message) { return world.log().contains(message); }
    bool loggedStartingWith(const std::string& prefix) {
        for (auto& e : world.log().entries()) {
            if (e.message.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    AppSettings settings;
    std::shared_ptr<Content> content = std::make_shared<Content>();
    std::shared_ptr<NetworkStatus> network = std::make_shared<NetworkStatus>(Reachability::localAreaNetwork);
    World world;
    AdsManager* ads = nullptr;
};

}  // namespace pawline
