/*
 * Converts a parsed Tiled map into an object description; no object is created in a world here.
 * The map's header is checked, Tiled templates are filled in and the path of each object is
 * recorded by id, and only then are the map's properties and layers converted, because a property
 * may point at an object in a later layer. Group and object layers become parent objects, and each
 * placed object becomes an instance of a game template with a position, an optional shape and
 * changed fields. The first problem found becomes a one-line error, and no description is
 * returned.
 */
#include "platform/content/tiled_map_loader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/content/content.h"
#include "platform/content/tiled_band.h"
#include "platform/content/tiled_file_property.h"
#include "platform/content/tiled_template.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"

namespace pawline {

using nlohmann::json;

namespace {

constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;
// How thick a line drawn on a template with a polygon collider (a rail of ground) is, in world units.
constexpr double lineThickness = 0.25;
// Tiled keeps a tile's flips in the top bits of its gid.
constexpr unsigned long long gidMask = 0x0fffffff;

// Object keys a property may set directly instead of a component field.
bool isObjectKey(const std::string& name) {
    return name == "tag" || name == "layer" || name == "active";
}

// Serves one conversion: paths_, templates_ and error_ fill up as it runs and are not reset, so a
// second map needs a new converter. The steps that return json signal failure through error_,
// which is why callers test it after the call and drop what came back.
class MapConverter {
public:
    MapConverter(const json& map, std::string file, std::string rootName, Content& content,
                 TiledMapPlace place)
        : map_(map),
          file_(std::move(file)),
          rootName_(std::move(rootName)),
          content_(content),
          place_(std::move(place)) {}

