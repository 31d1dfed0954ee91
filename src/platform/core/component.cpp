/*
 * Forwards a component's delayed calls and sequences to the world its object lives in, and passes
 * changes of the enabled flag on to that world. The forwarding methods dereference object_ and its
 * world unchecked, so they need a component attached to an object in a world; setEnabled and
 * isActiveAndEnabled also work without either.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

// A copy belongs to no object until attached and has run no hooks.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

World& Component::world() const {
    return *object_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* w = object_ ? object_->world() : nullptr;
    // The flag is stored by now, so a component that is detached, hidden or still loading keeps
    // the new value without the world being told.
    if (!w || destroyed_ || !object_->activeInHierarchy() || w->loadingDepth_ > 0) return;
    if (enabled) {
        w->enableComponent(*this);
    } else {
        w->disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->world() && object_->activeInHierarchy();
}

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
    // The rate of -1 sets this single call apart from invokeRepeating, which uses the same world
    // method.
    world().invoke(*this, name, delay, -1.0f, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    world().invoke(*this, name, delay, rate, std::move(fn));
}

void Component::cancelInvoke(const std::string& name) {
    world().cancelInvoke(*this, &name);
}

void Component::cancelInvoke() {
    world().cancelInvoke(*this, nullptr);
}

bool Component::isInvoking(const std::string& name) const {
    return world().isInvoking(*this, name);
}

void Component::startSequence(Sequence sequence) {
    world().startSequence(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    world().stopSequences(*this);
}

}  // namespace pawline
