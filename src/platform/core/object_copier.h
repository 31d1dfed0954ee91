#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.h"

namespace pawline {

/// Makes an empty object with a name under a parent (in the world, or in a template).
using ObjectMaker = std::function<GameObject&(const std::string& name, GameObject* parent)>;

/// Deep-copies an object tree: names, tags, layers, flags, local transforms and clones of every
/// component. References that point into the source tree are turned to the matching copies; references
/// to anything outside it are kept. Returns the copy of the root.
GameObject& copyObjectTree(const GameObject& source, GameObject* parent, const ObjectMaker& make);

}  // namespace pawline
