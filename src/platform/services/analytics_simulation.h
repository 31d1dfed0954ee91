#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/system.h"

namespace pawline {

class World;

// A local simulation of a mobile analytics SDK. There is no analytics service on the desktop: events are
// appended as JSON lines to analytics.jsonl in the data folder and kept for the state dump. As with the
// real SDK, the dependency check completes on a worker thread after a short delay, and the event call may
// be made from any thread.

/// What the dependency check reports; the first value is the usable one.
enum class DependencyStatus {
    available = 0,
    unavailableDisabled,
    unavailableInvalid,
    unavailableMissing,
    unavailablePermission,
    unavailableUpdaterequired,
    unavailableUpdating,
    unavailableOther,
};
const char* dependencyStatusName(DependencyStatus status);

/// The SDK's default application, handed out once the dependencies are confirmed.
class AnalyticsApp {
public:
    const std::string& name() const { return name_; }

private:
    std::string name_ = "[DEFAULT]";
};

struct AnalyticsSettings {
    /// The file events are appended to; empty keeps them in memory only (tests).
    std::string file;
    /// Seconds from the check's request until its worker thread starts.
    float checkDelay = 0.5f;
    /// What the check reports.
    DependencyStatus status = DependencyStatus::available;
};

/// One event as the SDK sent it.
struct AnalyticsEvent {
    uint64_t frame = 0;
    double time = 0.0;  ///< unscaled seconds since the game started
    std::string name;
    nlohmann::json parameters = nlohmann::json::object();
    bool fromMainThread = true;
};

/// The simulated SDK: a world system. Checks are run in the frame loop's first step; a check that falls
/// due starts its worker thread there, and the next frame waits for that thread before anything else, so
/// a replayed run sees the completion in the same frame every time.
class AnalyticsSimulation : public System {
public:
    AnalyticsSimulation(World& world, AnalyticsSettings settings);
    ~AnalyticsSimulation() override;

    /// Asks the SDK to check (and where it can, fix) its platform dependencies. onComplete runs on a worker
    /// thread with the status.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
    /// The default application. Safe from any thread.
    AnalyticsApp* defaultInstance() { return &app_; }

    /// Sends an event. Safe from any thread.
    void logEvent(const std::string& name, nlohmann::json parameters = nlohmann::json::object());

    /// Every event sent so far, oldest first. Safe from any thread.
    std::vector<AnalyticsEvent> events() const;

    void beginFrame(World& world) override;

private:
    struct Check {
        double due = 0.0;
        std::function<void(DependencyStatus)> onComplete;
    };
    void joinWorkers();

    World& world_;
    AnalyticsSettings settings_;
    AnalyticsApp app_;
    std::thread::id mainThread_;
    std::atomic<uint64_t> frame_{0};
    std::atomic<double> time_{0.0};
    std::vector<Check> checks_;
    std::vector<std::thread> workers_;
    mutable std::mutex lock_;  ///< guards events_, writeError_ and the file
    std::vector<AnalyticsEvent> events_;
    std::string writeError_;
    bool writeErrorLogged_ = false;
};

/// The world's simulated analytics SDK, or nullptr when none was installed.
AnalyticsSimulation* analyticsOf(const World& world);

}  // namespace pawline
