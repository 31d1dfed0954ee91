/*
 * Makes the drawing components known to the content registry and exposes two of their static
 * values to the state dump.
 */
#include "drawing/drawing_components.h"

#include "drawing/adjustment.h"
#include "drawing/destroy_path.h"
#include "drawing/drawing_manager.h"
#include "drawing/freeze_moving.h"
#include "drawing/target.h"
#include "platform/content/component_registry.h"
#include "platform/content/state_dump.h"

namespace pawline {

void registerDrawingComponents(ComponentRegistry& registry) {
    registry.add<DrawingManager>();
    registry.add<DestroyPath>();
    registry.add<FreezeMoving>();
    registry.add<Adjustment>();
    registry.add<Target>();
    // The functions read the statics when called, so they report the current values, not those at
    // registration.
    StateDump::addStatic("DrawingManager.cloneNumber", [] { return nlohmann::json(DrawingManager::cloneNumber); });
    StateDump::addStatic("FreezeMoving.freeze", [] { return nlohmann::json(FreezeMoving::freeze); });
}

}  // namespace pawline
