#include "services/analytics_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

Ref<AnalyticsManager> AnalyticsManager::Instance;

void AnalyticsManager::fields(FieldVisitor& v) {
    v.readOnly("signedIn", signedIn());
}

void AnalyticsManager::start() {
    if (Instance && Instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    world().dontDestroyOnLoad(gameObject());
}

void AnalyticsManager::LogCustomEvent(const std::string&) {}

void AnalyticsManager::LogEvent(World&, const std::string&) {}

Sequence AnalyticsManager::signIn() {
    co_return;
}

void AnalyticsManager::onDependencyStatus(int) {}

}  // namespace pawline
