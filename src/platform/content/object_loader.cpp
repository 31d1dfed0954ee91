/*
 * Turns a JSON description of objects into live objects, either in a template (loadPrefab) or in a
 * world (loadScene). Work runs in two passes: build creates the whole tree and queues each
 * component with its JSON in pending_, then applyFields fills the components in. The split lets a
 * field refer by path to an object described later, since byPath_ is complete by then.
 * checkGeometry comes last because collider points are known only once fields are set. Errors
 * gather in error_, where the first one wins, and nothing here clears the collected state, so one
 * loader serves one load.
 */
#include "platform/content/object_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "platform/content/content.h"
#include "platform/content/content_limits.h"
#include "platform/content/json_fields.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object_copier.h"
#include "platform/core/prefab.h"
#include "platform/core/world.h"

namespace pawline {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Keys build accepts in an object description; any other stops the load, so a mistyped key is
// reported instead of ignored. A new key needs an entry here as well as the code that reads it.
const std::set<std::string> objectKeys = {
    "name",  "tag",        "layer",    "active", "position", "rotation", "rotationDegrees",
    "scale", "components", "children", "prefab", "set",      "shape",    "source"};

// An empty parent gives no leading slash: "" and "Dog" make "Dog", then "Dog" and "Tail" make
// "Dog/Tail". Keys in byPath_ and sources_ are built this way, so lookups must use the same form.
std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

ObjectLoader::ObjectLoader(Content& content, std::string file) : content_(content), file_(std::move(file)) {}

// Returns false in every case, so a caller can write "return fail(...)". With file "a.json", path
// "A/B", field "tag" and no source, the text is "a.json: object 'A/B': field 'tag': expected a
// string". An empty path or field leaves its part out.
bool ObjectLoader::fail(const std::string& path, const std::string& field, const std::string& message) {
    // The first failure is the one reported; later ones, often its consequences, do not overwrite
    // it.
    if (!error_.empty()) return false;
    error_ = file_;
    // An object converted from an editor's map names where it came from (its id in the map), and its
    // fields are the properties the designer typed.
    std::string source;
    // Climbs from the object to its ancestors until one has a source: "A/B/C", then "A/B", then
    // "A". A child that came with a template is thus reported under the map object that placed it.
    for (std::string at = path; !at.empty() && source.empty();) {
        if (auto it = sources_.find(at); it != sources_.end()) source = it->second;
        const size_t slash = at.rfind('/');
        at = slash == std::string::npos ? std::string() : at.substr(0, slash);
    }
    if (!path.empty()) error_ += ": object '" + path + "'" + (source.empty() ? "" : " (" + source + ")");
    if (!field.empty()) error_ += (source.empty() ? ": field '" : ": property '") + field + "'";
    error_ += ": " + message;
    // Names in the message come from the file: a line break typed into one (a key "a\nb") is shown as
    // \n, so the error stays one line.
    error_ = printableLine(error_);
    return false;
}

// Every object is created through here, template copies included, so made_ is the full count that
// the limits and checkGeometry rely on. loadPrefab or loadScene must have set prefab_ or world_
// first.
GameObject* ObjectLoader::makeObject(const std::string& name, GameObject* parent) {
    GameObject* object = prefab_ ? &prefab_->createObject(name, parent) : &world_->createObject(name, parent);
    // Only parentless scene objects are noted, for loadScene to destroy if the load fails.
    if (!prefab_ && !parent) madeRoots_.push_back(object);
    made_.push_back(object);
    return object;
}

namespace {

// Levels of objects in a template: 1 for a lone root.
int heightOf(const Prefab& prefab) {
    int height = 0;
    for (auto& object : prefab.objects()) {
        int level = 1;
        // Counts the object itself plus its ancestors: a grandchild of the root starts at 1,
        // passes two parents and gives 3.
        for (const GameObject* p = object->parent(); p; p = p->parent()) ++level;
        height = std::max(height, level);
    }
    return height;
}

}  // namespace

// Needs the fields already applied, because the measures look at the components' current values.
// Points are limited per collider, shapes over the whole scene or template.
bool ObjectLoader::checkGeometry() {
    using namespace contentLimits;
    size_t shapes = 0;
    for (GameObject* object : made_) {
        for (auto& c : object->components()) {
            // A type with no registered measure yields zero shapes and points, so ordinary
            // components pass through without a special case.
            const ComponentRegistry::Geometry g = content_.components().measure(*c);
            if (g.points > maxColliderPoints) {
                return fail(object->path(), std::string(c->typeName()) + ".points",
                            std::to_string(g.points) + " points; a collider has at most " +
                                std::to_string(maxColliderPoints));
            }
            // Adds up across all objects, so many small colliders can reach the limit together:
            // 250 colliders of two shapes make 500 and pass, one more shape fails.
            shapes += g.shapes;
        }
    }
    if (shapes > maxColliderShapes) {
        // The total belongs to no single object, so path and field stay empty and the message
        // names only the file.
        return fail("", "",
                    "its colliders make up to " + std::to_string(shapes) + " physics shapes; a scene or " +
                        "template holds at most " + std::to_string(maxColliderShapes));
    }
    return true;
}

// Registers a copied template under its place in the new tree, so fields elsewhere in the file can
// refer to its inner objects. When siblings share a name, emplace keeps the first one under that
// path.
void ObjectLoader::indexTree(GameObject& object, const std::string& path) {
    byPath_.emplace(path, &object);
    for (GameObject* child : object.children()) indexTree(*child, joinPath(path, child->name()));
}

// Serves new objects and template instances alike. A key that is absent changes nothing, so an
// instance keeps the template's value for whatever its description leaves out.
bool ObjectLoader::applyObjectKeys(const json& desc, GameObject& object, const std::string& path) {
    if (auto it = desc.find("tag"); it != desc.end()) {
        if (!it->is_string()) return fail(path, "tag", "expected a string");
        object.setTag(it->get<std::string>());
    }
    if (auto it = desc.find("layer"); it != desc.end()) {
        if (it->is_string()) {
            auto layer = layers::fromName(it->get<std::string>());
            if (!layer) return fail(path, "layer", "no layer is named '" + it->get<std::string>() + "'");
            object.setLayer(*layer);
        } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < layers::count) {
            object.setLayer(it->get<int>());
        } else {
            return fail(path, "layer", "expected a layer name or a number from 0 to 31");
        }
    }
    // Hides through the flag only: hooks run when loading ends.
    if (auto it = desc.find("active"); it != desc.end()) {
        if (!it->is_boolean()) return fail(path, "active", "expected true or false");
        object.setActive(it->get<bool>());
    }
    // Overwrites only the entries the list gives; the rest of out keeps what the caller put there.
    // A missing key counts as success.
    auto readNumbers = [&](const char* key, float* out, size_t minCount, size_t maxCount) {
        auto it = desc.find(key);
        if (it == desc.end()) return true;
        if (!it->is_array() || it->size() < minCount || it->size() > maxCount)
            return fail(path, key,
                        "expected a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                            " numbers");
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<double>()))
                return fail(path, key, "expected finite numbers");
            out[i] = (*it)[i].get<float>();
        }
        return true;
    };
    if (desc.contains("position")) {
        // Starts from the current position, so a two-number list keeps the depth: [3, 4] on an
        // instance whose template has z = -1 gives (3, 4, -1).
        Vec3 p = object.localPosition();
        float f[3] = {p.x, p.y, p.z};
        if (!readNumbers("position", f, 2, 3)) return false;
        object.setLocalPosition({f[0], f[1], f[2]});
    }
    // "rotation" is taken in radians as it stands, "rotationDegrees" is converted: 90 becomes
    // about 1.571. If both are given, the degrees are read second and win.
    for (const char* key : {"rotation", "rotationDegrees"}) {
        if (auto it = desc.find(key); it != desc.end()) {
            if (!it->is_number()) return fail(path, key, "expected a number");
            const float r = it->get<float>();
            object.setLocalRotation(std::string(key) == "rotation" ? r : r * pi / 180.0f);
        }
    }
    if (auto it = desc.find("scale"); it != desc.end()) {
        if (it->is_number()) {
            const float s = it->get<float>();
            object.setLocalScale({s, s, s});
        } else {
            // Unlike position, a two-number scale does not keep the current z: [2, 3] gives (2, 3,
            // 1).
            float f[3] = {1, 1, 1};
            if (!readNumbers("scale", f, 2, 3)) return false;
            object.setLocalScale({f[0], f[1], f[2]});
        }
    }
    return true;
}

