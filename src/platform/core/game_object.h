#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pawline {

class World;

/// A named object of a scene or of a template: a transform in a hierarchy, a tag, a layer, an active flag
/// and an ordered list of components. Objects in the world are owned by the world; objects of a template
/// are owned by the template. Children are owned by nothing but the world or template: the hierarchy is
/// a relation, destruction of a parent takes its children along.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    /// 0 to 31; see layers.h for the names.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The object's own flag.
    bool activeSelf() const { return active_; }
    /// Its own flag and every ancestor's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its subtree; hooks run at once (onEnable / onDisable).
    void setActive(bool active);

    // Transform. Positions in world units, rotation about z in radians (counter-clockwise).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float radians);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float radians);
    /// The product of the scales up the hierarchy (x and y only; rotation of a non-uniform parent is not
    /// sheared).
    Vec3 lossyScale() const;
    /// Local point to world point, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec2 transformDirection(Vec2 local) const;

    /// Increases whenever this object's own transform is written; physics uses it to know what code moved.
    uint64_t transformVersion() const { return transformVersion_; }

    GameObject* parent() const { return parent_; }
    /// Re-parents, keeping the world pose when keepWorldPose is set. nullptr makes it a root.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    /// A descendant by relative path ("Panel/Button"); nullptr when absent.
    GameObject* findChild(const std::string& path) const;
    /// The path from the root, names joined by '/'.
    std::string path() const;
    GameObject* root();
    bool isDescendantOf(const GameObject* ancestor) const;

    // Components.
    /// Adds a component. In the world its awake and onEnable run at once when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::shared_ptr<Component> component);
    /// Removes a component at the end of the frame (in the world) or at once (in a template).
    void removeComponent(Component& component);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    Ref<T> getComponentRef() const {
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
        }
        return {};
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// On this object or any descendant, depth first; includeInactive also searches hidden objects.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (auto* t = getComponent<T>()) return t;
        }
        for (auto* child : children_) {
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// On this object or its nearest ancestor that has one.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (auto* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    /// The world this object lives in; nullptr for an object of a template.
    World* world() const { return world_; }
    /// Creation order in the world, for draw and update order.
    uint64_t order() const { return order_; }
    /// Marked for destruction at the end of this frame.
    bool destroyed() const { return destroyed_; }
    /// Survives scene changes.
    bool persistent() const { return persistent_; }

private:
    friend class World;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) {
            for (T* t : getComponents<T>()) out.push_back(t);
        }
        for (auto* child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    void refreshActiveInHierarchy(bool parentActive);
    void markTransformChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    uint64_t transformVersion_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    World* world_ = nullptr;
    uint64_t order_ = 0;
    bool destroyed_ = false;
    bool persistent_ = false;
};

}  // namespace pawline
