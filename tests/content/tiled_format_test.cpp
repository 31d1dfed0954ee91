/*
 * Writes small Tiled maps into a scratch folder, loads them through a fresh Content, and checks
 * the resulting object tree or the error text. A test builds its objects as JSON, map() wraps them
 * in a single object layer, and load() saves the file, registers the component types and asks for
 * the prefab. Coordinates change on the way: 32 pixels make one unit, the origin is the map's
 * centre and y points up, so pixel (192, 320) on this 384 by 640 map is (0, 0). Expected positions
 * and outlines below are in those units.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/content/content.h"
#include "platform/content/json_fields.h"
#include "platform/core/prefab.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"

// Maps as Tiled itself writes them: object properties by id, file properties relative to the map,
// objects placed from Tiled templates, lines on scenery, looks that must mean what they show.
namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A component with a number, a text, an object reference and a colour, used as the target of map
// properties.
class Probe : public ComponentOf<Probe> {
public:
    const char* typeName() const override { return "Probe"; }
    // The strings are the keys a map property uses, as in Probe.label, and treeOf() reads the
    // values back through the same visit. The key friend is a C++ keyword, so its member is called
    // friendObject: key and member names need not match.
    void fields(FieldVisitor& v) override {
        v("speed", speed);
        v("label", label);
        v("friend", friendObject);
        v("colour", colour);
    }
    float speed = 1.0f;
    std::string label;
    Ref<GameObject> friendObject;
    Color colour;
};

// Everything an object tree holds that a map can set: names, places, tags and every component's fields.
json treeOf(const GameObject& object) {
    // Scale and z are not recorded, so two trees that differ only there compare equal.
    json out = {{"name", object.name()},
                {"tag", object.tag()},
                {"position", {object.localPosition().x, object.localPosition().y}},
                {"rotation", object.localRotation()}};
    for (auto& c : object.components()) {
        json fields;
        JsonFieldWriter writer(fields);
        c->fields(writer);
        // Pushing onto a missing key makes it an array, so an object without components has no
        // components entry at all. The order of components counts in a comparison, while the keys
        // inside an object are sorted by the JSON library.
        out["components"].push_back({{"type", c->typeName()}, {"fields", fields}});
    }
    for (GameObject* child : object.children()) out["children"].push_back(treeOf(*child));
    return out;
}

// A folder that lives as long as one test. The content folders Levels and Tiled sit side by side
// in it, which is why templates are reached as ../Tiled from a map.
struct Scratch {
    Scratch() {
        // Clears what an earlier process with the same id may have left; root is already set here
        // because members are initialised before the constructor's body runs.
        fs::remove_all(root);
        fs::create_directories(root / "Levels");
        fs::create_directories(root / "Tiled");
    }
    ~Scratch() { fs::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // load reads it.
    void write(const fs::path& name, const std::string& text) const { std::ofstream(root / name) << text; }
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("pawline_format_" + std::to_string(::getpid()));
};

struct TiledFormatTest : ::testing::Test {
    // A fresh content per load: the scratch folder first, then the test's templates.
    std::shared_ptr<Prefab> load(const json& map, std::string& error, const std::string& name = "Map") {
        // A second load with the same name overwrites the first map, and replacing the Content
        // below keeps the new load from seeing anything cached from the old file.
        scratch.write(fs::path("Levels") / (name + ".tmj"), map.dump(1));
        content = std::make_unique<Content>();
        content->addFolder(scratch.root);
        content->addFolder(fs::path(PAWLINE_TEST_DATA_DIR) / "assets");
        // The types are registered before the load, since templates and properties refer to
        // components by type name.
        auto& c = content->components();
        c.add<Probe>();
        c.add<BoxCollider2D>();
        c.add<CircleCollider2D>();
        c.add<PolygonCollider2D>();
        c.add<EdgeCollider2D>();
        c.add<SpriteRenderer>();
        c.add<ShapeRenderer>();
        return content->loadPrefab("Levels/" + name, error);
    }
    // Builds a complete map around the given objects: one layer called Things, hence paths such as
    // Things/Rex.
    static json map(json objects, json properties = json::array()) {
        // Gives the map's root object a Probe. The entry goes in last, so a field passed by a
        // test, such as friend, stands before the component it belongs to and must still be
        // applied.
        properties.push_back({{"name", "component"}, {"type", "string"}, {"value", "Probe"}});
        return {
            {"type", "map"},
            {"orientation", "orthogonal"},
            {"infinite", false},
            {"width", 12},
            {"height", 20},
            {"tilewidth", 32},
            {"tileheight", 32},
            {"properties", properties},
            {"layers", json::array({{{"name", "Things"}, {"type", "objectgroup"}, {"objects", objects}}})}};
    }
    // Declared before content, so it is destroyed after it: the folder outlives the Content that
    // reads from it.
    Scratch scratch;
    std::unique_ptr<Content> content;
};

TEST_F(TiledFormatTest, ObjectPropertiesResolveByTiledIdOnTheMapAndOnObjects) {
    // Rex comes first and refers to id 9, which has not been read yet at that point, so references
    // can only be resolved once the objects of the map exist.
    json objects = json::parse(R"([
      {"id": 4, "name": "Rex", "type": "Prefabs/Dog", "x": 192, "y": 320, "point": true,
       "properties": [{"name": "Probe.friend", "type": "object", "value": 9}]},
      {"id": 9, "name": "Hand", "type": "Prefabs/Dog", "x": 64, "y": 64, "point": true}])");
    std::string error;
    auto prefab =
        load(map(objects, json::parse(R"([{"name": "friend", "type": "object", "value": 4}])")), error);
    ASSERT_TRUE(prefab) << error;
    GameObject& root = *prefab->root();
    EXPECT_EQ(root.getComponent<Probe>()->friendObject.get(), root.findChild("Things/Rex"))
        << "a map property points at an object placed in a layer";
    EXPECT_EQ(root.findChild("Things/Rex")->getComponent<Probe>()->friendObject.get(),
              root.findChild("Things/Hand"))
        << "an object property points at an object placed after it";
}

TEST_F(TiledFormatTest, FilePropertiesAreReadRelativeToTheMap) {
    struct Case {
        const char* value;
        const char* expected;  // the resource path, or the error's end
        bool loads;
    };
    // The map lies in Levels, so ../Prefabs/Dog.json leads to Prefabs/Dog.json and the extension
    // is dropped. The scratch folder has no Prefabs, so the search must go on into the other
    // content folder. One more ../ climbs out of the content root and is refused.
    const Case cases[] = {
        {"../Prefabs/Dog.json", "Prefabs/Dog", true},  // as Tiled saves it
        {"Prefabs/Dog", "Prefabs/Dog", true},          // typed as a resource path
        {"", "", true},                                // an empty file property
        {"../../Prefabs/Dog.json",
         "no file '../../Prefabs/Dog.json' next to the map inside the content folders", false},
        {"Dogs/Rex.json", "no file 'Dogs/Rex.json' next to the map (it would be Levels/Dogs/Rex.json)",
         false},
        {"/etc/passwd", "the file '/etc/passwd' is not inside the content folders: save it there", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The extra pair of braces around the property makes a list with one object in it; without
        // it, properties would be an object instead of a list.
        json objects = json::array(
            {{{"id", 1},
              {"name", "Rex"},
              {"type", "Prefabs/Dog"},
              {"x", 192},
              {"y", 320},
              {"point", true},
              {"properties", {{{"name", "Probe.label"}, {"type", "file"}, {"value", c.value}}}}}});
        std::string error;
        auto prefab = load(map(objects), error);
        if (c.loads) {
            ASSERT_TRUE(prefab) << error;
            EXPECT_EQ(prefab->root()->findChild("Things/Rex")->getComponent<Probe>()->label, c.expected);
        } else {
            EXPECT_FALSE(prefab);
            // The error names the file, the object's path and its Tiled id, so the object can be
            // found in the editor.
            EXPECT_EQ(error, std::string("Levels/Map.tmj: object 'Map/Things/Rex' (Tiled id 1): property "
                                         "'Probe.label': ") +
                                 c.expected);
        }
    }
}

TEST_F(TiledFormatTest, LinesOnSceneryAreSolid) {
    json objects = json::parse(R"([
      {"id": 1, "name": "Rail", "type": "Prefabs/Rail", "x": 96, "y": 320,
       "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 32}]},
      {"id": 2, "name": "Plank", "type": "Prefabs/Slab", "x": 96, "y": 320,
       "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 128, "y": -32}]}])");
    std::string error;
    auto prefab = load(map(objects), error);
    ASSERT_TRUE(prefab) << error;
    // A template with an edge takes the line itself.
    GameObject* rail = prefab->root()->findChild("Things/Rail");
    // Points are relative to the object, which itself stands at (-3, 0). The offset (64, 32) in
    // pixels becomes (2, -1), as y is turned over.
    EXPECT_EQ(rail->getComponent<EdgeCollider2D>()->points(), (std::vector<Vec2>{{0, 0}, {2, -1}}));
    // Scenery with a polygon collider: a band a quarter unit thick under the line, drawn as it is solid.
    GameObject* plank = prefab->root()->findChild("Things/Plank");
    const auto& band = plank->getComponent<PolygonCollider2D>()->points();
    // Three line points give six: the line itself in order, then the lower side back from the end
    // to the start. So band[3] lies under the last point and band[5] under the first.
    ASSERT_EQ(band.size(), 6u);
    EXPECT_EQ(band[0], (Vec2{0, 0}));
    EXPECT_EQ(band[2], (Vec2{4, 1}));
    EXPECT_NEAR(band[5].x, 0.0f, 1e-5f);
    EXPECT_NEAR(band[5].y, -0.25f, 1e-5f);
    // The last segment runs (2, 1), whose downward normal is (1, -2) divided by the root of 5,
    // about (0.447, -0.894). A quarter of that moves the corner to x = 4.112.
    EXPECT_NEAR(band[3].x, 4.0f + 0.25f * 0.4472136f, 1e-4f) << "the end is square to the last segment";
    EXPECT_EQ(plank->getComponent<ShapeRenderer>()->points, band);

    // A template that nothing can stand on is refused.
    objects[0]["type"] = "Prefabs/Dog";
    // Only the first object's template changed; the plank is still valid, so one bad object is
    // enough to refuse the whole map.
    EXPECT_FALSE(load(map(objects), error));
    EXPECT_EQ(
        error,
        "Levels/Map.tmj: object 'Map/Things/Rail' (Tiled id 1): property 'polyline': the template "
        "'Prefabs/Dog' has no EdgeCollider2D or PolygonCollider2D: a line drawn with it would not be solid");
}

TEST_F(TiledFormatTest, AHazardsLookIsThatHazardOrRefused) {
    // The same rectangle each time, so that only the template and the look decide the outcome.
    auto withLook = [](const char* type, const char* look) {
        return json::array(
            {{{"id", 2},
              {"name", "Pool"},
              {"type", type},
              {"x", 64},
              {"y", 576},
              {"width", 128},
              {"height", 32},
              {"properties", {{{"name", "ShapeRenderer.look"}, {"type", "string"}, {"value", look}}}}}});
    };
    std::string error;
    EXPECT_TRUE(load(map(withLook("Prefabs/Pit", "lava")), error)) << error;
    EXPECT_TRUE(load(map(withLook("Prefabs/Slab", "ice")), error)) << error;
    EXPECT_FALSE(load(map(withLook("Prefabs/Slab", "lava")), error));
    EXPECT_EQ(
        error,
        "Levels/Map.tmj: object 'Map/Things/Pool' (Tiled id 2): property 'ShapeRenderer.look': the look "
        "'lava' is a hazard but 'Prefabs/Slab' does not kill: place Prefabs/Lava (it takes the same "
        "rectangle or polygon) or pick a scenery look");
    // The pit took lava above, so killing is not enough by itself: the look has to fit the hazard.
    EXPECT_FALSE(load(map(withLook("Prefabs/Pit", "water")), error)) << "lava is not water";
}

TEST_F(TiledFormatTest, AnObjectOutsideTheMapIsRefused) {
    // x = 400 is 208 pixels right of the centre, or 6.5 units, while the map ends at 6.
    json objects = json::parse(R"([{"id": 5, "name": "Rex", "type": "Prefabs/Dog", "x": 400, "y": 320,
                                    "point": true}])");
    std::string error;
    EXPECT_FALSE(load(map(objects), error));
    EXPECT_EQ(
        error,
        "Levels/Map.tmj: object 'Map/Things/Rex' (Tiled id 5): property 'x': the object stands at (6.50, "
        "0.00), outside the map: the game shows the map's area only");
}

// The shipped maps place their objects from the exported Tiled templates: the same map with every object
// written out in full must give the very same level.
TEST_F(TiledFormatTest, MapsWithAndWithoutTemplatesLoadTheSame) {
    // The label has no type attribute and is read as a string, and its &amp; must arrive as a
    // plain ampersand. The speed of 2 is overridden by the placed object's 5, while the label is
    // inherited.
    scratch.write("Tiled/Dog.tx", R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="pawline.tsj"/>
 <object name="Dog" type="Prefabs/Dog" gid="3" width="64" height="48">
  <properties>
   <property name="Probe.label" value="from the template &amp; kept"/>
   <property name="Probe.speed" type="float" value="2"/>
  </properties>
 </object>
</template>
)");
    scratch.write("Tiled/Slab.tx", R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="pawline.tsj"/>
 <object name="Slab" type="Prefabs/Slab" gid="7" width="128" height="32">
  <properties><property name="ShapeRenderer.look" value="wall"/></properties>
 </object>
</template>
)");
    const json full = json::parse(R"([
      {"id": 1, "name": "Rex", "type": "Prefabs/Dog", "gid": 3, "x": 160, "y": 344, "width": 64, "height": 48,
       "properties": [{"name": "Probe.label", "type": "string", "value": "from the template & kept"},
                      {"name": "Probe.speed", "type": "float", "value": 5}]},
      {"id": 2, "name": "Slab", "type": "Prefabs/Slab", "gid": 7, "x": 32, "y": 640, "width": 320, "height": 64,
       "rotation": 10, "properties": [{"name": "ShapeRenderer.look", "type": "string", "value": "wall"}]},
      {"id": 3, "name": "Ramp", "type": "Prefabs/Slab", "x": 32, "y": 480,
       "polygon": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": -32}],
       "properties": [{"name": "ShapeRenderer.look", "type": "string", "value": "wall"}]}])");
    // The slab here has no name and takes the template's. The ramp's polygon must displace the
    // template's gid and size, since its written-out twin has neither.
    const json templated = json::parse(R"([
      {"id": 1, "name": "Rex", "template": "../Tiled/Dog.tx", "x": 160, "y": 344,
       "properties": [{"name": "Probe.speed", "type": "float", "value": 5}]},
      {"id": 2, "template": "../Tiled/Slab.tx", "x": 32, "y": 640, "width": 320, "height": 64, "rotation": 10},
      {"id": 3, "name": "Ramp", "template": "../Tiled/Slab.tx", "x": 32, "y": 480,
       "polygon": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": -32}]}])");
    std::string error;
    // Both maps are loaded under one name, so nothing derived from the file name can differ. The
    // first prefab is still read after the second load has replaced its Content.
    auto written = load(map(full), error, "Full");
    ASSERT_TRUE(written) << error;
    auto placed = load(map(templated), error, "Full");
    ASSERT_TRUE(placed) << error;
    EXPECT_EQ(treeOf(*placed->root()).dump(1), treeOf(*written->root()).dump(1));
    // A tile object of a shape template is a rectangle with a picture: the slab has the object's size.
    const auto& outline = placed->root()->findChild("Things/Slab")->getComponent<ShapeRenderer>()->points;
    // 320 by 64 pixels is 10 by 2 units around the object's centre, not the template's 4 by 1. The
    // rotation of 10 degrees stays on the object and does not turn the points.
    EXPECT_EQ(outline, (std::vector<Vec2>{{-5, -1}, {5, -1}, {5, 1}, {-5, 1}}));

    json missing = templated;
    missing[0]["template"] = "../Tiled/Cat.tx";
    EXPECT_FALSE(load(map(missing), error));
    // The template is needed to build the object, so this error has only the Tiled id and no
    // object path.
    EXPECT_EQ(error,
              "Levels/Map.tmj: object with Tiled id 1: property 'template': cannot read the template "
              "../Tiled/Cat.tx (templates are found relative to the map)");
}

}  // namespace
}  // namespace pawline