// Makes one object with everything below it and returns it, or nullptr once fail has recorded why.
// Roots come in at depth 1 with an empty parentPath. Component fields are only queued here, while
// tag, layer, position and the like are set at once.
GameObject* ObjectLoader::build(const json& desc, GameObject* parent, const std::string& parentPath,
                                int depth) {
    using namespace contentLimits;
    if (!desc.is_object()) {
        fail(parentPath, "", "expected an object description ({...})");
        return nullptr;
    }
    // Checked before anything is made, which also bounds this function's own recursion: depth 64
    // is built, 65 is refused.
    if (depth > maxObjectDepth) {
        fail(parentPath, "children", "objects nest more than " + std::to_string(maxObjectDepth) + " deep");
        return nullptr;
    }
    if (made_.size() >= maxObjects) {
        fail(parentPath, "", "more than " + std::to_string(maxObjects) + " objects in one scene or template");
        return nullptr;
    }
    for (auto& [key, value] : desc.items()) {
        if (!objectKeys.count(key)) {
            fail(joinPath(parentPath, desc.value("name", std::string("?"))), key, "unknown key");
            return nullptr;
        }
    }
    // The value() calls below read the name as a string and would throw on any other type.
    if (desc.contains("name") && !desc["name"].is_string()) {
        fail(parentPath, "name", "expected a string");
        return nullptr;
    }

    GameObject* object = nullptr;
    std::string path;
    if (auto it = desc.find("prefab"); it != desc.end()) {
        // An instance of a template, with changes.
        const std::string fallbackName =
            it->is_string() ? fs::path(it->get<std::string>()).filename().string() : std::string("?");
        // Nothing has been created yet, so the path for messages is worked out from the
        // description: the given name, or the last part of the template path ("Prefabs/Path" gives
        // "Path").
        const std::string where = joinPath(parentPath, desc.value("name", fallbackName));
        if (!it->is_string()) {
            fail(where, "prefab", "expected a resource path");
            return nullptr;
        }
        std::string error;
        // The template comes fully loaded, with its own fields applied, and is shared between its
        // copies, so it is only read here; all changes go to the copy.
        auto prefab = content_.loadPrefab(it->get<std::string>(), error);
        if (!prefab) {
            fail(where, "prefab", error);
            return nullptr;
        }
        // Templates placing templates multiply: the whole of each copy counts.
        if (made_.size() + prefab->objects().size() > maxObjects) {
            fail(where, "prefab",
                 "more than " + std::to_string(maxObjects) +
                     " objects in one scene or template, counting every copy of its templates");
            return nullptr;
        }
        // The copy's root takes the current depth and is also counted in the height, hence the
        // minus one. At depth 60 a template of height 5 reaches 64 and fits; height 6 reaches 65
        // and is refused.
        if (depth - 1 + heightOf(*prefab) > maxObjectDepth) {
            fail(where, "prefab",
                 "objects nest more than " + std::to_string(maxObjectDepth) +
                     " deep, counting the template's own");
            return nullptr;
        }
        // Sends the copies through makeObject, so they land in made_ and count towards the object
        // and shape limits like objects written out in the file.
        const ObjectMaker make = [this](const std::string& n, GameObject* p) -> GameObject& {
            return *makeObject(n, p);
        };
        object = &copyObjectTree(*prefab->root(), parent, make);
        // The rename must come before the path is formed and the tree indexed, or the copy would
        // be registered under the template's name.
        if (desc.contains("name")) object->setName(desc["name"].get<std::string>());
        path = joinPath(parentPath, object->name());
        indexTree(*object, path);
        if (auto source = desc.find("source"); source != desc.end() && source->is_string())
            sources_.emplace(path, source->get<std::string>());
        if (auto shape = desc.find("shape"); shape != desc.end() && !applyShape(*shape, *object, path))
            return nullptr;
        if (auto set = desc.find("set"); set != desc.end()) {
            if (!set->is_object()) {
                fail(path, "set",
                     "expected {\"ComponentType\": {fields}} or {\"Child/Path:ComponentType\": {...}}");
                return nullptr;
            }
            for (auto& [target, fields] : set->items()) {
                // Splits at the last colon: "Arm/Hand:BoxCollider2D" means that component on the
                // child Arm/Hand, while "BoxCollider2D" alone means the copy's root. Since the
                // last colon counts, a child's name may itself contain one.
                const size_t colon = target.rfind(':');
                const std::string childPath = colon == std::string::npos ? "" : target.substr(0, colon);
                const std::string type = colon == std::string::npos ? target : target.substr(colon + 1);
                GameObject* owner = childPath.empty() ? object : object->findChild(childPath);
                if (!owner) {
                    fail(path, target, "the template has no child '" + childPath + "'");
                    return nullptr;
                }
                Component* found = nullptr;
                // The first component of the type takes the changes; a second one of the same type
                // on that object cannot be reached this way.
                for (auto& c : owner->components()) {
                    if (c->typeName() == type) {
                        found = c.get();
                        break;
                    }
                }
                if (!found) {
                    fail(childPath.empty() ? path : joinPath(path, childPath), target,
                         "the template has no component " + type + " here");
                    return nullptr;
                }
                // Stores a pointer into the JSON document, not a copy, so the document must stay
                // alive and unchanged until the queue has been worked through.
                pending_.push_back({found, &fields, childPath.empty() ? path : joinPath(path, childPath)});
            }
        }
    } else {
        object = makeObject(desc.value("name", std::string("GameObject")), parent);
        path = joinPath(parentPath, object->name());
        // Only this object is registered; its children register themselves when build recurses
        // into them.
        byPath_.emplace(path, object);
        if (auto source = desc.find("source"); source != desc.end() && source->is_string())
            sources_.emplace(path, source->get<std::string>());
        if (auto list = desc.find("components"); list != desc.end()) {
            if (!list->is_array()) {
                fail(path, "components", "expected a list");
                return nullptr;
            }
            for (auto& c : *list) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    fail(path, "components", "every component needs a \"type\"");
                    return nullptr;
                }
                const std::string type = c["type"].get<std::string>();
                auto component = content_.components().create(type);
                if (!component) {
                    fail(path, "components", "unknown component type '" + type + "'");
                    return nullptr;
                }
                // The raw pointer has to be taken before the next line moves the component into
                // the object. The entire entry is queued, "type" included, which is why
                // applyFields lists "type" among the known keys.
                pending_.push_back({component.get(), &c, path});
                object->attach(std::move(component));
            }
        }
    }
    // For an instance this runs after the copy, so values in the description replace those from
    // the template.
    if (!applyObjectKeys(desc, *object, path)) return nullptr;
    // Instances are left out because their shape was already handled above, ahead of "set".
    if (!desc.contains("prefab") && desc.contains("shape") && !applyShape(desc["shape"], *object, path))
        return nullptr;
    // Instances may have children too: these are added below the copied root, next to the children
    // the template brought.
    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) {
            fail(path, "children", "expected a list");
            return nullptr;
        }
        for (auto& child : *it) {
            if (!build(child, object, path, depth + 1)) return nullptr;
        }
    }
    return object;
}