    // Success is judged by error_ alone, since the null json of a failed convertMap would
    // otherwise pass for a description.
    std::optional<json> convert(std::string& error) {
        json root = convertMap();
        if (!error_.empty()) {
            error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    // ---- errors: one line, the first problem found ----
    void fail(const std::string& message) {
        // Keeping the first message lets callers report again while unwinding without hiding the
        // cause.
        if (error_.empty()) error_ = file_ + ": " + message;
    }
    // With where "map" and property "speed" the line reads "map: property 'speed': ...", after the
    // file name that fail adds. An empty property leaves its part out.
    void failAt(const std::string& where, const std::string& property, const std::string& message) {
        std::string line = where;
        if (!property.empty())
            line += (line.empty() ? "" : ": ") + std::string("property '") + property + "'";
        fail(line + ": " + message);
    }
    static std::string objectWhere(const std::string& path, int id) {
        return "object '" + path + "' (Tiled id " + std::to_string(id) + ")";
    }

    // A value written as 3.0 parses as floating point and is refused, even though it is whole.
    static bool isInt(const json& j) { return j.is_number_integer() || j.is_number_unsigned(); }

    // ---- the map ----
    json convertMap() {
        if (!map_.is_object()) {
            fail("expected a Tiled map ({\"type\": \"map\", ...})");
            return {};
        }
        if (map_.contains("type") && map_["type"] != "map") {
            fail("not a Tiled map (its type is " + map_["type"].dump() + ")");
            return {};
        }
        const std::string orientation = map_.value("orientation", std::string("orthogonal"));
        if (orientation != "orthogonal") {
            fail("orientation '" + orientation + "' is not supported: levels are orthogonal maps");
            return {};
        }
        if (map_.value("infinite", false)) {
            fail("infinite maps are not supported: give the level a fixed size (12 x 20 tiles)");
            return {};
        }
        // Tile sizes are divisors later on and the map's sizes give its bounds, so zero, negative
        // and fractional values have to stop here.
        for (const char* key : {"width", "height", "tilewidth", "tileheight"}) {
            if (!map_.contains(key) || !isInt(map_[key]) || map_[key].get<long long>() <= 0) {
                fail(std::string("'") + key + "' must be a positive whole number");
                return {};
            }
        }
        tileWidth_ = map_["tilewidth"].get<double>();
        tileHeight_ = map_["tileheight"].get<double>();
        // A map of 12 x 20 tiles of 32 pixels gives 192 and 320, the pixel position of the map's
        // centre.
        halfWidthPx_ = map_["width"].get<double>() * tileWidth_ / 2;
        halfHeightPx_ = map_["height"].get<double>() * tileHeight_ / 2;
        if (!map_.contains("layers") || !map_["layers"].is_array()) {
            fail("expected a list of layers");
            return {};
        }
        // Objects placed from Tiled templates take what they do not change from their template.
        layers_ = map_["layers"];
        // Works on the copy in layers_, since map_ is const and merging replaces whole objects. It
        // has to run before collectPaths, which names objects by a name or type that may exist
        // only in the Tiled template.
        expandTemplates(layers_);
        if (!error_.empty()) return {};
        // Paths first, so object properties (on the map too) can point at objects placed anywhere.
        collectPaths(layers_, rootName_);
        if (!error_.empty()) return {};

        json root = {{"name", rootName_}, {"source", "the map"}};
        json levelComponent = levelComponentOf();
        if (!error_.empty()) return {};
        if (!levelComponent.is_null()) root["components"] = json::array({levelComponent});

        json children = convertLayers(layers_, rootName_, 0, 0);
        if (!error_.empty()) return {};
        root["children"] = std::move(children);
        return root;
    }

    // Reads the map's properties as one component for the root object: the property named
    // "component" gives its type, the others its fields. Null comes back both when there is
    // nothing to add and after an error, so the caller tests error_ first.
    json levelComponentOf() {
        auto it = map_.find("properties");
        if (it == map_.end()) return nullptr;
        if (!it->is_array()) {
            fail("expected a list of map properties");
            return nullptr;
        }
        // The type is looked for in a pass of its own because the property naming it may come
        // after the fields. If it is given twice, the last one counts.
        std::string type;
        for (auto& p : *it) {
            if (p.is_object() && p.value("name", std::string()) == "component") {
                if (!p.contains("value") || !p["value"].is_string() ||
                    p["value"].get<std::string>().empty()) {
                    failAt("map", "component", "expected the name of the level's component (\"Level\")");
                    return nullptr;
                }
                type = p["value"].get<std::string>();
            }
        }
        if (!type.empty() && !content_.components().has(type)) {
            failAt("map", "component", "unknown component type '" + type + "'");
            return nullptr;
        }
        json component = {{"type", type}};
        for (auto& p : *it) {
            const std::string name = p.is_object() ? p.value("name", std::string()) : std::string();
            if (name == "component") continue;
            if (name.empty()) {
                fail("map properties: every property needs a name");
                return nullptr;
            }
            if (type.empty()) {
                failAt("map", name,
                       "a map property sets a field of the level's component: name it in the map "
                       "property 'component'");
                return nullptr;
            }
            json value;
            if (!convertValue(p, "map", value)) return nullptr;
            if (p.value("type", std::string()) == "class") {
                failAt("map", name, "a class property belongs on an object, not on the map");
                return nullptr;
            }
            component[name] = std::move(value);
        }
        return type.empty() ? json(nullptr) : component;
    }

    // ---- layers and objects ----
    std::string nameOf(const json& object) const {
        // An unnamed object goes by the last part of its template's path, so "Prefabs/Bee" gives
        // "Bee". collectPaths and convertObject both use this, which keeps references and error
        // messages in agreement.
        const std::string name = object.value("name", std::string());
        if (!name.empty()) return name;
        return std::filesystem::path(templateOf(object)).filename().string();
    }
    static std::string templateOf(const json& object) {
        // Tiled writes this text under either key, depending on its version. "type" is tried
        // first, and an empty or non-text value falls through to "class".
        for (const char* key : {"type", "class"}) {
            if (auto it = object.find(key);
                it != object.end() && it->is_string() && !it->get<std::string>().empty())
                return it->get<std::string>();
        }
        return {};
    }

    void expandTemplates(json& layers) {
        // Groups are handled by recursion. After a failure inside one the outer loop may run on,
        // but fail keeps the first message and convertMap stops on it.
        for (auto& layer : layers) {
            if (!layer.is_object()) continue;
            if (layer.contains("layers") && layer["layers"].is_array()) expandTemplates(layer["layers"]);
            if (!layer.contains("objects") || !layer["objects"].is_array()) continue;
            for (auto& object : layer["objects"]) {
                if (!object.is_object() || !object.contains("template")) continue;
                const int id = object.contains("id") && isInt(object["id"]) ? object["id"].get<int>() : 0;
                const std::string where = "object with Tiled id " + std::to_string(id);
                if (!object["template"].is_string() || object["template"].get<std::string>().empty()) {
                    failAt(where, "template", "expected the path of a Tiled template (.tx)");
                    return;
                }
                const std::string name = object["template"].get<std::string>();
                const std::filesystem::path file = place_.file.parent_path() / name;
                // The key is the normalised path, so "bee.tx" and "../Levels/bee.tx" used by a map
                // in Levels share one entry and the file is read once per conversion.
                auto cached = templates_.find(file.lexically_normal().string());
                if (cached == templates_.end()) {
                    std::string error;
                    auto loaded = readTiledTemplate(file, name, error);
                    if (!loaded) {
                        failAt(where, "template", error + " (templates are found relative to the map)");
                        return;
                    }
                    cached = templates_.emplace(file.lexically_normal().string(), std::move(*loaded)).first;
                }
                // The merged object takes the placed one's spot in layers_, so later steps need
                // not know that a Tiled template was used.
                object = mergeTiledTemplate(object, cached->second);
            }
        }
    }

    // Fills paths_ with the path each object will have. Paths must be put together just as
    // convertLayers does it, with the same "Layer" default, or references would name objects that
    // do not exist. Malformed layers and objects are passed over silently, as the conversion that
    // follows reports them.
    void collectPaths(const json& layers, const std::string& parentPath) {
        for (auto& layer : layers) {
            if (!layer.is_object()) continue;
            const std::string type = layer.value("type", std::string());
            const std::string path = parentPath + "/" + layer.value("name", std::string("Layer"));
            if (type == "group" && layer.contains("layers") && layer["layers"].is_array()) {
                collectPaths(layer["layers"], path);
            } else if (type == "objectgroup" && layer.contains("objects") && layer["objects"].is_array()) {
                // emplace keeps the first path if an id occurs twice.
                for (auto& object : layer["objects"]) {
                    if (object.is_object() && object.contains("id") && isInt(object["id"]))
                        paths_.emplace(object["id"].get<int>(), path + "/" + nameOf(object));
                }
            }
        }
    }

    // Offsets are in pixels and add up through nested groups. They go into the position of each
    // object, while the layer's own object gets none: a group offset by 32 holding a layer offset
    // by 16 moves its objects by 48. After an error the list may be partial, and convertMap
    // discards it.
    json convertLayers(const json& layers, const std::string& parentPath, double offsetX, double offsetY) {
        json out = json::array();
        for (auto& layer : layers) {
            if (!layer.is_object()) {
                fail("expected every layer to be an object");
                return out;
            }
            const std::string type = layer.value("type", std::string());
            const std::string name = layer.value("name", std::string("Layer"));
            const std::string path = parentPath + "/" + name;
            const double x = offsetX + layer.value("offsetx", 0.0);
            const double y = offsetY + layer.value("offsety", 0.0);
            if (type == "group") {
                if (!layer.contains("layers") || !layer["layers"].is_array()) {
                    fail("layer '" + name + "': expected a list of layers");
                    return out;
                }
                out.push_back({{"name", name}, {"children", convertLayers(layer["layers"], path, x, y)}});
            } else if (type == "objectgroup") {
                if (!layer.contains("objects") || !layer["objects"].is_array()) {
                    fail("layer '" + name + "': expected a list of objects");
                    return out;
                }
                json children = json::array();
                for (auto& object : layer["objects"]) {
                    json desc = convertObject(object, path, x, y);
                    if (!error_.empty()) return out;
                    children.push_back(std::move(desc));
                }
                out.push_back({{"name", name}, {"children", std::move(children)}});
            }
            // Tile and image layers are backdrops for the designer; the game draws its own.
            if (!error_.empty()) return out;
        }
        return out;
    }

    // Tiled pixels (y down, origin top-left) to world units (y up, origin at the map's centre).
    std::pair<double, double> toWorld(double px, double py) const {
        // On a 12 x 20 map of 32-pixel tiles, pixel (0, 0) becomes (-6, 10) and (384, 640) becomes
        // (6, -10). One tile is one world unit, each axis being divided by its own tile size.
        return {(px - halfWidthPx_) / tileWidth_, (halfHeightPx_ - py) / tileHeight_};
    }

    // Turns one placed object into an instance description: its template is checked first, then
    // position and shape follow from the kind of object, then come its properties, and last the
    // look check, which needs the finished "set". On failure it returns null with error_ set.
    json convertObject(const json& object, const std::string& layerPath, double offsetX, double offsetY) {
        if (!object.is_object() || !object.contains("id") || !isInt(object["id"])) {
            fail("layer '" + layerPath + "': expected objects with an id");
            return {};
        }
        const int id = object["id"].get<int>();
        const std::string path = layerPath + "/" + nameOf(object);
        const std::string where = objectWhere(path, id);
        const std::string prefab = templateOf(object);
        if (prefab.empty()) {
            failAt(where, "type", "name the template the object places (for example \"Prefabs/Hive\")");
            return {};
        }
        std::string resolveError;
        if (!content_.resolve(prefab, ".json", resolveError)) {
            std::string tmjError;
            // A path refused for its form gets the resolver's own message instead of the one about
            // a file that is not there. The test goes by the wording of that message, so the two
            // must change together.
            if (resolveError.find("must be a relative path") != std::string::npos) {
                failAt(where, "type", resolveError);
                return {};
            }
            if (!content_.resolve(prefab, ".tmj", tmjError)) {
                failAt(where, "type",
                       "no template '" + prefab + "' (" + prefab + ".json or .tmj) in the content folders");
                return {};
            }
        }
        std::string templateError;
        // The template is loaded and not merely found, because its root's components decide what a
        // drawn line or tile becomes, and its tag decides which looks are allowed.
        auto loaded = content_.assets().load<Prefab>(prefab, templateError);
        if (!loaded || !loaded->root()) {
            failAt(where, "type", templateError);
            return {};
        }
        const GameObject& templateRoot = *loaded->root();
        // Looks at the root's own components only, so a collider on a child of the template does
        // not count.
        auto has = [&](const char* type) {
            for (auto& c : templateRoot.components())
                if (c->typeName() == std::string(type)) return true;
            return false;
        };
        if (object.contains("text")) {
            failAt(where, "text", "text objects are not supported");
            return {};
        }
        // A missing key counts as 0, so points and unrotated objects need no special case. A key
        // that is present must hold a finite number.
        auto number = [&](const char* key, double& out) {
            out = 0;
            if (!object.contains(key)) return true;
            if (!object[key].is_number() || !std::isfinite(object[key].get<double>())) {
                failAt(where, key, "expected a number");
                return false;
            }
            out = object[key].get<double>();
            return true;
        };
        double x, y, w, h, degrees;
        if (!number("x", x) || !number("y", y) || !number("width", w) || !number("height", h) ||
            !number("rotation", degrees))
            return {};
        x += offsetX;
        y += offsetY;

        json desc = {{"prefab", prefab}, {"source", "Tiled id " + std::to_string(id)}};
        if (!object.value("name", std::string()).empty()) desc["name"] = object["name"];
        // Tiled turns clockwise about the object's anchor, with y down.
        const double radians = degrees * degreesToRadians;
        const double c = std::cos(radians), s = std::sin(radians);
        // Takes an offset along the object's own axes to map pixels. For a 64 x 32 rectangle at
        // (100, 100) turned by 90 degrees, the centre offset (32, 16) lands at (84, 132).
        auto fromAnchor = [&](double dx, double dy) {
            return std::make_pair(x + c * dx - s * dy, y + s * dx + c * dy);
        };
        // Polygons, lines and points keep the anchor as their position; the other kinds move it to
        // their centre below.
        std::pair<double, double> placed{x, y};
        json shape;
        const double ww = w / tileWidth_, hh = h / tileHeight_;
        if (object.contains("polygon") || object.contains("polyline")) {
            const bool closed = object.contains("polygon");
            const json& points = closed ? object["polygon"] : object["polyline"];
            if (!points.is_array() || points.size() < 2) {
                failAt(where, closed ? "polygon" : "polyline", "expected at least two points");
                return {};
            }
            // Points are relative to the anchor already, so they are scaled to tiles and y is
            // negated, but they are neither moved nor turned: position and rotation are passed on
            // separately. With 32-pixel tiles the point (64, 32) becomes (2, -1).
            json local = json::array();
            for (auto& p : points) {
                if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() ||
                    !p["y"].is_number()) {
                    failAt(where, closed ? "polygon" : "polyline", "expected points {\"x\", \"y\"}");
                    return {};
                }
                local.push_back(
                    json::array({p["x"].get<double>() / tileWidth_, -p["y"].get<double>() / tileHeight_}));
            }
            // An edge collider can take an open line, so the line stays a polyline. A polygon
            // collider needs an area, hence the band. If the root has both, the edge collider
            // decides.
            if (!closed && !has("EdgeCollider2D")) {
                if (!has("PolygonCollider2D")) {
                    failAt(where, "polyline",
                           "the template '" + prefab +
                               "' has no EdgeCollider2D or PolygonCollider2D: a line "
                               "drawn with it would not be solid");
                    return {};
                }
                // Scenery with a polygon collider: the line becomes a thin band under it, solid as drawn.
                local = bandUnderLine(local, lineThickness);
                shape = {{"kind", "polygon"}, {"points", std::move(local)}};
            } else {
                shape = {{"kind", closed ? "polygon" : "polyline"}, {"points", std::move(local)}};
            }
        } else if (object.contains("gid")) {
            // A tile object hangs from its bottom-left corner: place the template at its image's centre.
            // The picture of a template drawn as a rectangle (ground, lava, glass: its root has a box, a
            // polygon collider or a shape) is a rectangle of the object's size.
            placed = fromAnchor(w / 2, -h / 2);
            // The mask clears the flip bits before the test, so 0x80000005 counts as tile 5, while
            // 0x80000000 has no tile behind its flip and is refused.
            if (!isInt(object["gid"]) || (object["gid"].get<unsigned long long>() & gidMask) == 0) {
                failAt(where, "gid", "expected a tile of a tileset");
                return {};
            }
            // For a template with none of these on its root, the size of the picture only settles
            // where the centre lies.
            if (w > 0 && h > 0 && (has("ShapeRenderer") || has("BoxCollider2D") || has("PolygonCollider2D")))
                shape = {{"kind", "rectangle"}, {"size", json::array({ww, hh})}};
        } else if (object.value("point", false) || (w <= 0 && h <= 0)) {
            // A point places the template's origin.
        } else {
            // Both sides at zero were taken as a point above, so exactly one is missing here and
            // the message can name it.
            if (w <= 0 || h <= 0) {
                failAt(where, w <= 0 ? "width" : "height", "a shape needs a positive width and height");
                return {};
            }
            placed = fromAnchor(w / 2, h / 2);
            shape = {{"kind", object.value("ellipse", false) ? "ellipse" : "rectangle"},
                     {"size", json::array({ww, hh})}};
        }
        auto [wx, wy] = toWorld(placed.first, placed.second);
        const double halfW = halfWidthPx_ / tileWidth_, halfH = halfHeightPx_ / tileHeight_;
        constexpr double slack = 1e-3;
        // The test is on the placed point, which is the centre or the anchor, so a shape may reach
        // past the edge. On a 12 x 20 map the point must lie within 6 and 10 units of the middle;
        // the slack lets one on the border through despite rounding.
        if (std::abs(wx) > halfW + slack || std::abs(wy) > halfH + slack) {
            char at[96];
            std::snprintf(at, sizeof at, "(%.2f, %.2f)", wx, wy);
            failAt(where, "x",
                   std::string("the object stands at ") + at +
                       ", outside the map: the game shows the map's area only");
            return {};
        }
        desc["position"] = json::array({wx, wy});
        // The sign changes because y points the other way: 90 degrees clockwise in Tiled becomes
        // about -1.571 radians.
        if (degrees != 0) desc["rotation"] = -radians;
        if (!shape.is_null()) desc["shape"] = std::move(shape);

        if (auto it = object.find("properties"); it != object.end()) {
            if (!it->is_array()) {
                failAt(where, "properties", "expected a list of properties");
                return {};
            }
            // Changes are gathered per component, so several properties can add to one entry.
            // Where two set the same field, the later one in the list wins.
            json set = json::object();
            for (auto& p : *it) {
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                    failAt(where, "properties", "every property needs a name");
                    return {};
                }
                const std::string name = p["name"].get<std::string>();
                json value;
                if (!convertValue(p, where, value)) return {};
                if (isObjectKey(name)) {
                    desc[name] = std::move(value);
                    continue;
                }
                // "Head:SpriteRenderer.flipX" splits into child "Head:" and rest
                // "SpriteRenderer.flipX", and further down into the key "Head:SpriteRenderer" and
                // the field "flipX". child keeps its colon so that the parts can simply be joined
                // again.
                const size_t colon = name.rfind(':');
                const std::string child = colon == std::string::npos ? "" : name.substr(0, colon + 1);
                const std::string rest = colon == std::string::npos ? name : name.substr(colon + 1);
                if (p.value("type", std::string()) == "class") {
                    // A class property carries several fields of one component: "Rigidbody2D" {mass, ...}.
                    if (!value.is_object() || rest.empty() || rest.find('.') != std::string::npos) {
                        failAt(where, name,
                               "a class property is named after its component (\"Rigidbody2D\")");
                        return {};
                    }
                    // The full name, child part included, is the key, just as in the dotted form
                    // below, so both forms can add to the same component. Members are copied as
                    // Tiled stored them.
                    for (auto& [field, v] : value.items()) set[name][field] = v;
                    continue;
                }
                // The first dot ends the component's name, so further dots belong to the field. A
                // dot at either end would leave one of the two empty.
                const size_t dot = rest.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
                    failAt(
                        where, name,
                        "expected a component field (\"Rigidbody2D.mass\" or \"Head:SpriteRenderer.flipX\") "
                        "or tag, layer, active");
                    return {};
                }
                set[child + rest.substr(0, dot)][rest.substr(dot + 1)] = std::move(value);
            }
            if (!set.empty()) desc["set"] = std::move(set);
        }
        if (!checkHazardLook(desc, templateRoot, prefab, where)) return {};
        return desc;
    }

