// Files that ask more of the game than any level needs (deep nesting, templates fanning out, colliders
// by the thousand, huge or broken files) are refused with one line naming the file and the limit, and a
// file just inside each limit still loads.

#include "platform/content/content_limits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/physics/install.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace contentLimits;

// Objects nested n deep, the innermost holding `inner`.
json nested(int n, json inner = json::object()) {
    json object = std::move(inner);
    object["name"] = "N";
    // Each pass puts the object built so far under a new parent, so n = 3 takes two passes. A
    // parent costs two levels of JSON nesting, its own braces and its children list.
    for (int i = 1; i < n; ++i) object = {{"name", "N"}, {"children", json::array({std::move(object)})}};
    return object;
}

json scene(json objects) {
    return {{"objects", std::move(objects)}};
}

json objects(size_t count, const json& each) {
    json list = json::array();
    for (size_t i = 0; i < count; ++i) list.push_back(each);
    return list;
}

// The coordinates repeat with periods 7 and 5, so neighbouring points always differ, and however
// many there are they stay within 0.006 by 0.008 units.
json edge(size_t points) {
    json list = json::array();
    for (size_t i = 0; i < points; ++i) list.push_back({0.001 * static_cast<double>(i % 7), 0.002 * (i % 5)});
    return {{"name", "Scribble"}, {"components", {{{"type", "EdgeCollider2D"}, {"points", list}}}}};
}

// Counts as one physics shape, which lets the collider cases reach a limit by counting boxes.
const json box = {{"name", "Box"}, {"components", {{{"type", "BoxCollider2D"}}}}};

json tiledMap(json layers) {
    return {{"type", "map"},     {"orientation", "orthogonal"},
            {"width", 12},       {"height", 20},
            {"tilewidth", 32},   {"tileheight", 32},
            {"infinite", false}, {"layers", std::move(layers)}};
}

// Returns a whole list of layers, ready for tiledMap() or tiledGroups(). Its objects name
// Prefabs/Dot, so a case using it supplies that file too.
json tiledObjects(size_t count) {
    json list = json::array();
    for (size_t i = 0; i < count; ++i)
        list.push_back({{"id", i + 1}, {"type", "Prefabs/Dot"}, {"x", 16}, {"y", 16}, {"point", true}});
    return json::array({{{"name", "Things"}, {"type", "objectgroup"}, {"objects", std::move(list)}}});
}

// Each group adds two levels of JSON nesting, one for itself and one for its layers list.
json tiledGroups(int depth) {
    json layers = tiledObjects(1);
    for (int i = 0; i < depth; ++i)
        layers = json::array({{{"name", "G"}, {"type", "group"}, {"layers", std::move(layers)}}});
    return layers;
}

using Files = std::map<std::string, std::string>;

// Each template names the next `copies` times, to `levels` templates.
Files fanOut(int levels, int copies) {
    // With 3 levels and 2 copies, F0 holds two F1 and each of those two F2: 1 + 2 + 4 = 7 objects
    // from three files. The case that must load has 7 levels of 4 copies, 5461 objects, below the
    // limit of 20000.
    Files files;
    for (int i = 0; i < levels; ++i) {
        json children = json::array();
        if (i + 1 < levels) {
            for (int c = 0; c < copies; ++c)
                children.push_back({{"prefab", "Prefabs/F" + std::to_string(i + 1)}});
        }
        files["Prefabs/F" + std::to_string(i) + ".json"] = json{{"name", "F"}, {"children", children}}.dump();
    }
    return files;
}

// Each file but the last is nothing more than a reference to the next, so the chain tests the
// depth of templates without nesting any children.
Files chain(int length) {
    Files files;
    for (int i = 0; i < length; ++i) {
        files["Prefabs/T" + std::to_string(i) + ".json"] =
            i + 1 < length ? json{{"prefab", "Prefabs/T" + std::to_string(i + 1)}}.dump()
                           : json{{"name", "T"}}.dump();
    }
    return files;
}

struct Case {
    // Also becomes the test's name once other characters are replaced by underscores, so it must
    // still be unique after that.
    const char* what;
    // A function, so that the large inputs are built when their own test runs and not while the
    // table is set up.
    std::function<Files()> files;
    std::string load;      ///< "Scenes/Name" builds a scene, anything else loads a template
    std::string expected;  ///< a part of the one-line error; empty: it loads
};

