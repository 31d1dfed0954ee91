/*
 * Turns contact with a drawn stroke, or a tap, into motion of a wheel prop. At start it finds its
 * body and, through the UI manager on the main camera, the line and level managers that the later
 * events use. A solid hit by an object tagged "Line" lets the body fall, a trigger entry makes a
 * "lifter" take the stroke as its child and turn, and a tap drops a "wheel" that is droppable. The
 * isCollided flag lets the first stroke into the trigger and turns away later ones.
 */
#include "smash/wheel.h"

#include "common/audio_manager.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_line_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void Wheel::fields(FieldVisitor& v) {
    v("isDropable", isDropable);
    v("smashLevelManager", smashLevelManager);
    v("isCollided", isCollided);
    v("linepushWheel", linepushWheel);
    v("force", force);
    v("forceDir", forceDir);
    v("thisBody", thisBody);
    v("smashUIManager", smashUIManager);
    v("smashLineManager", smashLineManager);
    v("left", left);
    v("right", right);
}

void Wheel::start() {
    // A body assigned in the scene data is kept; the search fills an empty slot.
    if (thisBody.empty()) thisBody = gameObject().getComponentRef<Rigidbody2D>();
    if (GameObject* camera = world().mainCamera()) smashUIManager = camera->getComponentRef<SmashUIManager>();
    if (SmashUIManager* ui = smashUIManager.get()) {
        smashLineManager = ui->smashLineManager;
        if (GameObject* level = ui->level.get())
            smashLevelManager = level->getComponentRef<SmashLevelManager>();
    }
}

void Wheel::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other || !other->compareTag("Line")) return;
    // The animator is stopped first, so that an animated pose does not compete with the physics
    // that takes over below.
    if (auto* animator = gameObject().getComponent<Animator>()) animator->setEnabled(false);
    Rigidbody2D* body = thisBody.get();
    if (!body) return;
    body->setBodyType(BodyType::dynamicBody);
    body->setGravityScale(1.0f);
    if (linepushWheel) {
        // The direction is not normalised, so its length counts too: (1, 0) with a force of 2
        // gives an impulse of (2, 0).
        body->addForceImpulse(forceDir * force);
        body->setGravityScale(1.0f);
        if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect2(audio->hit);
    }
}

void Wheel::onTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.compareTag("Line") || isCollided) return;
    isCollided = true;
    if (gameObject().name() != "lifter") return;
    // The drawer of the stroke grabbed (the second stroke has its own) ends it, if it is still drawing;
    // the finger's later release then finds nothing to drop.
    GameObject* stroke = entering.parent();
    SmashLineManager* pen = stroke ? stroke->getComponent<SmashLineManager>() : nullptr;
    if (!pen) pen = smashLineManager.get();
    if (pen && (pen->startedInside || pen->canDraw) && pen->enabled()) pen->OnMouseButtonUP();
    if (stroke) {
        // Made kinematic before it is attached, so gravity does not pull the stroke away from the
        // lifter that now carries it.
        if (auto* body = stroke->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::kinematicBody);
        stroke->setParent(&gameObject(), true);
    }
    if (auto* collider = gameObject().getComponent<Collider>()) collider->setEnabled(false);
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->sortingOrder = 30;
    Rigidbody2D* body = thisBody.get();
    // With no pen found, the stroke counts as begun at x = 0.
    const float startX = pen ? pen->mouseStartPosition.x : 0.0f;
    // A lifter at x = 2 with a stroke begun at -1 gets a torque of +100 and sets left; one begun
    // at 3 gets -100 and sets right. Equal positions take the second branch.
    if (gameObject().position().x > startX) {
        if (body) body->addTorque(100.0f);
        left = true;
        right = false;
    } else {
        left = false;
        right = true;
        if (body) body->addTorque(-100.0f);
    }
}

void Wheel::onTapped() {
    if (gameObject().name() != "wheel" || !isDropable) return;
    if (Rigidbody2D* body = thisBody.get()) {
        body->setBodyType(BodyType::dynamicBody);
        body->setGravityScale(1.0f);
    }
    // The hint goes off on any accepted tap, even when the wheel has no body to drop.
    if (SmashLevelManager* manager = smashLevelManager.get())
        manager->OffAssistance(SmashLevelManager::Hint::wheelTap);
}

}  // namespace pawline
