#include "services/analytics_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/analytics_simulation.h"
#include "platform/services/network_status.h"
#include "services/main_thread_queue.h"

namespace pawline {

Ref<AnalyticsManager> AnalyticsManager::Instance;
Ref<AnalyticsManager> AnalyticsManager::resident_;

void AnalyticsManager::fields(FieldVisitor& v) {
    v.readOnly("signedIn", signedIn());
}

void AnalyticsManager::awake() {
    // 1. A manager that has already signed in keeps its place; so does the first one while its check is
    // out or after it failed, or every scene change would add another manager.
    if ((Instance && Instance.get() != this) || (resident_ && resident_.get() != this)) {
        world().destroy(gameObject());
        return;
    }
    resident_ = Ref<AnalyticsManager>(std::static_pointer_cast<AnalyticsManager>(shared_from_this()));
    // 2. It lives for the whole run.
    world().dontDestroyOnLoad(gameObject());
}

void AnalyticsManager::start() {
    if (destroyed()) return;
    // 3. The sign-in sequence.
    startSequence(signIn());
}

Sequence AnalyticsManager::signIn() {
    co_await WaitSeconds{5.0f};
    if (AnalyticsSimulation* sdk = analyticsOf(world())) {
        std::weak_ptr<AnalyticsManager> weak = std::static_pointer_cast<AnalyticsManager>(shared_from_this());
        sdk->checkAndFixDependenciesAsync(
            [weak](DependencyStatus status) { onDependencyStatus(weak, status); });
    }
    co_await WaitSeconds{2.0f};
}

void AnalyticsManager::onDependencyStatus(std::weak_ptr<AnalyticsManager> weak, DependencyStatus status) {
    // This runs on the SDK's worker thread. Only a usable SDK signs in; any other status does nothing.
    if (status != DependencyStatus::available) return;
    // The references are published, and the first event sent, on the main thread, where they are read.
    MainThreadQueue::AddJob([weak] {
        auto me = weak.lock();
        if (!me || me->destroyed()) return;
        AnalyticsSimulation* sdk = analyticsOf(me->world());
        if (!sdk) return;
        me->app_ = sdk->defaultInstance();
        Instance = Ref<AnalyticsManager>(me);
        me->LogCustomEvent(signInSuccessEvent);
    });
}

void AnalyticsManager::LogCustomEvent(const std::string& name) {
    const NetworkStatus* network = world().service<NetworkStatus>();
    if (!network || !network->isReachable() || !app_) return;
    if (AnalyticsSimulation* sdk = analyticsOf(world())) sdk->logEvent(name);
}

void AnalyticsManager::LogEvent(World& world, const std::string& name) {
    if (AnalyticsSimulation* sdk = analyticsOf(world)) sdk->logEvent(name);
}

}  // namespace pawline
