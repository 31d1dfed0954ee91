/*
 * Counts down the life of a drawn body and destroys it at zero, using the settings its
 * DrawingManager had when this component started.
 */
#include "drawing/destroy_path.h"

#include "drawing/drawing_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace pawline {

void DestroyPath::fields(FieldVisitor& v) {
    v("managerScript", managerScript);
    v("destroyCounter", destroyCounter);
    v("isPermanent", isPermanent);
    v("canDestroy", canDestroy);
}

// Without a manager the component's own values stay, and isPermanent is true by default, which
// keeps the body.
void DestroyPath::start() {
    GameObject* manager = world().find("DrawingManager");
    managerScript = manager ? manager->getComponentRef<DrawingManager>() : Ref<DrawingManager>();
    if (const DrawingManager* drawing = managerScript.get()) {
        destroyCounter = drawing->lifeTime;
        isPermanent = drawing->isPermanent;
    }
}

void DestroyPath::update() {
    const Input* input = inputOf(world());
    // The count starts at the first release at which this is the newest drawn body.
    if (input && input->getMouseButtonUp(0) &&
        gameObject().name() == "Drawing" + std::to_string(DrawingManager::cloneNumber - 1)) {
        canDestroy = true;
    }
    if (destroyCounter > 0.0f && !isPermanent && canDestroy) {
        destroyCounter -= world().time().deltaTime;
        if (!(destroyCounter > 0.0f)) world().destroy(gameObject());
    }
}

}  // namespace pawline