// Queues fields for the object's own components and sets nothing directly. Child objects are not
// touched, and a component type that has no use for this kind of shape is passed over.
bool ObjectLoader::applyShape(const json& shape, GameObject& object, const std::string& path) {
    // The shape reaches the object's own colliders and renderers through their registered fields, so it
    // is checked and set like any other field, before the explicit changes that may override it.
    if (!shape.is_object() || !shape.contains("kind") || !shape["kind"].is_string())
        return fail(path, "shape", "expected {\"kind\": rectangle, ellipse, polygon or polyline, ...}");
    const std::string kind = shape["kind"].get<std::string>();
    auto numbers = [](const json& j, size_t count) {
        if (!j.is_array() || j.size() != count) return false;
        for (auto& n : j)
            if (!n.is_number() || !std::isfinite(n.get<double>())) return false;
        return true;
    };
    // A missing size or points becomes a JSON null, which the array checks below reject wherever
    // the kind needs it.
    json size = shape.value("size", json());
    json points = shape.value("points", json());
    if ((kind == "rectangle" || kind == "ellipse")) {
        if (!numbers(size, 2) || size[0].get<float>() <= 0 || size[1].get<float>() <= 0)
            return fail(path, "shape", "a " + kind + " needs a positive size [w, h]");
        // Points are centred on the object's origin, so half sizes are used: size [4, 2] gives the
        // corners (-2, -1), (2, -1), (2, 1) and (-2, 1).
        const float hw = size[0].get<float>() / 2, hh = size[1].get<float>() / 2;
        points = json::array();
        if (kind == "rectangle") {
            points = json::array({json::array({-hw, -hh}), json::array({hw, -hh}), json::array({hw, hh}),
                                  json::array({-hw, hh})});
        } else {
            constexpr int segments = 32;
            for (int i = 0; i < segments; ++i) {
                // Steps of 11.25 degrees round the ellipse: i = 0 gives (hw, 0) and i = 8 gives
                // (0, hh). The first point is not repeated at the end.
                const float a = 2 * pi * static_cast<float>(i) / segments;
                points.push_back(json::array({hw * std::cos(a), hh * std::sin(a)}));
            }
        }
    } else if (kind == "polygon" || kind == "polyline") {
        if (!points.is_array() || points.size() < 2)
            return fail(path, "shape", "a " + kind + " needs a list of at least two points");
        for (auto& p : points)
            if (!numbers(p, 2)) return fail(path, "shape", "expected points [x, y] of finite numbers");
    } else {
        return fail(path, "shape", "unknown kind '" + kind + "'");
    }
    // Box colliders and sprites take the size, polygon colliders and shape renderers the point
    // list, so one drawn shape can feed several components of the object. A polyline is open and
    // goes to an edge collider instead of a polygon.
    for (auto& c : object.components()) {
        const std::string type = c->typeName();
        json fields = json::object();
        if (kind == "rectangle") {
            if (type == "BoxCollider2D" || type == "SpriteRenderer") fields["size"] = size;
            if (type == "PolygonCollider2D" || type == "ShapeRenderer") fields["points"] = points;
        } else if (kind == "ellipse") {
            if (type == "CircleCollider2D") fields["radius"] = size[0].get<float>() / 2;
            if (type == "SpriteRenderer") fields["size"] = size;
            if (type == "PolygonCollider2D" || type == "ShapeRenderer") fields["points"] = points;
        } else if (kind == "polygon") {
            if (type == "PolygonCollider2D" || type == "ShapeRenderer") fields["points"] = points;
        } else {
            if (type == "EdgeCollider2D" || type == "ShapeRenderer") fields["points"] = points;
        }
        if (fields.empty()) continue;
        // These fields exist nowhere in the document, so the loader must own them until
        // applyFields runs. pending_ points at the stored element, so the container must not move
        // its elements when more are added.
        ownedFields_.push_back(std::move(fields));
        pending_.push_back({c.get(), &ownedFields_.back(), path});
    }
    return true;
}

