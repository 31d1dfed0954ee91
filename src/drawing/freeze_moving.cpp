/*
 * Switches a body between static and dynamic in each update by the shared freeze flag, which
 * DrawingManager raises on touch-down and lowers on touch-up. start finds the body and the manager
 * that update needs.
 */
#include "drawing/freeze_moving.h"

#include "drawing/drawing_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "drawing/hand_script.h"

namespace pawline {

bool FreezeMoving::freeze = false;

void FreezeMoving::fields(FieldVisitor& v) {
    v("rigiThis", rigiThis);
    v("drawingManager", drawingManager);
}

void FreezeMoving::start() {
    if (GameObject* hand = HandScript::Hand.get()) {
        hand->setActive(false);
        // Emptied once hidden, so the bodies of later strokes find no hand to switch off.
        HandScript::Hand.reset();
    }
    rigiThis = gameObject().getComponentRef<Rigidbody2D>();
    GameObject* manager = world().find("DrawingManager");
    drawingManager = manager ? Ref<GameObject>(world().shared(*manager)) : Ref<GameObject>();
}

void FreezeMoving::update() {
    GameObject* manager = drawingManager.get();
    if (!manager) return;
    const auto* drawing = manager->getComponent<DrawingManager>();
    Rigidbody2D* body = rigiThis.get();
    // Without freezeWhileDrawing the body type is left as it is.
    if (!drawing || !body || !drawing->freezeWhileDrawing) return;
    body->setBodyType(freeze ? BodyType::staticBody : BodyType::dynamicBody);
}

}  // namespace pawline
