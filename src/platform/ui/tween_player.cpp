/*
 * Turns the settings from content into one tween when the component starts: kind picks the
 * TweenManager call, and ease, delay and loops are then set on the tween it returned. Nothing here
 * reads the fields again after start.
 */
#include "platform/ui/tween_player.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_image.h"

namespace pawline {

void TweenPlayer::fields(FieldVisitor& v) {
    v("kind", kind);
    v("to", to);
    v("duration", duration);
    v("delay", delay);
    v("ease", ease);
    v("loops", loops);
    v("yoyo", yoyo);
}

void TweenPlayer::start() {
    TweenManager* manager = tweens(world());
    // Without a tween manager nothing plays and nothing is logged.
    if (!manager) return;
    GameObject& o = gameObject();
    Tween* tween = nullptr;
    if (kind == "scale") {
        tween = &manager->scale(o, to, duration);
    } else if (kind == "moveX") {
        tween = &manager->moveX(o, to, duration);
    } else if (kind == "moveY") {
        tween = &manager->moveY(o, to, duration);
    } else if (kind == "localMoveX") {
        tween = &manager->localMoveX(o, to, duration);
    } else if (kind == "localMoveY") {
        tween = &manager->localMoveY(o, to, duration);
    } else if (kind == "rotateBy") {
        tween = &manager->rotateBy(o, to, duration);
    } else if (kind == "fillAmount") {
        // Without a UIImage on the object, tween stays null, so the error below covers this case
        // as well as an unknown kind.
        if (auto* image = o.getComponent<UIImage>()) {
            tween = &manager->value(*image, &UIImage::fillAmount, &UIImage::setFillAmount, to, duration);
        }
    }
    if (!tween) {
        world().log().error("TweenPlayer on '" + o.path() + "': cannot play '" + kind + "'");
        return;
    }
    // An unknown ease name is logged but does not stop the tween; curve has a value beforehand for
    // that case.
    Ease curve = defaultEase;
    if (!parseEase(ease, curve))
        world().log().error("TweenPlayer on '" + o.path() + "': no ease named '" + ease + "'");
    tween->setEase(curve).setDelay(delay).setLoops(loops, yoyo ? LoopType::yoyo : LoopType::restart);
}

}  // namespace pawline