// Fills one component from its JSON. The component walks through its own fields with the reader,
// which calls back into the three lambdas for references to objects, components and assets. Must
// run after the whole tree is built, as byPath_ has to hold every possible target.
bool ObjectLoader::applyFields(const json& fields, Component& component, const std::string& path) {
    bool ok = true;
    std::string badField;
    std::string badTarget;
    auto objects = [&](const std::string& target, std::weak_ptr<GameObject>& ref, const std::string& field) {
        auto it = byPath_.find(target);
        if (it != byPath_.end()) {
            ref = it->second->shared_from_this();
            return;
        }
        ref.reset();
        // A failed lookup does not stop the reader, so only the first bad target is kept for the
        // message.
        if (ok) badTarget = target, badField = field;
        ok = false;
    };
    auto components = [&](const std::string& target, std::weak_ptr<Component>& ref,
                          bool (*isA)(const Component&), const std::string& field) {
        auto it = byPath_.find(target);
        if (it == byPath_.end()) {
            if (ok) badTarget = target, badField = field;
            ok = false;
            return;
        }
        // Several components may fit the field's type; isA decides, and the first match in the
        // object's order is taken.
        for (auto& c : it->second->components()) {
            if (isA(*c)) {
                ref = c;
                return;
            }
        }
        if (ok) badTarget = target + "' has no component of the field's type ('", badField = field;
        ok = false;
    };
    auto assets = [&](const std::string& assetPath, std::shared_ptr<void>& asset, std::type_index type,
                      std::string& error) {
        // Goes through the shared cache, so two components naming the same path and type get the
        // same asset.
        asset = content_.assets().load(type, assetPath, error);
        if (!asset && !error.empty())
            error = content_.assets().kindName(type) + " '" + assetPath + "': " + error;
        return asset != nullptr;
    };
    JsonFieldReader reader(fields, objects, components, assets);
    component.fields(reader);
    // The reader's own errors are reported ahead of references that were not found.
    if (!reader.error().empty())
        return fail(path, std::string(component.typeName()) + "." + reader.errorField(), reader.error());
    if (!ok) {
        return fail(path, std::string(component.typeName()) + (badField.empty() ? "" : "." + badField),
                    "no object at path '" + badTarget + "'");
    }
    // Handled here for all component types alike; without the key, the component keeps the state
    // it has, such as the one copied from a template.
    if (fields.contains("enabled")) {
        if (!fields["enabled"].is_boolean())
            return fail(path, std::string(component.typeName()) + ".enabled", "expected true or false");
        component.setEnabled(fields["enabled"].get<bool>());
    }
    // Both names are passed as known because build and the lines above read them, not the
    // component's own fields.
    const std::string unknown = reader.unknownKey({"type", "enabled"});
    if (!unknown.empty())
        return fail(path, std::string(component.typeName()) + "." + unknown, "unknown field");
    return true;
}

