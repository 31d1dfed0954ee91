/*
 * Carries one tween from its delay to its end. advance() waits out the delay, calls begin_ once to
 * read the start values, then turns the time played into a linear progress that is eased and
 * handed to apply_. The target is held weakly and tested before these callbacks are reached, in
 * advance() and in a completing kill() alike. Once over_ is set, both return without calling
 * anything.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace pawline {

Tween::Tween(const char* kind, float duration, BeginFn begin, ApplyFn apply)
    : kind_(kind), duration_(std::max(0.0f, duration)), begin_(std::move(begin)), apply_(std::move(apply)) {}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // A delay only makes sense before the tween has begun; later it would rewind nothing.
    if (!started_) {
        delay_ = std::max(0.0f, seconds);
        delayLeft_ = delay_;
    }
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes one pass, so loops_ is never
    // 0.
    loops_ = count < 0 ? -1 : std::max(1, count);
    loopType_ = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    return *this;
}

TweenHandle Tween::handle() {
    return TweenHandle(weak_from_this());
}

void Tween::setTarget(GameObject& object) {
    object_ = object.shared_from_this();
}

void Tween::setTarget(Component& component) {
    component_ = component.shared_from_this();
    // An expired weak pointer looks the same as one never set; this flag tells a lost component
    // from a tween that targets only an object.
    hasComponent_ = true;
    object_ = component.gameObject().shared_from_this();
}

GameObject* Tween::targetObject() const {
    auto object = object_.lock();
    return object && !object->destroyed() ? object.get() : nullptr;
}

bool Tween::targetAlive() const {
    if (!targetObject()) return false;
    return !hasComponent_ || !component_.expired();
}

bool Tween::isActive() const {
    return !over_ && targetAlive();
}

float Tween::finalProgress() const {
    // An even number of yoyo passes ends where it began: 2 passes rest at 0, 3 passes at 1.
    if (loopType_ == LoopType::yoyo && loops_ > 0 && loops_ % 2 == 0) return 0.0f;
    return 1.0f;
}

void Tween::applyProgress(float linear) {
    apply_(evaluateEase(ease_, linear), linear);
}

void Tween::finish(bool runAction) {
    // Set before the action runs, so a kill() from inside it returns at once and cannot complete
    // the tween twice.
    over_ = true;
    if (!runAction || !onComplete_) return;
    // The action may kill tweens, make new ones or destroy this tween's target: keep it alive while it runs.
    auto action = std::move(onComplete_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    onComplete_ = nullptr;
    action();
}

void Tween::kill(bool complete) {
    if (over_) return;
    if (!complete || loops_ < 0 || !targetAlive()) {
        over_ = true;
        return;
    }
    // Completing during the delay still has to read the start values first, because apply_ blends
    // from them.
    if (!started_) {
        started_ = true;
        begin_();
    }
    applyProgress(finalProgress());
    finish(true);
}

bool Tween::advance(double dt) {
    if (over_) return true;
    if (!targetAlive()) {
        over_ = true;
        return true;
    }
    if (!started_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0) return false;
        // Whatever the frame had beyond the delay already counts as playing time.
        dt = -delayLeft_;
        delayLeft_ = 0.0;
        started_ = true;
        begin_();
    }
    elapsed_ += dt;

    const bool finite = loops_ > 0;
    // Catching a zero duration here also keeps the divisions below from dividing by zero. An
    // endless tween of zero duration writes its end value on each advance and stays active.
    if (duration_ <= 0.0f || (finite && elapsed_ >= static_cast<double>(duration_) * loops_)) {
        applyProgress(finite ? finalProgress() : 1.0f);
        if (!finite) return false;
        finish(true);
        return true;
    }

    const double pass = std::floor(elapsed_ / duration_);
    // With a duration of 0.5 and 1.2 seconds played, pass is 2 and linear is 0.4. At 0.7 seconds
    // pass is 1, so a yoyo turns the 0.4 into 0.6.
    float linear = static_cast<float>((elapsed_ - pass * duration_) / duration_);
    if (loopType_ == LoopType::yoyo && static_cast<long long>(pass) % 2 == 1) linear = 1.0f - linear;
    applyProgress(linear);
    return false;
}

}  // namespace pawline
