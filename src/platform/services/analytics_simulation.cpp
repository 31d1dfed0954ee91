/*
 * Records analytics events in memory and, when a file is set, as one JSON line each, and runs
 * delayed dependency checks. A check waits in a list until beginFrame finds it due and hands its
 * handler to a worker thread, which the next beginFrame joins. Events may arrive from that worker,
 * so the event list, file and pending write error share one lock, while the frame number and time
 * reach workers through atomics. Write errors are stored where they happen and logged from
 * beginFrame.
 */
#include "platform/services/analytics_simulation.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/world.h"

namespace pawline {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::available:
            return "Available";
        case DependencyStatus::unavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::unavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::unavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::unavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::unavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::unavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::unavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

AnalyticsSimulation::AnalyticsSimulation(World& world, AnalyticsSettings settings)
    : world_(world), settings_(std::move(settings)), mainThread_(std::this_thread::get_id()) {}

AnalyticsSimulation::~AnalyticsSimulation() {
    // Destroying a thread that is still joinable would terminate the process, and a running
    // handler may still use this object's members.
    joinWorkers();
}

void AnalyticsSimulation::joinWorkers() {
    for (auto& w : workers_) {
        if (w.joinable()) w.join();
    }
    workers_.clear();
}

void AnalyticsSimulation::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    // With the default 0.5 s delay, a check requested at 2.0 is due at 2.5 and starts in the first
    // frame whose unscaled time is at least that.
    checks_.push_back({world_.time().unscaledTime + settings_.checkDelay, std::move(onComplete)});
}

void AnalyticsSimulation::logEvent(const std::string& name, nlohmann::json parameters) {
    AnalyticsEvent e;
    e.fromMainThread = std::this_thread::get_id() == mainThread_;
    // The main thread reads the clock itself; a worker takes the frame the main thread last began.
    e.frame = e.fromMainThread ? world_.time().frameCount : frame_.load(std::memory_order_relaxed);
    e.time = e.fromMainThread ? world_.time().unscaledTime : time_.load(std::memory_order_relaxed);
    e.name = name;
    // Parameters that are not a JSON object, such as a bare number or null, are replaced by an
    // empty object.
    e.parameters = parameters.is_object() ? std::move(parameters) : nlohmann::json::object();

    // Held across both the append and the push, so the file and the list keep the same order.
    std::lock_guard guard(lock_);
    if (!settings_.file.empty()) {
        std::ofstream out(settings_.file, std::ios::app | std::ios::binary);
        const nlohmann::json line = {
            {"time", e.time}, {"frame", e.frame}, {"name", e.name}, {"parameters", e.parameters}};
        if (out) out << line.dump() << "\n";
        if (!out) {
            writeError_ = "analytics: cannot append to " + settings_.file + ": " + std::strerror(errno);
        } else {
            writeErrorLogged_ = false;  // a later failure is worth a line again
        }
    }
    events_.push_back(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsSimulation::events() const {
    std::lock_guard guard(lock_);
    return events_;
}

void AnalyticsSimulation::beginFrame(World& world) {
    // A worker started last frame has finished its handler before this frame's components run.
    joinWorkers();
    frame_.store(world.time().frameCount, std::memory_order_relaxed);
    time_.store(world.time().unscaledTime, std::memory_order_relaxed);
    {
        std::lock_guard guard(lock_);
        // Repeated failures log one line until an append succeeds and resets the flag.
        if (!writeError_.empty() && !writeErrorLogged_) {
            world.log().error(writeError_);
            writeErrorLogged_ = true;
        }
        writeError_.clear();
    }
    const double now = world.time().unscaledTime;
    for (auto it = checks_.begin(); it != checks_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A browser page built without threads: the check completes here, on the main thread; what it
        // posts to the job queue runs at the same point of the next frame as a worker's would.
        if (it->onComplete) it->onComplete(settings_.status);
#else
        // The worker owns the moved handler and a copy of the status, so erasing the entry below
        // cannot affect it.
        workers_.emplace_back([handler = std::move(it->onComplete), status = settings_.status] {
            if (handler) handler(status);
        });
#endif
        it = checks_.erase(it);
    }
}

AnalyticsSimulation* analyticsOf(const World& world) {
    return world.system<AnalyticsSimulation>();
}

}  // namespace pawline
