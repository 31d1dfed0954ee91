/*
 * Checks that a Tiled .tmj map loads as a prefab with the same kind of object tree a JSON template
 * gives, and that a wrong map yields one exact error line. TiledMapTest registers the components
 * the templates use; fieldsOf() and expectPoints() read their fields back as JSON for comparison.
 * The fixture map covers the shapes, properties and layers that should work, while the malformed
 * cases each change one thing in baseMap(), write it to a scratch folder and load it with a fresh
 * Content. The last test compares the Tiled project file's lists with the components and layers in
 * the code.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/content/content.h"
#include "platform/content/json_fields.h"
#include "platform/core/layers.h"
#include "platform/core/prefab.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Probe : public ComponentOf<Probe> {
public:
    const char* typeName() const override { return "Probe"; }
    // These strings are what a map property names after the dot, as in "Probe.speed"; an unlisted
    // name is reported as an unknown field.
    void fields(FieldVisitor& v) override {
        v("speed", speed);
        v("label", label);
        v("colour", colour);
        v("friend", friendObject);
        v("points", points);
        v("count", count);
    }
    float speed = 1.0f;
    std::string label;
    Color colour;
    Ref<GameObject> friendObject;
    std::vector<Vec2> points;
    int count = 0;
};

// A component's registered fields as JSON, found by type name.
json fieldsOf(const GameObject& object, const std::string& type) {
    for (auto& c : object.components()) {
        // One side is a std::string, so this compares text and not pointers. The first component
        // of the type wins.
        if (c->typeName() == type) {
            json out;
            JsonFieldWriter writer(out);
            c->fields(writer);
            return out;
        }
    }
    // Marks the test failed but lets it go on. The empty object returned below has no points, so
    // expectPoints then fails on the size instead of reading past the end.
    ADD_FAILURE() << object.name() << " has no " << type;
    return json::object();
}

void expectPoints(const json& actual, const std::vector<Vec2>& expected) {
    // Fatal, so the loop does not index beyond a short list. It leaves this helper only; the
    // calling test carries on.
    ASSERT_EQ(actual.size(), expected.size()) << actual.dump();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i][0].get<float>(), expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i][1].get<float>(), expected[i].y, 1e-5f) << "point " << i;
    }
}

struct TiledMapTest : ::testing::Test {
    // Types are looked up by name while a map loads, so each one that the fixture's templates use
    // has to be added first. Rigidbody2D is left to the one test that needs it.
    TiledMapTest() {
        content.addFolder(fs::path(PAWLINE_TEST_DATA_DIR) / "assets");
        auto& c = content.components();
        c.add<Probe>();
        c.add<BoxCollider2D>();
        c.add<CircleCollider2D>();
        c.add<PolygonCollider2D>();
        c.add<EdgeCollider2D>();
        c.add<SpriteRenderer>();
        c.add<ShapeRenderer>();
    }
    Content content;
};

TEST_F(TiledMapTest, MapBecomesTheSameObjectTreeATemplateGives) {
    std::string error;
    auto prefab = content.loadPrefab("Levels/Fixture", error);
    ASSERT_TRUE(prefab) << error;
    // The prefab owns this tree, so root and the pointers taken from it hold only while prefab
    // does.
    GameObject& root = *prefab->root();
    EXPECT_EQ(root.name(), "Fixture");

    // The map's own component takes the map properties.
    json level = fieldsOf(root, "Probe");
    // Map properties carry a bare field name, since the map's "component" property already says
    // which component they belong to. Properties on objects need the component's name in front.
    EXPECT_EQ(level["speed"], 3.0);
    EXPECT_EQ(level["count"], 7);
    EXPECT_EQ(level["label"], "level");

    // Layers are groups, children in the map's order, group layers nested.
    std::vector<std::string> layers;
    // The order is compared as well as the names, so a loader that sorted layers would fail here.
    for (GameObject* child : root.children()) layers.push_back(child->name());
    EXPECT_EQ(layers, (std::vector<std::string>{"Ground", "Actors", "Deco"}));
    std::vector<std::string> ground;
    for (GameObject* child : root.findChild("Ground")->children()) ground.push_back(child->name());
    EXPECT_EQ(ground, (std::vector<std::string>{"Ledge", "Post", "Hill", "Ball"}))
        << "an unnamed object takes its template's name";

    // A rectangle: placed at its centre, its size given to the box, the sprite and the shape.
    GameObject* ledge = root.findChild("Ground/Ledge");
    EXPECT_NEAR(ledge->localPosition().x, -3.0f, 1e-5f);
    EXPECT_NEAR(ledge->localPosition().y, -0.5f, 1e-5f);
    // Box and sprite both get the full 4 x 1 size. The outline below is centred on the object, so
    // it runs from -2 to 2 and from -0.5 to 0.5.
    EXPECT_EQ(ledge->getComponent<BoxCollider2D>()->size(), (Vec2{4, 1}));
    EXPECT_EQ(ledge->getComponent<SpriteRenderer>()->size, (Vec2{4, 1}));
    expectPoints(fieldsOf(*ledge, "ShapeRenderer")["points"],
                 {{-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {-2, 0.5f}});

    // Turned 90 degrees clockwise about its top-left corner: the centre swings down-left of the corner.
    GameObject* post = root.findChild("Ground/Post");
    // With y up, the centre of a 2 x 1 box lies at (1, -0.5) from its top-left corner. A quarter
    // turn clockwise makes that (-0.5, -1), so a corner at (2, 8) puts the centre at (1.5, 7).
    EXPECT_NEAR(post->localPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(post->localPosition().y, 7.0f, 1e-5f);
    // Negative because angles here grow counter-clockwise, while Tiled counts clockwise turns as
    // positive.
    EXPECT_NEAR(post->localRotation(), -pi / 2, 1e-5f);
    // The size stays as drawn before the turn; the rotation alone makes the post stand upright.
    EXPECT_EQ(post->getComponent<BoxCollider2D>()->size(), (Vec2{2, 1}));

    // A polygon: its path relative to the object's position, y up.
    GameObject* hill = root.findChild("Ground/Hill");
    // Unlike a rectangle, a polygon is not moved to its centre: the object stays at the polygon's
    // own origin, so the first point is (0, 0).
    EXPECT_NEAR(hill->localPosition().x, -6.0f, 1e-5f);
    EXPECT_NEAR(hill->localPosition().y, -10.0f, 1e-5f);
    expectPoints(fieldsOf(*hill, "PolygonCollider2D")["points"], {{0, 0}, {12, 0}, {12, 3}, {0, 1}});
    expectPoints(fieldsOf(*hill, "ShapeRenderer")["points"], {{0, 0}, {12, 0}, {12, 3}, {0, 1}});

    // An ellipse: a circle of half its width at its centre, the sprite as large as the ellipse.
    GameObject* ball = root.findChild("Ground/Ball");
    EXPECT_NEAR(ball->localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(ball->localPosition().y, 4.0f, 1e-5f);
    // Half of the width of 2, while the sprite keeps the full 2 x 2.
    EXPECT_FLOAT_EQ(ball->getComponent<CircleCollider2D>()->radius(), 1.0f);
    EXPECT_EQ(ball->getComponent<SpriteRenderer>()->size, (Vec2{2, 2}));

    // A point with properties of every type, one on a child of the template.
    GameObject* rex = root.findChild("Actors/Rex");
    EXPECT_NEAR(rex->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rex->localPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(rex->tag(), "Hero");
    auto* probe = rex->getComponent<Probe>();
    EXPECT_FLOAT_EQ(probe->speed, 4.5f);
    EXPECT_EQ(probe->points, (std::vector<Vec2>{{0, 0}, {1, 2}}));
    // Alpha comes first, so #80ff0000 is full red with alpha 128/255. Scene files write colours as
    // #rrggbb, so the two forms must not be read alike.
    EXPECT_EQ(probe->colour, (Color{1, 0, 0, 128 / 255.0f})) << "Tiled writes #AARRGGBB";
    // Compares pointers: the reference must lead to the very Ball placed in the Ground layer,
    // although Rex sits in another layer.
    EXPECT_EQ(probe->friendObject.get(), ball) << "an object property points at the object";
    EXPECT_EQ(rex->findChild("Collar")->getComponent<Probe>()->label, "blue");

    // A polyline gives an edge its points.
    expectPoints(fieldsOf(*root.findChild("Actors/Track"), "EdgeCollider2D")["points"],
                 {{0, 0}, {1, -1}, {3, -1}});

    // "class" names the template too; a layer's offset moves its objects.
    GameObject* pup = root.findChild("Deco/Front/Pup");
    ASSERT_NE(pup, nullptr);
    EXPECT_NEAR(pup->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(pup->localPosition().y, 0.0f, 1e-5f);
    EXPECT_NE(pup->findChild("Collar"), nullptr) << "the template's children come along";
}

// A scratch content folder, searched before the test assets so their templates stay available.
struct ScratchMaps {
    ScratchMaps() {
        fs::remove_all(root);
        fs::create_directories(root / "Levels");
    }
    ~ScratchMaps() { fs::remove_all(root); }
    // The stream is a temporary that closes at the end of the statement, so the map is fully on
    // disk before a test loads it. Writing the same name again replaces the file.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root / "Levels" / (name + ".tmj")) << text;
    }
    // The process id keeps test programs that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("pawline_maps_" + std::to_string(::getpid()));
};

// A small map that is valid as it stands, so an error in a case below comes from that case's
// change. Rex sits at 192, 320, the middle of 12 x 20 tiles of 32 pixels, which is 384 x 640. The
// cases reach into it by index, so the first object of the first layer must keep its one property.
json baseMap() {
    return json::parse(R"({
      "type": "map", "orientation": "orthogonal", "infinite": false,
      "width": 12, "height": 20, "tilewidth": 32, "tileheight": 32,
      "properties": [{"name": "component", "type": "string", "value": "Probe"}],
      "layers": [{"name": "Things", "type": "objectgroup", "objects": [
        {"id": 3, "name": "Rex", "type": "Prefabs/Dog", "x": 192, "y": 320, "point": true,
         "properties": [{"name": "Probe.speed", "type": "float", "value": 2}]}
      ]}]})");
}

TEST_F(TiledMapTest, MalformedMapsGiveOneLineNamingFileObjectAndProperty) {
    struct Case {
        // Names the case in a failure message and plays no part in the load.
        const char* what;
        std::function<void(json&)> change;
        const char* expected;
    };
    // Must return a reference: the cases assign through it, and a copy would leave the map
    // unchanged.
    auto property = [](json& m) -> json& { return m["layers"][0]["objects"][0]["properties"][0]; };
    // Messages are compared whole. For an object they give the file, the path from the map's root,
    // the Tiled id that a designer can look up in the editor, and the property. Errors about the
    // map as a whole have no id.
    const Case cases[] = {
        {"unknown template", [](json& m) { m["layers"][0]["objects"][0]["type"] = "Prefabs/Cat"; },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'type': no template 'Prefabs/Cat' "
         "(Prefabs/Cat.json or .tmj) in the content folders"},
        {"no template at all", [](json& m) { m["layers"][0]["objects"][0].erase("type"); },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'type': name the template the "
         "object "
         "places (for example \"Prefabs/Hive\")"},
        {"unknown component", [&](json& m) { property(m)["name"] = "Wobble.speed"; },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Wobble': the template has no "
         "component Wobble here"},
        {"unknown field", [&](json& m) { property(m)["name"] = "Probe.sped"; },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Probe.sped': unknown field"},
        {"field of a missing child", [&](json& m) { property(m)["name"] = "Tail:Probe.speed"; },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Tail:Probe': the template has no "
         "child 'Tail'"},
        {"property type against the field",
         [&](json& m) {
             // The value agrees with its own type here and is wrong only for the field, which
             // takes a number. The next case is the reverse: a float property that holds text.
             property(m) = {{"name", "Probe.speed"}, {"type", "bool"}, {"value", true}};
         },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Probe.speed': expected a number"},
        {"value against its own type", [&](json& m) { property(m)["value"] = "fast"; },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Probe.speed': a float property "
         "needs a number (found \"fast\")"},
        {"unsupported property type", [&](json& m) { property(m)["type"] = "vector"; },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Probe.speed': unsupported property "
         "type 'vector'"},
        {"property that names no field",
         [&](json& m) {
             // A bare field name works on the map itself but not on an object, where several
             // components could have a field of that name.
             property(m) = {{"name", "speed"}, {"type", "float"}, {"value", 1}};
         },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'speed': expected a component field "
         "(\"Rigidbody2D.mass\" or \"Head:SpriteRenderer.flipX\") or tag, layer, active"},
        {"broken JSON in a string",
         [&](json& m) {
             // Text that begins like JSON is read as JSON, which is how a string property can fill
             // a list of points. The list here is cut short, so it must be refused and not kept as
             // plain text.
             property(m) = {{"name", "Probe.points"}, {"type", "string"}, {"value", "[[0, 0"}};
         },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Probe.points': the text starts "
         "like "
         "JSON but is not valid JSON"},
        {"object property to nothing",
         [&](json& m) {
             // Object properties refer to Tiled ids, and the base map has just one object, with id
             // 3.
             property(m) = {{"name", "Probe.friend"}, {"type", "object"}, {"value", 99}};
         },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'Probe.friend': no object with "
         "Tiled "
         "id 99 in the map"},
        {"unknown level component", [](json& m) { m["properties"][0]["value"] = "Levle"; },
         "Levels/Bad.tmj: map: property 'component': unknown component type 'Levle'"},
        {"unknown level field",
         [](json& m) {
             // Added next to the "component" property, so the level still gets its Probe and the
             // fault lies in the field name alone.
             m["properties"].push_back({{"name", "beeDelay"}, {"type", "float"}, {"value", 1}});
         },
         "Levels/Bad.tmj: object 'Bad' (the map): property 'Probe.beeDelay': unknown field"},
        {"map property without a component",
         [](json& m) {
             // Replaces the whole list, and with it the "component" property, so there is no
             // component for speed to belong to. The extra braces make a list of one property.
             m["properties"] = {{{"name", "speed"}, {"type", "float"}, {"value", 1}}};
         },
         "Levels/Bad.tmj: map: property 'speed': a map property sets a field of the level's component: name "
         "it in the map property 'component'"},
        {"isometric map", [](json& m) { m["orientation"] = "isometric"; },
         "Levels/Bad.tmj: orientation 'isometric' is not supported: levels are orthogonal maps"},
        {"infinite map", [](json& m) { m["infinite"] = true; },
         "Levels/Bad.tmj: infinite maps are not supported: give the level a fixed size (12 x 20 tiles)"},
        {"no tile size", [](json& m) { m["tilewidth"] = 0; },
         "Levels/Bad.tmj: 'tilewidth' must be a positive whole number"},
        {"flat rectangle",
         [](json& m) {
             auto& o = m["layers"][0]["objects"][0];
             // A point has no size, so the mark has to go before the object counts as a rectangle.
             // The width is positive, which leaves the height as the property to be named.
             o.erase("point");
             o["width"] = 32;
             o["height"] = 0;
         },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'height': a shape needs a positive "
         "width and height"},
        // Found by the Tiled fuzz target: it used to end the game (an uncaught JSON type error).
        {"layer name that is no text", [](json& m) { m["layers"][0]["name"] = 7; },
         "Levels/Bad.tmj: malformed map ([json.exception.type_error.302] type must be string, but is "
         "number)"},
        {"layer type that is no text", [](json& m) { m["layers"][0]["type"] = json::array(); },
         "Levels/Bad.tmj: malformed map ([json.exception.type_error.302] type must be string, but is array)"},
        {"bad layer tag",
         [&](json& m) {
             // Here "layer" means the game layer of the object, one of the few names allowed
             // without a component, not the Tiled layer that holds it.
             property(m) = {{"name", "layer"}, {"type", "string"}, {"value", "Lava"}};
         },
         "Levels/Bad.tmj: object 'Bad/Things/Rex' (Tiled id 3): property 'layer': no layer is named 'Lava'"},
    };
    ScratchMaps scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that changes do not add up.
        json map = baseMap();
        c.change(map);
        scratch.write("Bad", map.dump());
        // A new Content for each case, because the file name stays the same and a prefab kept from
        // an earlier load would hide the change.
        Content local;
        // The scratch folder supplies the map and the test assets supply Prefabs/Dog, which the
        // base map places.
        local.addFolder(scratch.root);
        local.addFolder(fs::path(PAWLINE_TEST_DATA_DIR) / "assets");
        local.components().add<Probe>();
        std::string error;
        EXPECT_FALSE(local.loadPrefab("Levels/Bad", error));
        EXPECT_EQ(error, c.expected);
    }

    // Not JSON at all: the parse position, with the map's name.
    scratch.write("Broken", "{\"type\": \"map\",\n \"layers\": [}");
    Content local;
    // The test assets are not needed this time: parsing fails before a template is looked up.
    local.addFolder(scratch.root);
    std::string error;
    EXPECT_FALSE(local.loadPrefab("Levels/Broken", error));
    // Checks the beginning only, as the rest of the message is the JSON parser's own wording. The
    // closing brace inside the open list is on the text's second line.
    EXPECT_EQ(error.rfind("Levels/Broken.tmj: parse error at line 2", 0), 0u) << error;
}

TEST_F(TiledMapTest, AJsonTemplateOfTheSameNameComesFirst) {
    ScratchMaps scratch;
    scratch.write("Twin", baseMap().dump());
    std::ofstream(scratch.root / "Levels" / "Twin.json") << R"({"name": "FromJson"})";
    Content local;
    local.addFolder(scratch.root);
    local.components().add<Probe>();
    std::string error;
    auto prefab = local.loadPrefab("Levels/Twin", error);
    ASSERT_TRUE(prefab) << error;
    // Tells the two files apart: a map's root is named after its file and would be Twin.
    EXPECT_EQ(prefab->root()->name(), "FromJson");
}

// The project file's lists are what designers pick from: they must name what the game knows.
TEST_F(TiledMapTest, ProjectFileTypesMatchTheGame) {
    std::string error;
    auto project =
        readJsonFile(fs::path(PAWLINE_ASSETS_DIR) / "pawline.tiled-project", "pawline.tiled-project", error);
    ASSERT_TRUE(project) << error;
    // The fixture does not register this type, and create() below has to find the component behind
    // each class in the project file.
    content.components().add<Rigidbody2D>();
    // Guards against a silent pass: if the project had no Look list, the loop would simply not
    // compare the looks.
    bool sawLooks = false;
    for (auto& type : (*project)["propertyTypes"]) {
        const std::string name = type["name"];
        SCOPED_TRACE(name);
        if (name == "Look") {
            sawLooks = true;
            // Compares order as well as content, so a new look has to be added at the same place
            // in both lists.
            EXPECT_EQ(type["values"].get<std::vector<std::string>>(), ShapeRenderer::looks());
        } else if (name == "Layer") {
            for (auto& layer : type["values"])
                EXPECT_TRUE(layers::fromName(layer.get<std::string>())) << layer;
        } else if (type["type"] == "class") {
            // A class carries fields of the component it is named after ("Collider": any collider's).
            auto component = content.components().create(name == "Collider" ? "BoxCollider2D" : name);
            // Fatal, because the component is attached and read right below. It fails when the
            // project has a class that matches no registered component.
            ASSERT_TRUE(component);
            // On an object, as every component is when its fields are read (a collider names its body).
            World world;
            world.createObject("Holder").attach(component);
            json fields;
            JsonFieldWriter writer(fields);
            component->fields(writer);
            for (auto& member : type["members"]) {
                const std::string field = member["name"];
                // Checked before the lookup, since indexing a missing key would add a null entry
                // and blur the reason for the failure.
                ASSERT_TRUE(fields.contains(field)) << field;
                const std::string kind = member["type"];
                const json& v = fields[field];
                // A float member accepts a whole number too, while an int member needs an integer.
                // Kinds other than float, int and bool must be written as text by the component.
                const bool fits = kind == "float"  ? v.is_number()
                                  : kind == "int"  ? v.is_number_integer()
                                  : kind == "bool" ? v.is_boolean()
                                                   : v.is_string();
                EXPECT_TRUE(fits) << field << " is " << kind << " in the project but " << v.dump()
                                  << " in the game";
            }
        }
    }
    // Stands after the loop because the Look entry may come anywhere in the list.
    EXPECT_TRUE(sawLooks);
}

}  // namespace
}  // namespace pawline
