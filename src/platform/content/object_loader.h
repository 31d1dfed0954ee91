#pragma once

#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace pawline {

class Content;
class Prefab;
class World;

/// Builds objects from a parsed description, for a template or straight into the world. The description
/// is format-neutral: JSON files give it directly, other editors' formats convert into it.
///
/// An object is {"name", "tag", "layer" (name or number), "active", "position" [x, y, z], "rotation"
/// (radians), "rotationDegrees", "scale" [x, y, z], "components": [{"type": ..., fields...}],
/// "children": [...]}, or an instance of a template: {"prefab": "Path/Name", then any of the keys above,
/// and "set": {"ComponentType": {fields...}} to change fields of the instance's components}.
/// References name objects by path from the description's top ("Canvas/Panel/Button").
///
/// Two keys serve descriptions converted from an editor's map: "shape" gives the object's own colliders
/// and renderers a shape ({"kind": "rectangle" or "ellipse", "size": [w, h]} centred on the object, or
/// {"kind": "polygon" or "polyline", "points": [[x, y], ...]} in its local space), and "source" says
/// where the object came from ("Tiled id 7"), for error messages.
///
/// A description is held to the content limits (content_limits.h): how deep objects nest, how many a
/// file makes with every copy of its templates, and the geometry its colliders ask of the physics.
class ObjectLoader {
public:
    /// file is the resource path shown in error messages.
    ObjectLoader(Content& content, std::string file);

    /// Loads into a template; the description is one object (the root).
    bool loadPrefab(const nlohmann::json& root, Prefab& prefab, std::string& error);
    /// Loads a list of root objects into the world (between beginLoading and endLoading).
    bool loadScene(const nlohmann::json& objects, World& world, std::string& error);

private:
    /// A component whose fields are set once every object of the file exists.
    struct Pending {
        Component* component;
        const nlohmann::json* fields;
        std::string objectPath;
    };

    GameObject* build(const nlohmann::json& desc, GameObject* parent, const std::string& parentPath,
                      int depth);
    GameObject* makeObject(const std::string& name, GameObject* parent);
    bool applyObjectKeys(const nlohmann::json& desc, GameObject& object, const std::string& path);
    bool applyFields(const nlohmann::json& fields, Component& component, const std::string& path);
    bool applyShape(const nlohmann::json& shape, GameObject& object, const std::string& path);
    void indexTree(GameObject& object, const std::string& path);
    bool fail(const std::string& path, const std::string& field, const std::string& message);
    /// Holds what was made to the content limits: points per collider, shapes in all.
    bool checkGeometry();

    Content& content_;
    std::string file_;
    Prefab* prefab_ = nullptr;
    World* world_ = nullptr;
    std::map<std::string, GameObject*> byPath_;
    std::vector<Pending> pending_;
    std::deque<nlohmann::json> ownedFields_;  ///< fields made here (shapes), kept at stable addresses
    std::map<std::string, std::string> sources_;
    std::vector<GameObject*> madeRoots_;
    std::vector<GameObject*> made_;  ///< every object made, template copies included
    std::string error_;
};

}  // namespace pawline
