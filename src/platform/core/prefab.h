#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace pawline {

/// A template: an object tree outside the world, instantiated with World::instantiate. The template owns
/// its objects; its components never receive lifecycle hooks. Code may change a template (for example a
/// renderer setting), and every later instance inherits the change.
class Prefab {
public:
    explicit Prefab(std::string path = {}) : path_(std::move(path)) {}

    /// Adds an object to the template; the first one made without a parent is the root.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);

    GameObject* root() const { return objects_.empty() ? nullptr : objects_.front().get(); }
    const std::string& path() const { return path_; }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

private:
    std::string path_;
    std::vector<std::shared_ptr<GameObject>> objects_;
};

}  // namespace pawline
