/*
 * Runs one spin of the prize wheel, from the opened panel to the paid prize. Enabling the object
 * resets the controls, lists the locked dogs and binds the spin button either to the advertisement
 * offer or straight to a spin. A spin gives the body a random torque; update() watches it slow
 * down and, once it has stopped, hands the segment under the pin to a chain of tweens that ends in
 * the payout. The panel is then switched off and on again, which clears and rebuilds the locked
 * list for the next spin.
 */
#include "meta/spining_wheel.h"

#include "common/audio_manager.h"
#include "common/global_values.h"
#include "common/menu_support.h"
#include "common/saved_keys.h"
#include "meta/store.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/tween_player.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_particle_burst.h"
#include "platform/ui/ui_system.h"
#include "services/ads_manager.h"
#include "services/main_thread_queue.h"
#include "smash/wheel_pin.h"

namespace pawline {

namespace {

// Lets scenes leave a reference unset: the call is then skipped.
void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace

// Scenes bind buttons by these strings, so their spelling has to stay as it is, "CloseADPane"
// included.
void registerSpiningWheelActions(UiActions& actions) {
    actions.add<SpiningWheel>("SpiningWheel.SpinButton",
                              [](SpiningWheel& w, const std::string&) { w.SpinButton(); });
    actions.add<SpiningWheel>("SpiningWheel.SpinOnClickYes",
                              [](SpiningWheel& w, const std::string&) { w.SpinOnClickYes(); });
    actions.add<SpiningWheel>("SpiningWheel.CloseADPane",
                              [](SpiningWheel& w, const std::string&) { w.CloseADPane(); });
    actions.add<SpiningWheel>("SpiningWheel.SpinTheWheel",
                              [](SpiningWheel& w, const std::string&) { w.SpinTheWheel(); });
    actions.add<SpiningWheel>("SpiningWheel.ClosePanel",
                              [](SpiningWheel& w, const std::string&) { w.ClosePanel(); });
}

void SpiningWheel::fields(FieldVisitor& v) {
    v("store", store);
    v("rb", rb);
    v("spinWheelButton", spinWheelButton);
    v("spinWheelParrent", spinWheelParrent);
    v("animatedCoins", animatedCoins);
    v("spinWheelADPanel", spinWheelADPanel);
    v("noThanksButton", noThanksButton);
    v("itemSparkle", itemSparkle);
    v("spined", spined);
    v("wheelPin", wheelPin);
    v("DogSprites", DogSprites);
    v("lockedIndex", lockedIndex);
    v("imageUnLocked", imageUnLocked);
    v("fireWork", fireWork);
    v("force", force);
}

// Runs at every showing, so it undoes what the last spin left: hidden buttons, the revealed
// picture and the sparkle.
void SpiningWheel::onEnable() {
    AudioManager* audio = AudioManager::instance.get();
    if (audio) audio->PlayEffect2(audio->santa);
    ticking_ = gameObject().getComponentRef<AudioSource>();
    spinning_ = false;
    setShown(spinWheelButton, true);
    setShown(noThanksButton, true);
    setShown(spinWheelParrent, true);
    if (UIImage* image = imageUnLocked.get()) image->gameObject().setActive(false);
    if (AudioSource* tick = ticking_.get()) {
        // The tick starts silent and keeps playing; update() makes it heard by raising the volume
        // with the wheel's speed.
        tick->setVolume(0.0f);
        tick->play();
    }
    setShown(itemSparkle, false);
    // The spin button starts to wiggle once the player has had a moment to look at the wheel.
    setSpinButtonAnimation(false);
    invoke("SpinButtonAnimation", 3.0f, [this] { setSpinButtonAnimation(true); });
    CheckForLocked();

    armSpinButton();
}

// Decides what a press of the spin button does. With a counter of 3 and no paid spin it shows the
// badge and opens the advertisement offer; with a counter of 4, or a paid spin, it hides the badge
// and turns the wheel at once.
void SpiningWheel::armSpinButton() {
    GameObject* spin = spinWheelButton.get();
    Button* button = spin ? spin->getComponent<Button>() : nullptr;
    GameObject* badge = spin ? spin->child(0) : nullptr;
    // This runs at each showing and again after GrantSpin(), so old listeners must go first or one
    // press would act several times.
    if (button) button->removeAllListeners();
    const bool earned = GlobalValues::spinWheelADCounter >= 4;
    if (!earned && !spinPaid_) {
        if (badge) badge->setActive(true);
        if (button) button->addListener([this] { SpinButton(); });
        return;
    }
    if (badge) badge->setActive(false);
    if (button) button->addListener([this] { SpinTheWheel(); });
    // The counter is used up when the button is armed, not when the wheel turns. A spin that was
    // only paid for leaves the count alone.
    if (earned) GlobalValues::spinWheelADCounter = 0;
}

// Remembers the paid spin until the wheel turns. If the panel is hidden now, onEnable() arms the
// button at the next showing.
void SpiningWheel::GrantSpin() {
    spinPaid_ = true;
    if (isActiveAndEnabled()) armSpinButton();
}

void SpiningWheel::onDisable() {
    // CheckForLocked() only appends, so without this each new showing would list the same dogs
    // again, along with any unlocked since.
    lockedIndex.clear();
}

void SpiningWheel::setSpinButtonAnimation(bool on) {
    GameObject* spin = spinWheelButton.get();
    auto* pulse = spin ? spin->getComponent<TweenPlayer>() : nullptr;
    if (!pulse) return;
    // The running pulse is stopped before the scale is reset; otherwise it could write its own
    // scale over the 1, or leave the button at a size from mid-pulse.
    if (TweenManager* manager = tweens(world())) manager->kill(*spin);
    spin->setLocalScale({1.0f, 1.0f, 1.0f});
    pulse->setEnabled(on);
    // A pulse that has not started yet starts with its component; one that ran before is started again.
    if (on && pulse->started() && spin->activeInHierarchy()) pulse->start();
}

void SpiningWheel::CheckForLocked() {
    world().log().info("Cheack For Locked");
    // Index 0 is left out, so the first dog is never a prize. With four sprites and only dog 2
    // saved as 1, the list becomes 1, 3.
    for (int i = 1; i < static_cast<int>(DogSprites.size()); ++i) {
        if (Prefs::getInt(keys::dog(i)) != 1) lockedIndex.push_back(i);
    }
}

void SpiningWheel::SpinButton() {
    lightHaptic();
    playButtonSound();
    setShown(spinWheelADPanel, true);
}

// The offer panel stays open here; SpinTheWheel() hides it once the reward arrives. Without an
// advertisement manager nothing more happens.
void SpiningWheel::SpinOnClickYes() {
    lightHaptic();
    playButtonSound();
    // The job and the reward callback run later, so they hold a reference that is checked again
    // instead of a bare this.
    Ref<SpiningWheel> self(std::static_pointer_cast<SpiningWheel>(shared_from_this()));
    MainThreadQueue::AddJob([self] {
        AdsManager* ads = AdsManager::instance.get();
        if (!ads) return;
        ads->ShowRewardedAd([self] {
            if (SpiningWheel* wheel = self.get()) wheel->SpinTheWheel();
        });
    });
}

void SpiningWheel::CloseADPane() {
    playButtonSound();
    lightHaptic();
    setShown(spinWheelADPanel, false);
}

void SpiningWheel::SpinTheWheel() {
    if (force.empty()) {
        world().log().error("SpiningWheel on '" + gameObject().path() + "' has no torques in 'force'");
        return;
    }
    // Cleared after the check above, so a wheel without torques does not use up a paid spin.
    spinPaid_ = false;
    // The upper bound is exclusive: three torques give an index from 0 to 2.
    const int torque = force[world().random().range(0, static_cast<int>(force.size()))];
    if (Rigidbody2D* body = rb.get()) body->addTorque(static_cast<float>(torque));
    spinning_ = true;
    lightHaptic();
    setShown(spinWheelADPanel, false);
    playButtonSound();
    setShown(spinWheelButton, false);
    setShown(noThanksButton, false);
}

// Detects the end of a spin from the body's speed alone. spined records that the wheel has been
// seen turning, which tells a wheel that has come to rest from one that has not moved yet.
void SpiningWheel::update() {
    Rigidbody2D* body = rb.get();
    if (!body) return;
    const float degrees = body->angularVelocityDegrees();
    if (AudioSource* tick = ticking_.get()) tick->setVolume(degrees);
    if (degrees > 0.0f) {
        spined = true;
    } else if (!spined) {
        // Covers the idle wheel, and also the frames between adding the torque and the first
        // movement. The torques must turn the wheel in the positive direction, since a negative
        // speed does not set spined.
        return;
    }
    // The last degree per second is cut off, so the wheel does not creep on: at 0.8 it is stopped
    // and the prize is chosen.
    if (degrees <= 1.0f) {
        body->setAngularVelocity(0.0f);
        world().log().info("SelectedGift");
        // Reset before the prize is handled, so the next frame, with speed 0, returns early and
        // the prize is paid once.
        spined = false;
        prizeSequence();
    }
}

// Converts a world point to this canvas's coordinates by way of screen pixels, so that distances
// given in world units fit the panel. If the UI, the camera or the mapping is missing, the point
// comes back unchanged.
Vec3 SpiningWheel::shownAt(Vec3 worldPoint) {
    UiSystem* ui = uiOf(world());
    const Camera* camera = Camera::main(world());
    if (!ui || !camera) return worldPoint;
    const auto toPixels = ui->canvasToPixels(world(), gameObject());
    if (!toPixels) return worldPoint;
    const Vec3 screen = camera->worldToScreen(worldPoint);
    const Vec2 canvas = toPixels->inverse().apply({screen.x, screen.y});
    return {canvas.x, canvas.y, 0.0f};
}

void SpiningWheel::prizeSequence() {
    WheelPin* pin = wheelPin.get();
    GameObject* prize = pin ? pin->selectedObject.get() : nullptr;
    TweenManager* manager = tweens(world());
    if (!prize || !manager) {
        // The pin has seen no segment: the wheel's layout leaves it between segments. Pay as a plain stop.
        world().log().error("SpiningWheel on '" + gameObject().path() + "': no segment under the pin");
        Gift();
        return;
    }
    // The won segment leaves the wheel, rises, turns upright, flies to the middle, grows and vanishes; then
    // it goes back in its place on the wheel and the prize is paid.
    Ref<GameObject> obj(world().shared(*prize));
    Ref<GameObject> oldParent(prize->parent() ? world().shared(*prize->parent()) : nullptr);
    // Taken while the segment is still on the wheel; after the move to a new parent its local
    // position would mean something else.
    const Vec3 oldLocal = prize->localPosition();
    prize->setParent(&gameObject(), true);
    // The canvas length of one world unit, as a difference of two points so that the canvas's
    // origin cancels out: heights of 1060 and 960 give a rise of 100.
    const float rise = shownAt({0.0f, 1.0f, 0.0f}).y - shownAt({0.0f, 0.0f, 0.0f}).y;
    const Vec3 centre = shownAt({0.0f, 0.0f, 0.0f});
    Ref<SpiningWheel> self(std::static_pointer_cast<SpiningWheel>(shared_from_this()));
    // The stages take 1, 1, 1 and 0.5 seconds, so the prize is paid 3.5 seconds after the wheel
    // stops. Each stage starts in the completion of the one before and first checks that the wheel
    // and the segment still exist.
    manager->moveY(*prize, prize->position().y + rise, 1.0f)
        .setEase(Ease::outBack)
        .onComplete([self, obj, oldParent, oldLocal, centre, manager] {
            GameObject* o = obj.get();
            if (!o || !self) return;
            manager->rotate(*o, 0.0f, 1.0f);
            manager->move(*o, centre, 1.0f)
                .setEase(Ease::outBack)
                .onComplete([self, obj, oldParent, oldLocal, manager] {
                    SpiningWheel* wheel = self.get();
                    GameObject* o2 = obj.get();
                    if (!wheel || !o2) return;
                    if (WheelPin* p = wheel->wheelPin.get(); p && p->gameObject().parent())
                        p->gameObject().parent()->setActive(false);
                    setShown(wheel->spinWheelButton, false);
                    manager->scale(*o2, 2.0f, 1.0f)
                        .setEase(Ease::linear)
                        .onComplete([self, obj, oldParent, oldLocal, manager] {
                            GameObject* o3 = obj.get();
                            if (!o3 || !self) return;
                            manager->scale(*o3, 0.0f, 0.5f).onComplete([self, obj, oldParent, oldLocal] {
                                SpiningWheel* w = self.get();
                                GameObject* o4 = obj.get();
                                if (!w || !o4) return;
                                // The wheel is turned back to 0 before the segment rejoins it, so
                                // all segments are in their starting layout for the next spin.
                                if (Rigidbody2D* body = w->rb.get()) body->gameObject().setRotation(0.0f);
                                o4->setParent(oldParent.get(), false);
                                o4->setLocalPosition(oldLocal);
                                // Only the position was remembered. Rotation and scale are set to
                                // 0 and 1, so segments have to be laid out with those values.
                                o4->setLocalRotation(0.0f);
                                o4->setLocalScale({1.0f, 1.0f, 1.0f});
                                w->grantPrize(*o4);
                            });
                        });
                });
        });
}

// Pays by the segment object's name: "coins" and "skin" are fixed prizes, and other names draw one
// in Gift(). Renaming a segment in the scene therefore changes what it pays.
void SpiningWheel::grantPrize(GameObject& prize) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->PlayEffect2(audio->christmiswish);
        audio->PlayEffect1(audio->fireWork);
    }
    if (GameObject* fireworks = fireWork.get()) {
        for (GameObject* child : fireworks->children()) {
            for (auto* burst : child->getComponents<UIParticleBurst>()) burst->play();
            for (auto* particles : child->getComponents<ParticleSystem>()) particles->play();
        }
    }
    invoke("ClosePanel", 5.0f, [this] { ClosePanel(); });
    // Comes 0.1 seconds after the closing, so the object is really disabled in between and
    // onDisable() and onEnable() both do their work.
    invoke("ActiveAgain", 5.1f, [this] { ActiveAgain(); });
    if (prize.name() == "coins") {
        setShown(animatedCoins, true);
    } else if (prize.name() == "skin" && !lockedIndex.empty()) {
        Skin();
    } else {
        Gift();
    }
}

