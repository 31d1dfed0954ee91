/*
 * Keeps an object's place in the hierarchy, its active state and its component list. World poses
 * are not stored: getters compute them by walking up the parents, and setters convert a world
 * value into the parent's space and store it as a local one. The active state is cached instead,
 * so setActive and setParent push it down the subtree and tell the world about each object whose
 * state flips.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/world.h"

namespace pawline {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // A root counts as having an active parent, so its own flag alone decides.
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = active_ && parentActive;
    if (now != activeInHierarchy_) {
        // Stored before the world is told, so hooks that ask for the state already see the new
        // one.
        activeInHierarchy_ = now;
        if (world_ && !destroyed_) {
            if (now) {
                world_->objectActivated(*this);
            } else {
                world_->objectDeactivated(*this);
            }
        }
    }
    // A hook above may have re-parented or hidden things; walk a copy of the children.
    const std::vector<GameObject*> kids = children_;
    // Passes the member rather than now, since a hook may have flipped this object again in the
    // meantime.
    for (GameObject* child : kids) child->refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::markTransformChanged() {
    // Children keep their version even though their world pose moves along.
    ++transformVersion_;
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransformChanged();
}

void GameObject::setLocalRotation(float radians) {
    localRotation_ = radians;
    markTransformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformChanged();
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    // Scale comes first, then rotation, then translation: with scale 2, a quarter turn and
    // position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    const Vec2 turned = rotate(scaled, localRotation_);
    const Vec3 inParent{localPosition_.x + turned.x, localPosition_.y + turned.y,
                        localPosition_.z + local.z * localScale_.z};
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // Undoes the outermost ancestor first, then reverses this object's own steps in the opposite
    // order to transformPoint.
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec2 offset =
        rotate(Vec2{inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
    // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
    auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {divide(offset.x, localScale_.x), divide(offset.y, localScale_.y),
            divide(inParent.z - localPosition_.z, localScale_.z)};
}

Vec2 GameObject::transformDirection(Vec2 local) const {
    return rotate(local, rotation());
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

float GameObject::rotation() const {
    return localRotation_ + (parent_ ? parent_->rotation() : 0.0f);
}

void GameObject::setRotation(float radians) {
    setLocalRotation(radians - (parent_ ? parent_->rotation() : 0.0f));
}

Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    // Refusing itself and its descendants keeps the hierarchy free of cycles, which would make the
    // recursive walks endless.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(this))) return;
    // The pose must be read before the links change, because these getters go through parent_.
    const Vec3 worldPosition = position();
    const float worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1.0f, 1.0f, 1.0f};
        auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
    markTransformChanged();
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(const std::string& path) const {
    const GameObject* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        const size_t slash = path.find('/', start);
        // For "Panel/Button" the first pass takes "Panel" and the second "Button"; at each level
        // the first live child of that name wins, without trying later namesakes.
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_) {
            if (child->name_ == part && !child->destroyed_) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

void GameObject::attach(std::shared_ptr<Component> component) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Told last, when the component is already listed and knows its object, so its hooks can use
    // both.
    if (world_) world_->componentAttached(ref);
}

void GameObject::removeComponent(Component& component) {
    // The destroyed_ check also keeps a component from being queued twice.
    if (component.object_ != this || component.destroyed_) return;
    if (world_) {
        world_->disableComponent(component);
        component.destroyed_ = true;
        // The entry stays in components_ for now, so the list does not shift under a running loop;
        // destroyed_ already hides it from the getComponent family.
        world_->removedComponents_.push_back(&component);
        return;
    }
    // Erasing drops the list's ownership, so the reference passed in may dangle afterwards.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [&](const auto& c) { return c.get() == &component; }),
                      components_.end());
}

}  // namespace pawline