// On failure the prefab may be left partly filled, so the caller has to discard it, as Content
// does by returning nullptr.
bool ObjectLoader::loadPrefab(const json& root, Prefab& prefab, std::string& error) {
    prefab_ = &prefab;
    if (!build(root, nullptr, "", 1)) {
        error = error_;
        return false;
    }
    // Entries are applied in the order they were queued, so when two set the same field, the later
    // one stands.
    for (auto& p : pending_) {
        if (!applyFields(*p.fields, *p.component, p.objectPath)) {
            error = error_;
            return false;
        }
    }
    if (!checkGeometry()) {
        error = error_;
        return false;
    }
    return true;
}

// Differs from loadPrefab in that the objects go straight into a world that outlives a failed
// load. Each step therefore stops at the first error and falls through to the common clean-up at
// the end.
bool ObjectLoader::loadScene(const json& objects, World& world, std::string& error) {
    world_ = &world;
    if (!objects.is_array()) {
        fail("", "objects", "expected a list of objects");
        error = error_;
        return false;
    }
    // All roots are built before any field is applied, so an object can refer to one under a root
    // further down the list.
    for (auto& desc : objects) {
        if (!build(desc, nullptr, "", 1)) break;
    }
    if (error_.empty()) {
        for (auto& p : pending_) {
            if (!applyFields(*p.fields, *p.component, p.objectPath)) break;
        }
    }
    // The result can be ignored because a failure leaves its text in error_, which is tested next.
    if (error_.empty()) checkGeometry();
    if (!error_.empty()) {
        // A half-built scene is worse than none: take back what was made.
        for (GameObject* root : madeRoots_) world.destroy(*root);
        error = error_;
        return false;
    }
    return true;
}

}  // namespace pawline