const Case cases[] = {
    {"lists nested past the limit",
     [] {
         // 128 / 2 + 1 = 65 objects have 64 children lists between them; with the scene's own
         // object and list that makes 131 levels.
         return Files{{"Scenes/S.json", scene({nested(maxJsonDepth / 2 + 1)}).dump()}};
     },
     "Scenes/S", "Scenes/S.json: lists and objects nest more than 128 deep"},
    {"objects nested to the limit",
     [] {
         // 60 objects make 60 + 59 + 2 = 121 levels of JSON. The full 64 would make 129 and be
         // refused for its JSON nesting, before the object limit could matter.
         return Files{{"Scenes/S.json", scene({nested(maxObjectDepth - 4)}).dump()}};
     },
     "Scenes/S", ""},
    {"a deep template placed deep",
     [] {
         // Each file is within the limits by itself. The innermost of the 30 objects is the
         // template's place, so the depth is 29 + 40 = 69, past 64.
         return Files{{"Prefabs/Deep.json", nested(40).dump()},
                      {"Scenes/S.json", scene({nested(30, {{"prefab", "Prefabs/Deep"}})}).dump()}};
     },
     "Scenes/S", "objects nest more than 64 deep, counting the template's own"},
    {"templates within templates to the limit", [] { return chain(maxTemplateDepth); }, "Prefabs/T0", ""},
    {"templates within templates past the limit", [] { return chain(maxTemplateDepth + 2); }, "Prefabs/T0",
     "templates are placed within each other more than 32 deep"},
    // 4^12 objects from 13 small files: refused without building them.
    {"templates fanning out", [] { return fanOut(13, 4); }, "Prefabs/F0",
     "more than 20000 objects in one scene or template, counting every copy of its templates"},
    {"templates fanning out within the limit", [] { return fanOut(7, 4); }, "Prefabs/F0", ""},
    {"objects past the limit",
     [] {
         return Files{{"Scenes/S.json", scene(objects(maxObjects + 1, {{"name", "O"}})).dump()}};
     },
     "Scenes/S", "more than 20000 objects in one scene or template"},
    {"an edge with points to the limit",
     [] {
         return Files{{"Scenes/S.json", scene({edge(maxColliderPoints)}).dump()}};
     },
     "Scenes/S", ""},
    {"an edge with points past the limit",
     [] {
         return Files{{"Scenes/S.json", scene({edge(maxColliderPoints + 1)}).dump()}};
     },
     "Scenes/S",
     "Scenes/S.json: object 'Scribble': field 'EdgeCollider2D.points': 501 points; a collider has at most "
     "500"},
    {"colliders to the limit",
     [] {
         return Files{{"Scenes/S.json", scene(objects(maxColliderShapes, box)).dump()}};
     },
     "Scenes/S", ""},
    {"colliders past the limit",
     [] {
         return Files{{"Scenes/S.json", scene(objects(maxColliderShapes + 1, box)).dump()}};
     },
     "Scenes/S",
     "Scenes/S.json: its colliders make up to 501 physics shapes; a scene or template holds at most 500"},
    {"colliders past the limit through templates",
     [] {
         // Boxes.json alone holds 200 shapes and would pass; three copies make 600, so the count
         // has to include what templates bring in.
         return Files{{"Prefabs/Boxes.json", json{{"name", "Boxes"}, {"children", objects(200, box)}}.dump()},
                      {"Scenes/S.json", scene(objects(3, {{"prefab", "Prefabs/Boxes"}})).dump()}};
     },
     "Scenes/S", "its colliders make up to 600 physics shapes"},
    {"a map with objects past the limit",
     [] {
         return Files{{"Prefabs/Dot.json", R"({"name": "Dot"})"},
                      {"Levels/L.tmj", tiledMap(tiledObjects(maxObjects + 1)).dump()}};
     },
     "Levels/L", "Levels/L.tmj: 20001 objects; a map holds at most 20000"},
    {"a map with groups nested past the limit",
     [] {
         // The map and its list, 70 groups at two levels each, then the layer, its list and the
         // object: 2 + 140 + 3 = 145 levels. The next case, with 50 groups, comes to 105.
         return Files{{"Prefabs/Dot.json", R"({"name": "Dot"})"},
                      {"Levels/L.tmj", tiledMap(tiledGroups(70)).dump()}};
     },
     "Levels/L", "Levels/L.tmj: lists and objects nest more than 128 deep"},
    {"a map with groups nested within the limit",
     [] {
         return Files{{"Prefabs/Dot.json", R"({"name": "Dot"})"},
                      {"Levels/L.tmj", tiledMap(tiledGroups(50)).dump()}};
     },
     "Levels/L", ""},
    {"a map property type holding a line break",
     [] {
         json layers = tiledObjects(1);
         // Here \n is a real line break. It is escaped in the file, comes back when the file is
         // parsed, and must be escaped once more in the message.
         layers[0]["objects"][0]["properties"] = {
             {{"name", "Dot.label"}, {"type", "str\ng"}, {"value", "x"}}};
         return Files{{"Prefabs/Dot.json", R"({"name": "Dot"})"}, {"Levels/L.tmj", tiledMap(layers).dump()}};
     },
     "Levels/L", "'str\\ng'"},
    {"a Tiled template with elements nested past the limit",
     [] {
         json layers =
             json::array({{{"name", "L"},
                           {"type", "objectgroup"},
                           {"objects", {{{"id", 1}, {"template", "Deep.tx"}, {"x", 16}, {"y", 16}}}}}});
         std::string deep = "<?xml version=\"1.0\"?><template>";
         for (int i = 0; i < 10000; ++i) deep += "<a>";
         for (int i = 0; i < 10000; ++i) deep += "</a>";
         return Files{{"Levels/Deep.tx", deep + "</template>"}, {"Levels/L.tmj", tiledMap(layers).dump()}};
     },
     "Levels/L", "the template Deep.tx: line 1: elements nest more than 128 deep"},
    {"a file that is not UTF-8",
     [] {
         return Files{{"Levels/L.tmj", "\xF8"}};
     },
     "Levels/L", "Levels/L.tmj: parse error at line 1, column 1"},
    {"a file larger than the limit",
     [] {
         // The spaces alone fill the limit and the braces go two bytes over. The text is still
         // valid JSON, so its size is the only ground for refusal.
         return Files{{"Prefabs/Big.json", std::string(maxFileBytes, ' ') + "{}"}};
     },
     "Prefabs/Big", "Prefabs/Big.json: larger than 16 MB, the most a file may hold"},
};

