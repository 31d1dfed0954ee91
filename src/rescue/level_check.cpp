/*
 * Inspects a built level and returns the first problem that makes it unplayable, changing nothing
 * in it. The order of the checks matters: the listed holders are validated and gathered first,
 * then compared with the holders found in the tree, and the hive is looked for last.
 * GameController::loadLevel() destroys a level whose answer is not empty.
 */
#include "rescue/level_check.h"

#include <algorithm>
#include <functional>

#include "platform/core/game_object.h"
#include "rescue/bee_cellular.h"
#include "rescue/dog_controller.h"
#include "rescue/level.h"

namespace pawline {

namespace {

// The objects of a level's tree carrying a component of type T, in tree order.
template <class T>
std::vector<const GameObject*> carriers(const GameObject& root) {
    std::vector<const GameObject*> out;
    // A lambda cannot name itself, so it is held in a std::function and captured by reference to
    // recurse; it is not used after this function returns.
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        if (o.getComponent<T>()) out.push_back(&o);
        for (const GameObject* child : o.children()) walk(*child);
    };
    walk(root);
    return out;
}

// The path inside the map ("Level3/Actors/Dog"), as the map's dog list names it.
std::string mapPath(const GameObject& object, const GameObject& root) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p && p != &root; p = p->parent())
        path = p->name() + "/" + path;
    std::string rootName = root.name();
    // An instantiated root carries a suffix the map does not have: for "Level3(Clone)" and a Dog
    // under Actors the result is "Level3/Actors/Dog".
    if (const size_t clone = rootName.rfind("(Clone)"); clone != std::string::npos) rootName.resize(clone);
    return &object == &root ? rootName : rootName + "/" + path;
}

}  // namespace

std::string rescueLevelProblem(const GameObject& level) {
    const Level* component = level.getComponent<Level>();
    if (!component) return "the map's root has no Level component: set the map property 'component' to Level";
    std::vector<const GameObject*> listed;
    for (auto& holder : component->dogList) {
        const GameObject* h = holder.get();
        if (!h) return "map property 'dogList': an entry names no object";
        if (h->children().empty())
            return "map property 'dogList': '" + mapPath(*h, level) + "' holds no dog (place Prefabs/Dog)";
        listed.push_back(h);
    }
    if (listed.empty()) {
        return "map property 'dogList' names no dog: list the dog holders by path, for example "
               "[\"" +
               mapPath(level, level) + "/Actors/Dog\"]";
    }
    for (const GameObject* holder : carriers<DogParrent>(level)) {
        // Compared by address, so two holders with the same name are still told apart.
        if (std::find(listed.begin(), listed.end(), holder) == listed.end())
            return "object '" + mapPath(*holder, level) +
                   "': the dog is not in the map property 'dogList', so it would hang in the air";
    }
    if (carriers<BeeCellular>(level).empty())
        return "the level has no hive (Prefabs/Hive): nothing threatens the dogs, so any stroke would win";
    return {};
}

}  // namespace pawline
