#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/game_runs.h"

// A designer's maps played with `pawline --level FILE`: each mistake is a real error (standard error,
// exit status 2, the dump's error list) and a card in the game instead of a level that could be won.
namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunnerResult;

const fs::path maps = fs::path(PAWLINE_TEST_DATA_DIR) / "maps";

// A short stroke far from the action, at half a second: it starts play (the dogs fall).
json farStroke() {
    json events = json::array({{{"t", 0.5}, {"type", "down"}, {"world", {-5, 3}}}});
    for (int i = 1; i <= 4; ++i)
        events.push_back({{"t", 0.5 + 0.02 * i}, {"type", "move"}, {"world", {-5 + 0.2 * i, 3}}});
    events.push_back({{"t", 0.6}, {"type", "up"}, {"world", {-4.2, 3}}});
    return events;
}

RunnerResult play(const fs::path& map, double seconds, const std::string& more = "") {
    const fs::path dir = testing_support::scratchDir("level");
    return testing_support::runHeadless(
        dir, farStroke(), "--level " + map.string() + " --seconds " + std::to_string(seconds) + " " + more);
}

bool anyStars(const RunnerResult& r) {
    for (auto& line : r.dump["log"]) {
        const std::string m = line["message"];
        if (m.size() > 5 && m.compare(m.size() - 5, 5, " Star") == 0) return true;
    }
    return false;
}

TEST(LevelFormat, AMapThatCannotBePlayedIsAnErrorAndACardNeverALevelToWin) {
    struct Case {
        const char* map;
        const char* problem;  // the end of the one line on standard error
    };
    const Case cases[] = {
        {"Levels/ReadmeAsFound.tmj",
         "object 'ReadmeAsFound/Level/Pool' (Tiled id 2): property 'ShapeRenderer.look': the look 'lava' is "
         "a "
         "hazard but 'Prefabs/Surface' does not kill: place Prefabs/Lava (it takes the same rectangle or "
         "polygon) or pick a scenery look"},
        {"Levels/LavaLook.tmj",
         "object 'LavaLook/Scenery/Pool' (Tiled id 2): property 'ShapeRenderer.look': the look 'lava' is a "
         "hazard "
         "but 'Prefabs/Surface' does not kill: place Prefabs/Lava (it takes the same rectangle or polygon) "
         "or "
         "pick a scenery look"},
        {"Levels/NoDogList.tmj",
         "map property 'dogList' names no dog: list the dog holders by path, for example "
         "[\"NoDogList/Actors/Dog\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        const std::string file = fs::absolute(maps / c.map).lexically_normal().string();
        RunnerResult r = play(maps / c.map, 3);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "pawline: " + file + ": " + c.problem + "\npawline: " + file +
                             ": the level could not be played\n");
        ASSERT_EQ(r.dump["errors"].size(), 1u) << r.dump["errors"].dump();
        EXPECT_EQ(r.dump["errors"][0]["file"], file);
        EXPECT_EQ(r.component("GameManager", "GameController")["levelProblem"], file + ": " + c.problem);
        EXPECT_TRUE(r.object("LevelProblemCard(Clone)")["activeInHierarchy"].get<bool>());
        EXPECT_TRUE(r.named("Dog0").empty()) << "nothing of the broken level is left";
        EXPECT_FALSE(anyStars(r)) << "the stroke won nothing";
        EXPECT_FALSE(r.object("Canvas/WinPanel")["activeInHierarchy"].get<bool>());
    }
}