// GoogleTest finds this through the namespace of Case, so it has to stay in the same one; failures
// then show the description.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class ContentLimits : public ::testing::TestWithParam<Case> {};

TEST_P(ContentLimits, RefusedWithOneLineOrLoaded) {
    const Case& c = GetParam();
    // Cases run in one process share this folder one after another, so it is emptied before each;
    // a file left by an earlier case could otherwise be loaded by the next.
    const fs::path dir = fs::temp_directory_path() / ("pawline_limits_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const auto& [path, text] : c.files()) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << text;
    }
    World world;
    Content content;
    content.addFolder(dir);
    // Has to come before anything is loaded, as the cases place collider components and expect
    // errors about them.
    installPhysics(world, content);
    std::string error;
    bool loaded = false;
    // Scenes are built by bare name, "Scenes/S" as "S", between the two loading calls, and
    // endLoading() follows a failure too. Other paths, maps included, go whole to loadPrefab().
    if (c.load.rfind("Scenes/", 0) == 0) {
        world.beginLoading();
        loaded = content.buildScene(world, c.load.substr(7), error);
        world.endLoading();
    } else {
        loaded = content.loadPrefab(c.load, error) != nullptr;
    }
    // The files go before the checks because the successful case returns early below.
    fs::remove_all(dir);
    if (c.expected.empty()) {
        EXPECT_TRUE(loaded) << error;
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The message quotes the file: it must still be text a JSON dump can hold.
    EXPECT_NO_THROW((void)json(error).dump()) << error;
}

// GoogleTest accepts letters, digits and underscores in these names: "a file that is not UTF-8"
// becomes a_file_that_is_not_UTF_8.
INSTANTIATE_TEST_SUITE_P(Files, ContentLimits, ::testing::ValuesIn(cases), [](const auto& test) {
    std::string name;
    for (const char* p = test.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
}  // namespace pawline
