/*
 * Ties the medium rectangle to this object's visibility by passing enable and disable on to the
 * live AdsManager.
 */
#include "services/mrec_handler.h"

#include "services/ads_manager.h"

namespace pawline {

void MRECHandler::onEnable() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->RequestBanner3MediumRect();
}

void MRECHandler::onDisable() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner3MediumRect();
}

}  // namespace pawline
