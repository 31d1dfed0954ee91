/*
 * Makes a template's objects and keeps them alive in creation order, without registering them in a
 * world.
 */
#include "platform/core/prefab.h"

namespace pawline {

GameObject& Prefab::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(name);
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent) ref.setParent(parent, false);
    return ref;
}

}  // namespace pawline