TEST(LevelFormat, TheCardMovesOnToTheNextLevel) {
    // The broken map in a content folder stands in for classic level 1: after the card, level 2 plays.
    const fs::path dir = testing_support::scratchDir("next");
    fs::create_directories(dir / "content/Levels");
    fs::copy_file(maps / "Levels/NoDogList.tmj", dir / "content/Levels/Level1.tmj");
    RunnerResult r = testing_support::runHeadless(
        dir, json::array(),
        "--scene Level --set CurrentLevel=0 --seconds 6 --assets " + (dir / "content").string());
    EXPECT_EQ(r.status, 0) << "no map was named on the command line";
    ASSERT_TRUE(r.dump.is_object()) << r.err;
    EXPECT_NE(r.err.find("Levels/Level1.tmj: map property 'dogList' names no dog"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.dump["prefs"]["CurrentLevel"], 1);
    EXPECT_FALSE(r.named("Level2(Clone)").empty()) << "level 2 is playing";
    EXPECT_EQ(r.component("GameManager", "GameController")["levelProblem"], "");
}

TEST(LevelFormat, MapsAsTiledWritesThemPlay) {
    // A polyline on scenery is solid: the dog lands on the rail instead of falling through to the ground.
    RunnerResult rail = play(maps / "Levels/Rail.tmj", 4);
    EXPECT_EQ(rail.status, 0) << rail.err;
    EXPECT_EQ(rail.err, "");
    ASSERT_EQ(rail.named("Dog0").size(), 1u);
    const json& dog = rail.object(rail.named("Dog0")[0]);
    EXPECT_NEAR(dog["position"][1].get<double>(), -1.7, 0.15)
        << "on the rail at y = -2, not the ground at -8";

    // A dog dropping into a lava pool drawn as a polygon of Prefabs/Lava is lost.
    RunnerResult lava = play(maps / "Levels/LavaPool.tmj", 4);
    EXPECT_EQ(lava.status, 0) << lava.err;
    EXPECT_EQ(lava.component("GameManager", "GameController")["stateName"], "GAMEOVER");

    // A file property saved relative to the map names the template.
    RunnerResult file = play(maps / "Levels/FileProperty.tmj", 1);
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.component("FileProperty(Clone)/Actors/Hive", "BeeCellular")["beeTemplate"], "Prefabs/Bee");

    // An object map property points at the object with that Tiled id (Vidu Re Rivar, from the component).
    RunnerResult hand = play(maps / "ViduReRivar/ObjectProperty.tmj", 1);
    EXPECT_EQ(hand.status, 0) << hand.err;
    EXPECT_EQ(hand.dump["scene"]["name"], "ViduReRivar");
    EXPECT_EQ(hand.component("ObjectProperty(Clone)", "SmashLevelManager")["assistanceHand"],
              "ObjectProperty(Clone)/Hints/Hand");
}

TEST(LevelFormat, LevelOptionNeedsAMapOfASet) {
    const fs::path dir = testing_support::scratchDir("bad");
    std::ofstream(dir / "Plain.tmj") << R"({"type": "map", "properties": []})";
    RunnerResult r =
        testing_support::runHeadless(dir, json::array(), "--level " + (dir / "Plain.tmj").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "pawline: --level: " + (dir / "Plain.tmj").string() +
                  ": the map property 'component' must be Level (a rescue level) or SmashLevelManager (Vidu "
                  "Re Rivar)\n");
    r = testing_support::runHeadless(dir, json::array(), "--level " + (dir / "Missing.tmj").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "pawline: --level: cannot read " + (dir / "Missing.tmj").string() + "\n");
}

}  // namespace
}  // namespace pawline

namespace pawline {
namespace {

// The README's level example is the file examples/Levels/Level1.tmj, quoted in full; it plays: its
// solution wins, no stroke loses.
TEST(LevelFormat, TheReadmeExampleIsAFileThatPlays) {
    const fs::path root = fs::path(PAWLINE_TEST_DATA_DIR) / "../..";
    const fs::path example = root / "examples/Levels/Level1.tmj";
    const std::string readme = testing_support::readText(root / "README.md");
    const std::string marker = "```json\n{\"type\": \"map\"";
    const size_t begin = readme.find(marker);
    ASSERT_NE(begin, std::string::npos) << "the README quotes the example map";
    const size_t end = readme.find("```", begin + 7);
    EXPECT_EQ(json::parse(readme.substr(begin + 7, end - begin - 7)),
              json::parse(testing_support::readText(example)))
        << "the README quotes examples/Levels/Level1.tmj as it is";

    const fs::path dir = testing_support::scratchDir("example");
    json solution = json::parse(testing_support::readText(root / "examples/Levels/Level1-solution.json"));
    RunnerResult won =
        testing_support::runHeadless(dir, solution, "--level " + example.string() + " --seconds 14");
    EXPECT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(won.err, "");
    EXPECT_EQ(won.component("GameManager", "GameController")["stateName"], "FINISH");
    EXPECT_TRUE(won.object("Canvas/WinPanel")["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(won.object("Canvas/Fail")["activeInHierarchy"].get<bool>());

    RunnerResult idle =
        testing_support::runHeadless(dir, json::array(), "--level " + example.string() + " --seconds 14");
    EXPECT_EQ(idle.status, 0) << idle.err;
    EXPECT_NE(idle.component("GameManager", "GameController")["stateName"], "FINISH")
        << "no stroke does not win";
}

}  // namespace
}  // namespace pawline