    // A shape that looks like lava or water is lava or water: only a template that is one may wear the look.
    bool checkHazardLook(const json& desc, const GameObject& templateRoot, const std::string& prefab,
                         const std::string& where) {
        static const std::map<std::string, std::pair<std::string, std::string>> hazards = {
            {"lava", {"Lava", "Prefabs/Lava"}}, {"water", {"Water", "Prefabs/Water"}}};
        // Only a look set on this object is judged; one that comes with the template passes.
        if (!desc.contains("set") || !desc["set"].contains("ShapeRenderer")) return true;
        const json& look = desc["set"]["ShapeRenderer"].value("look", json());
        if (!look.is_string()) return true;
        auto hazard = hazards.find(look.get<std::string>());
        // The tag compared is that of the template's root, so a tag property on the placed object
        // makes no difference. The look "lava" passes on a template tagged "Lava" and fails on one
        // with another tag.
        if (hazard == hazards.end() || templateRoot.tag() == hazard->second.first) return true;
        failAt(where, "ShapeRenderer.look",
               "the look '" + hazard->first + "' is a hazard but '" + prefab + "' does not kill: place " +
                   hazard->second.second +
                   " (it takes the same rectangle or polygon) or pick a scenery look");
        return false;
    }

    // ---- property values ----
    bool convertValue(const json& p, const std::string& where, json& out) {
        // Turns one Tiled property into the value a component field is given, by the property's
        // declared type. Tiled leaves the type out for plain text, so a missing one means
        // "string". out is to be used only when the result is true.
        const std::string name = p.value("name", std::string());
        const std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>()
                                                                             : std::string("string");
        if (!p.contains("value")) {
            failAt(where, name, "the property has no value");
            return false;
        }
        const json& v = p["value"];
        // Returns false in every case, so a branch can report the problem and leave in one
        // statement.
        auto wrong = [&](const std::string& expected) {
            failAt(where, name, "a " + type + " property needs " + expected + " (found " + v.dump() + ")");
            return false;
        };
        if (type == "bool") {
            if (!v.is_boolean()) return wrong("true or false");
            out = v;
        } else if (type == "int") {
            if (!isInt(v)) return wrong("a whole number");
            out = v;
        } else if (type == "float") {
            // Whole numbers pass too, since a float of 2 may be written without a decimal point.
            if (!v.is_number()) return wrong("a number");
            out = v;
        } else if (type == "file") {
            if (!v.is_string()) return wrong("text");
            return fileValue(v.get<std::string>(), name, where, out);
        } else if (type == "string") {
            if (!v.is_string()) return wrong("text");
            const std::string text = v.get<std::string>();
            // Lets a text property carry a list or an object: "[1, 2]" becomes an array, while
            // "12" and "true" stay text because only a leading bracket or brace starts the
            // parsing.
            const size_t first = text.find_first_not_of(" \t\r\n");
            if (first != std::string::npos && (text[first] == '[' || text[first] == '{')) {
                // The last argument turns exceptions off, so bad text gives a discarded value and
                // the error can name the property. A thrown exception would reach tiledMapToObject
                // without that detail.
                out = json::parse(text, nullptr, false);
                if (out.is_discarded()) {
                    failAt(where, name, "the text starts like JSON but is not valid JSON");
                    return false;
                }
            } else {
                out = text;
            }
        } else if (type == "color") {
            // Tiled writes "#AARRGGBB" (or "#RRGGBB"); the game reads "#RRGGBBAA".
            if (!v.is_string()) return wrong("a colour");
            const std::string text = v.get<std::string>();
            // "#80FF0000" has its alpha 80 in front and becomes "#FF000080". The shorter form has
            // no alpha and goes through unchanged. Text of another length, such as an empty one,
            // is an error.
            if (text.size() == 9 && text[0] == '#') {
                out = "#" + text.substr(3) + text.substr(1, 2);
            } else if (text.size() == 7 && text[0] == '#') {
                out = text;
            } else {
                failAt(where, name, "the colour is not set");
                return false;
            }
        } else if (type == "object") {
            if (!isInt(v)) return wrong("an object id");
            const int target = v.get<int>();
            // Tiled saves 0 for a reference to nothing. Other ids are swapped for the path
            // collected earlier, as the description refers to objects by path and not by id.
            if (target == 0) {
                out = nullptr;
            } else if (auto it = paths_.find(target); it != paths_.end()) {
                out = it->second;
            } else {
                failAt(where, name, "no object with Tiled id " + std::to_string(target) + " in the map");
                return false;
            }
        } else if (type == "class") {
            if (!v.is_object()) return wrong("a set of members");
            out = v;
        } else {
            failAt(where, name, "unsupported property type '" + type + "'");
            return false;
        }
        return true;
    }

