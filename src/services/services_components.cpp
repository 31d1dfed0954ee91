#include "services/services_components.h"

#include "platform/content/component_registry.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/main_thread_queue.h"

namespace pawline {

void registerServicesComponents(ComponentRegistry& registry) {
    registry.add<AdsManager>();
    registry.add<AnalyticsManager>();
    registry.add<MainThreadQueue>();
}

}  // namespace pawline
