/*
 * Moves a lift and carries strokes that land on it. Movement begins in start with autoMove, or
 * with a tap, which first glides to the starting point and then enters the same endless
 * back-and-forth tween. Separately, the collision callbacks keep a list of riding strokes,
 * counting touches so that each is attached once and released at its last exit.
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
    if (autoMove) {
        StartMoving();
        isMoving = true;
    }
}

void LeftAnimation::StartMoving() {
    if (TweenManager* t = tweens(world())) {
        // The tween swings between where the lift stands now and position, so the tap path brings
        // it to startPositoin before calling this.
        t->localMove(gameObject(), Vec3{position.x, position.y, 0.0f}, time)
            .setLoops(-1, LoopType::yoyo)
            .setEase(Ease::linear);
    }
}

bool LeftAnimation::IsPointerOverUIElement() const {
    const EventSystem* events = EventSystem::current(world());
    const Input* input = inputOf(world());
    if (!events || !input) return false;
    return !events->raycastAll(input->mousePosition()).empty();
}

void LeftAnimation::onTapped() {
    if (IsPointerOverUIElement()) return;
    world().log().info("Clicked On Lift");
    if (isMoving) return;
    // Set before the glide begins, so a second tap during it cannot start a competing tween.
    isMoving = true;
    if (SmashLevelManager* manager = smashLevelManager.get()) {
        if (GameObject* hand = manager->assistanceHand2.get()) hand->setActive(false);
    }
    if (TweenManager* t = tweens(world())) {
        t->localMove(gameObject(), Vec3{startPositoin.x, startPositoin.y, 0.0f}, timeToMoveStart)
            .setEase(Ease::linear)
            .onComplete([this] { StartMoving(); });
    }
}

void LeftAnimation::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!makeChild || !other || !other->compareTag("Line")) return;
    // Entries whose stroke no longer exists get no exit that could match them, so they are dropped
    // here.
    std::erase_if(riders_, [](const Rider& r) { return r.stroke.empty(); });
    for (Rider& r : riders_) {
        if (r.stroke == other) {
            ++r.touching;
            return;
        }
    }
    // The old parent has to be read before setParent replaces it.
    GameObject* former = other->parent();
    riders_.push_back({Ref<GameObject>(other->shared_from_this()),
                       former ? Ref<GameObject>(former->shared_from_this()) : Ref<GameObject>{}, 1});
    other->setParent(&gameObject(), true);
}

void LeftAnimation::onCollisionExit(const Collision& collision) {
    GameObject* other = collision.otherObject;
    if (!other) return;
    for (auto it = riders_.begin(); it != riders_.end(); ++it) {
        // The count drops only for the matching stroke. With two colliders touching, the first
        // exit leaves 1 and keeps the ride; the second reaches 0 and releases it.
        if (!(it->stroke == other) || --it->touching > 0) continue;
        // Off the lift: it stops following it, and falls or slides from where it is.
        if (other->parent() == &gameObject()) other->setParent(it->formerParent.get(), true);
        riders_.erase(it);
        return;
    }
}

}  // namespace pawline