    // An empty text succeeds and gives an empty string, so a file property left unset does not
    // fail the map.
    bool fileValue(const std::string& text, const std::string& name, const std::string& where, json& out) {
        std::string resource, why;
        if (!tiledFileProperty(text, place_, content_, resource, why)) {
            failAt(where, name, why);
            return false;
        }
        out = resource;
        return true;
    }

    // Refers to the caller's json, which must outlive the converter.
    const json& map_;
    std::string file_;
    std::string rootName_;
    Content& content_;
    TiledMapPlace place_;
    // The map's layers with Tiled templates merged in; paths and objects are both read from this
    // copy, not from map_.
    json layers_;
    std::map<std::string, json> templates_;
    // Replaced by the map's own sizes before anything is converted to world units.
    double tileWidth_ = 32, tileHeight_ = 32;
    double halfWidthPx_ = 0, halfHeightPx_ = 0;
    // Object paths by Tiled id, complete before the first property is converted.
    std::map<int, std::string> paths_;
    std::string error_;
};

}  // namespace

// The converter is a temporary used for a single convert call, so it can hold map by reference.
// Problems it checks for arrive through error, json exceptions are turned into an error as well,
// and exceptions of other types pass on to the caller.
std::optional<json> tiledMapToObject(const json& map, const std::string& file, const std::string& rootName,
                                     Content& content, std::string& error, const TiledMapPlace& place) {
    try {
        return MapConverter(map, file, rootName, content, place).convert(error);
    } catch (const json::exception& e) {
        // A key of the wrong kind the checks above do not look for (a layer's "type" or "name" that is
        // not text): a damaged map is an error of the map, never an abort.
        error = file + ": malformed map (" + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace pawline
