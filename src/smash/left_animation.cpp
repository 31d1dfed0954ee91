/*
 * Moves a platform with tweens, beginning in start() when autoMove is set and otherwise on a tap.
 * A tap runs one glide to startPositoin, and its completion callback enters StartMoving, the
 * endless yoyo towards position. isMoving is raised before the glide, so it covers both phases and
 * later taps change nothing. The level manager found in start() serves the tap alone, which hides
 * the second hint hand through it.
 */
#include "smash/left_animation.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/event_system.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void LeftAnimation::fields(FieldVisitor& v) {
    v("position", position);
    v("startPositoin", startPositoin);
    v("time", time);
    v("timeToMoveStart", timeToMoveStart);
    v("isMoving", isMoving);
    v("smashLevelManager", smashLevelManager);
    v("makeChild", makeChild);
    v("autoMove", autoMove);
}

void LeftAnimation::start() {
    if (GameObject* camera = world().mainCamera()) {
        if (auto* ui = camera->getComponent<SmashUIManager>(); ui && ui->level) {
            smashLevelManager = ui->level->getComponentRef<SmashLevelManager>();
        }
    }
    // No glide comes first here: the yoyo runs between the place the object has in the scene and
    // position, and the raised flag shuts out taps.
    if (autoMove) {
        StartMoving();
        isMoving = true;
    }
}

void LeftAnimation::StartMoving() {
    if (TweenManager* t = tweens(world())) {
        t->localMove(gameObject(), Vec3{position.x, position.y, 0.0f}, time)
            .setLoops(-1, LoopType::yoyo)
            .setEase(Ease::linear);
    }
}

bool LeftAnimation::IsPointerOverUIElement() const {
    const EventSystem* events = EventSystem::current(world());
    const Input* input = inputOf(world());
    // Without an event system or input the tap counts as not over the interface and goes through.
    if (!events || !input) return false;
    return !events->raycastAll(input->mousePosition()).empty();
}

void LeftAnimation::onTapped() {
    if (IsPointerOverUIElement()) return;
    world().log().info("Clicked On Lift");
    if (isMoving) return;
    isMoving = true;
    if (SmashLevelManager* manager = smashLevelManager.get()) {
        if (GameObject* hand = manager->assistanceHand2.get()) hand->setActive(false);
    }
    if (TweenManager* t = tweens(world())) {
        // The yoyo must wait for onComplete, because it swings between position and wherever the
        // object stands when it begins.
        t->localMove(gameObject(), Vec3{startPositoin.x, startPositoin.y, 0.0f}, timeToMoveStart)
            .setEase(Ease::linear)
            .onComplete([this] { StartMoving(); });
    }
}

void LeftAnimation::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (makeChild && other && other->compareTag("Line")) other->setParent(&gameObject(), true);
}

}  // namespace pawline
