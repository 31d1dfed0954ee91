/*
 * Checks that scene and template JSON becomes the right world objects, that mistakes give one
 * exact error line, and that resource paths cannot leave the content folders. The LoaderTest
 * fixture registers Probe, a component with varied field types, and holds a Content pointed at the
 * test assets plus a World. Scenes come either from files through buildScene or from text through
 * loadText, which runs ObjectLoader between beginLoading and endLoading. Tests on paths and broken
 * files write to a ScratchFolder and use a Content of their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/content.h"
#include "platform/content/object_loader.h"
#include "platform/content/state_dump.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

// A component with a field of every common kind.
class Probe : public ComponentOf<Probe> {
public:
    const char* typeName() const override { return "Probe"; }
    // The strings here are the keys used in scene files, in error messages and in dumps, so
    // renaming one breaks the JSON. Two differ from their members because friend and template are
    // C++ keywords.
    void fields(FieldVisitor& v) override {
        v("speed", speed);
        v("label", label);
        v("colour", colour);
        v("friend", friendObject);
        v("template", templateRef);
        v("points", points);
        v("count", count);
    }
    // The default differs from the template's 2.5 and the instance's 9, so a test can tell which
    // of the three values it got.
    float speed = 1.0f;
    std::string label;
    Color colour;
    Ref<GameObject> friendObject;
    AssetRef<Prefab> templateRef;
    std::vector<Vec2> points;
    int count = 0;
};

struct LoaderTest : ::testing::Test {
    LoaderTest() {
        content.addFolder(fs::path(PAWLINE_TEST_DATA_DIR) / "assets");
        // Without this, scenes that use Probe would fail with an unknown component type.
        content.components().add<Probe>();
    }

    // Loads a scene given as text; returns the error ("" on success).
    std::string loadText(const std::string& text) {
        // The path names the source in error messages; the scene itself comes from the text, and
        // no such file is read.
        ObjectLoader loader(content, "Scenes/Inline.json");
        std::string error;
        world.beginLoading();
        // The result is ignored because the error text already tells success from failure. The
        // text must be valid JSON, as parse throws otherwise; broken JSON is tested through files
        // further down.
        loader.loadScene(nlohmann::json::parse(text), world, error);
        // Runs after a failed load too, so the world is not left in its loading state for the next
        // case.
        world.endLoading();
        return error;
    }

    Content content;
    World world;
};

TEST_F(LoaderTest, BuildsSceneWithTemplateInstancesAndReferences) {
    std::string error;
    world.beginLoading();
    ASSERT_TRUE(content.buildScene(world, "Park", error)) << error;
    world.endLoading();

    GameObject* ground = world.findByPath("Ground");
    ASSERT_NE(ground, nullptr);
    // Rotation is read in radians here, so pi / 2 is a quarter turn.
    EXPECT_NEAR(ground->rotation(), pi / 2, 1e-6f);
    EXPECT_EQ(ground->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(ground->position(), (Vec3{0, -4, 1}));
    auto* probe = ground->getComponent<Probe>();
    // Ground's reference leads to the Collar inside the placed Rex, not to the Collar in the Dog
    // template.
    EXPECT_EQ(probe->friendObject.get(), world.findByPath("Rex/Collar"))
        << "a reference into a template instance";
    ASSERT_TRUE(probe->templateRef);
    EXPECT_EQ(probe->templateRef->root()->name(), "Dog");
    EXPECT_EQ(probe->points, (std::vector<Vec2>{{0, 0}, {1, 2}}));

    GameObject* rex = world.findByPath("Rex");
    ASSERT_NE(rex, nullptr);
    EXPECT_EQ(rex->tag(), "Dog");
    EXPECT_EQ(rex->layer(), *layers::fromName("Dog"));
    EXPECT_EQ(rex->position(), (Vec3{3, 0, 0}));
    auto* rexProbe = rex->getComponent<Probe>();
    EXPECT_FLOAT_EQ(rexProbe->speed, 9.0f) << "set overrides the template's value";
    EXPECT_EQ(rexProbe->colour, (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(rexProbe->friendObject.get(), world.findByPath("Rex/Collar"))
        << "template references point into the instance";
    EXPECT_EQ(world.findByPath("Rex/Collar")->getComponent<Probe>()->label, "red");
    // Read after Rex got 9, to show that overriding an instance does not write back into the
    // shared template.
    EXPECT_FLOAT_EQ(probe->templateRef->root()->getComponent<Probe>()->speed, 2.5f)
        << "the template keeps its values";

    GameObject* hidden = world.findByPath("Hidden");
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->getComponent<Probe>()->enabled());
}

TEST_F(LoaderTest, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* scene;
        const char* expected;
    };
    // Messages are compared whole, so a change of wording has to be made here too. The pattern is
    // file, object path, field, problem: an object B inside A is named 'A/B', and a component's
    // field carries its type, as in 'Probe.speed'. An error inside a template is wrapped in the
    // error of the object that placed it, which is why the Loop case names its file twice.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}])",
         "Scenes/Inline.json: object 'A': field 'Probe.speed': expected a number"},
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "friend": "Nowhere"}]}]}])",
         "Scenes/Inline.json: object 'A/B': field 'Probe.friend': no object at path 'Nowhere'"},
        {R"([{"name": "A", "components": [{"type": "Probe", "sped": 3}]}])",
         "Scenes/Inline.json: object 'A': field 'Probe.sped': unknown field"},
        {R"([{"name": "A", "components": [{"type": "Wobble"}]}])",
         "Scenes/Inline.json: object 'A': field 'components': unknown component type 'Wobble'"},
        {R"([{"name": "A", "layer": "Lava"}])",
         "Scenes/Inline.json: object 'A': field 'layer': no layer is named 'Lava'"},
        {R"([{"name": "A", "position": [1, "x"]}])",
         "Scenes/Inline.json: object 'A': field 'position': expected finite numbers"},
        {R"([{"name": "A", "colour": 1}])", "Scenes/Inline.json: object 'A': field 'colour': unknown key"},
        {R"([{"name": "A", "components": [{"type": "Probe", "colour": "#12345"}]}])",
         "Scenes/Inline.json: object 'A': field 'Probe.colour': expected a colour: [r, g, b, a] from 0 to 1 "
         "or \"#rrggbb\""},
        {R"([{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}])",
         "Scenes/Inline.json: object 'A': field 'Probe.count': expected an integer"},
        {R"([{"prefab": "Prefabs/Cat", "name": "Tom"}])",
         "Scenes/Inline.json: object 'Tom': field 'prefab': no file 'Prefabs/Cat.json' or 'Prefabs/Cat.tmj' "
         "in "
         "the content folders"},
        {R"([{"prefab": "Prefabs/Loop"}])",
         "Scenes/Inline.json: object 'Loop': field 'prefab': Prefabs/Loop.json: object 'Loop/Loop': field "
         "'prefab': Prefabs/Loop.json: the template contains itself"},
        {R"([{"name": "A", "components": [{"type": "Probe", "template": "../../etc/passwd"}]}])",
         "Scenes/Inline.json: object 'A': field 'Probe.template': template '../../etc/passwd': resource path "
         "'../../etc/passwd' must be a relative path inside the content folders"},
    };
    // The cases share one world, so anything a failed scene left behind would pile up until the
    // check after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(loadText(c.scene), c.expected);
    }
    // Passes at once if the world is empty; otherwise it runs one frame first, because destroyed
    // objects may stay listed until a frame has removed them.
    EXPECT_TRUE(world.objects().empty() || [&] {
        world.frame(0.016f);
        return world.objects().empty();
    }()) << "a failed scene leaves nothing behind";
}

// A scratch content folder searched before the test assets.
struct ScratchFolder {
    ScratchFolder() {
        // Clears what a stopped earlier run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "inside" / "Scenes");
    }
    ~ScratchFolder() { fs::remove_all(root); }
    // The process id keeps test programs that run side by side apart. root must stay above inside,
    // which is built from it.
    const fs::path root = fs::temp_directory_path() / ("pawline_content_" + std::to_string(::getpid()));
    const fs::path inside = root / "inside";
};

TEST_F(LoaderTest, ResourcePathsStayInsideTheContentFolders) {
    ScratchFolder scratch;
    // Lies next to the content folder, not in it, so a lookup that finds it has left the folder.
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked up.
    std::ofstream(scratch.root / "secret.json") << "{}";
    // The name Escape has nothing odd in it; the way out shows only when the link is followed to
    // its target.
    fs::create_symlink(scratch.root / "secret.json", scratch.inside / "Escape.json");
    Content local;
    local.addFolder(scratch.inside);
    for (const char* path : {"/etc/passwd", "../secret", "Scenes/../../secret", "", "Escape"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(local.resolve(path, ".json", error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The counterpart: an ordinary path still resolves, so the failures above are not just resolve
    // refusing everything.
    EXPECT_TRUE(content.resolve("Prefabs/Dog", ".json", error)) << error;
}

TEST_F(LoaderTest, MalformedJsonNamesTheFileAndPosition) {
    ScratchFolder scratch;
    // The value after "name": is missing on the text's second line, which is the line the error
    // has to give.
    std::ofstream(scratch.inside / "Scenes" / "Broken.json") << "{\"objects\": [\n  {\"name\": }\n]}";
    Content local;
    local.addFolder(scratch.inside);
    std::string error;
    EXPECT_FALSE(local.buildScene(world, "Broken", error));
    EXPECT_NE(error.find("Scenes/Broken.json: parse error at line 2"), std::string::npos) << error;

    // A number too large for any type (found by the Tiled fuzz target: it ended the game).
    std::ofstream(scratch.inside / "Scenes" / "Huge.json")
        << "{\"objects\": [{\"name\": \"A\", \"rotation\": 7e777}]}";
    // Emptied between cases so that text from the last failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(local.buildScene(world, "Huge", error));
    // 7e777 is far beyond the largest double, about 1.8e308, so the parser itself rejects it, and
    // the message has no object or field.
    EXPECT_EQ(error, "Scenes/Huge.json: number overflow parsing '7e777'");

    // A name typed with a line break in it stays on the error's one line (found by the scene fuzz target).
    std::ofstream(scratch.inside / "Scenes" / "Break.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spe\ned": 1}]}]})";
    // Probe has to be known here, or loading would stop at the component type before it reached
    // the odd field name.
    local.components().add<Probe>();
    error.clear();
    EXPECT_FALSE(local.buildScene(world, "Break", error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // In the raw string above, \n is a JSON escape that the parser turns into a real line break.
    // The error must show it as a backslash and an n again.
    EXPECT_NE(error.find("spe\\ned"), std::string::npos) << error;
}

TEST_F(LoaderTest, DumpShowsRegisteredFields) {
    ASSERT_EQ(
        loadText(
            R"([{"name": "A", "tag": "Line", "components": [{"type": "Probe", "friend": "A", "speed": 3}]}])"),
        "");
    // The object refers to itself, which shows that a reference is dumped as a path, here "A". The
    // layer was not given and comes out as "Default".
    const auto objects = StateDump::dumpObjects(world);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["path"], "A");
    EXPECT_EQ(objects[0]["tag"], "Line");
    EXPECT_EQ(objects[0]["layer"], "Default");
    EXPECT_EQ(objects[0]["components"][0]["type"], "Probe");
    EXPECT_EQ(objects[0]["components"][0]["friend"], "A");
    EXPECT_EQ(objects[0]["components"][0]["speed"], 3.0);
}

}  // namespace
}  // namespace pawline
