/*
 * Adds the seven component types of the services to the registry it is given; a new type needs its
 * own line in registerServicesComponents, or this function will not make it known.
 */
#include "services/services_components.h"

#include "platform/content/component_registry.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/loading_ad.h"
#include "services/main_thread_queue.h"
#include "services/mrec_handler.h"
#include "services/on_off.h"
#include "services/panel_off.h"

namespace pawline {

void registerServicesComponents(ComponentRegistry& registry) {
    registry.add<AdsManager>();
    registry.add<AnalyticsManager>();
    registry.add<MainThreadQueue>();
    registry.add<LoadingAD>();
    registry.add<PanelOff>();
    registry.add<MRECHandler>();
    registry.add<OnOff>();
}

}  // namespace pawline
