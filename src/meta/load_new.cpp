/*
 * Runs the wait between scenes off one length, chosen once from the network state: the ad request,
 * the bird, the bar's fill and the final scene change are all scheduled in start(), and goOn()
 * ends the screen.
 */
#include "meta/load_new.h"

#include "common/menu_support.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/network_status.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_image.h"
#include "rescue/ui_manager.h"
#include "services/ads_manager.h"

namespace pawline {

void LoadNew::fields(FieldVisitor& v) {
    v("Ad", Ad);
    // Saved as "not", a reserved word in C++, hence the underscore in the member's name.
    v("not", not_);
    v("logo", logo);
    v("animatedBird", animatedBird);
    v("progressBar", progressBar);
}

void LoadNew::start() {
    world().time().timeScale = 1.0f;
    // A missing network service counts as offline. The answer is not asked for again, so a
    // connection gained or lost during the wait changes nothing.
    const auto* network = world().service<NetworkStatus>();
    const bool online = network && network->isReachable();
    const float wait = online ? 8.0f : 4.0f;
    if (online) {
        invoke("ShowAd", 5.0f, [] {
            if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAd();
        });
        if (Ad) Ad->setActive(true);
        invoke("ShowBird", 6.0f, [this] {
            if (animatedBird) animatedBird->setActive(true);
            if (logo) logo->setActive(false);
        });
    } else if (not_) {
        not_->setActive(true);
    }
    invoke("GoOn", wait, [this] { goOn(); });
    if (UIImage* bar = progressBar.get()) {
        bar->setFillAmount(0.0f);
        if (TweenManager* manager = tweens(world())) {
            manager->value(*bar, &UIImage::fillAmount, &UIImage::setFillAmount, 1.0f, wait)
                .setEase(Ease::linear);
        }
    }
}

void LoadNew::goOn() {
    // Tweens go first, since the bar's fill writes to an image of the scene being left.
    if (TweenManager* manager = tweens(world())) manager->killAll();
    world().loadScene(UIManager::sceneIndex);
}

}  // namespace pawline
