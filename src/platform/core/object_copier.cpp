/*
 * Copies an object tree in two passes. The first walks the source from the root down, makes each
 * object through the caller's maker, clones its components and records which copy belongs to which
 * original. The second visits the reference fields of the clones and redirects those that lead
 * into the source. It has to wait for the whole tree, since a component may refer to an object
 * that is copied after it.
 */
#include "platform/core/object_copier.h"

#include <unordered_map>
#include <vector>

#include "platform/core/fields.h"

namespace pawline {

namespace {

// Points every reference into the source tree at the matching copy.
class RemapVisitor : public NullFieldVisitor {
public:
    RemapVisitor(const std::unordered_map<const GameObject*, GameObject*>& objects,
                 const std::unordered_map<const Component*, Component*>& components)
        : objects_(objects), components_(components) {}

    void visitObject(const char*, std::weak_ptr<GameObject>& ref) override { remap(ref); }
    void visitObjects(const char*, std::vector<std::weak_ptr<GameObject>>& refs) override {
        for (auto& r : refs) remap(r);
    }
    void visitComponent(const char*, std::weak_ptr<Component>& ref, const std::type_info&,
                        bool (*)(const Component&)) override {
        auto target = ref.lock();
        if (!target) return;
        auto it = components_.find(target.get());
        // A target without an entry lies outside the copied tree, and its reference stays as it
        // is.
        if (it != components_.end()) ref = it->second->shared_from_this();
    }

private:
    void remap(std::weak_ptr<GameObject>& ref) {
        auto target = ref.lock();
        if (!target) return;
        auto it = objects_.find(target.get());
        if (it != objects_.end()) ref = it->second->shared_from_this();
    }

    // Both maps are borrowed and must outlive the visitor.
    const std::unordered_map<const GameObject*, GameObject*>& objects_;
    const std::unordered_map<const Component*, Component*>& components_;
};

}  // namespace

GameObject& copyObjectTree(const GameObject& source, GameObject* parent, const ObjectMaker& make) {
    std::unordered_map<const GameObject*, GameObject*> objectMap;
    std::unordered_map<const Component*, Component*> componentMap;
    std::vector<Component*> copies;

    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    auto copy = [&](auto& self, const GameObject& src, GameObject* newParent) -> GameObject& {
        GameObject& o = make(src.name(), newParent);
        o.setTag(src.tag());
        o.setLayer(src.layer());
        o.setLocalPosition(src.localPosition());
        o.setLocalRotation(src.localRotation());
        o.setLocalScale(src.localScale());
        o.setActive(src.activeSelf());
        objectMap[&src] = &o;
        for (auto& c : src.components()) {
            // A destroyed component gets no map entry either, so references to it are not
            // redirected.
            if (c->destroyed()) continue;
            auto clone = c->clone();
            // The plain pointers are taken before the move below hands the clone to its object.
            componentMap[c.get()] = clone.get();
            copies.push_back(clone.get());
            o.attach(std::move(clone));
        }
        for (GameObject* child : src.children()) self(self, *child, &o);
        return o;
    };
    GameObject& root = copy(copy, source, parent);
    RemapVisitor remap(objectMap, componentMap);
    for (Component* c : copies) c->fields(remap);
    return root;
}

}  // namespace pawline