void SpiningWheel::Gift() {
    // The draw gives 0 to 4, so a dog comes up one time in five, and coins otherwise or when no
    // dog is locked.
    if (world().random().range(0, 5) != 0 || lockedIndex.empty()) {
        setShown(animatedCoins, true);
    } else {
        Skin();
    }
}

void SpiningWheel::Skin() {
    if (lockedIndex.empty()) return;
    setShown(itemSparkle, true);
    // Picks a position in the list, then reads the dog's number there: from 1, 3 the second
    // position gives dog 3.
    const int d = lockedIndex[world().random().range(0, static_cast<int>(lockedIndex.size()))];
    world().log().info(std::to_string(d));
    // Saved before the store is told to look again, and before the reveal, so the prize is kept
    // even if the picture is unset.
    Prefs::setInt(keys::dog(d), 1);
    if (UIImage* image = imageUnLocked.get()) {
        if (d < static_cast<int>(DogSprites.size())) image->sprite = DogSprites[d];
        GameObject& o = image->gameObject();
        // Shrunk to nothing before it is shown, so the picture grows from a point and does not
        // flash at full size.
        o.setLocalScale({0.0f, 0.0f, 0.0f});
        o.setActive(true);
        if (Store* s = store.get()) s->CheackIsUnLocked("dog");
        if (TweenManager* manager = tweens(world())) manager->scale(o, 1.0f, 1.0f).setEase(Ease::outBounce);
    } else if (Store* s = store.get()) {
        s->CheackIsUnLocked("dog");
    }
}

void SpiningWheel::ClosePanel() {
    spinning_ = false;
    setShown(animatedCoins, false);
    playButtonSound();
    lightHaptic();
    // Done last, as it disables this component and so empties the locked list.
    gameObject().setActive(false);
}

void SpiningWheel::ActiveAgain() {
    gameObject().setActive(true);
}

}  // namespace pawline
