#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/tiled_template.h"
#include "support/saved_picture.h"
#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> mapsUnder(const fs::path& folder) {
    std::vector<fs::path> maps;
    std::error_code ec;
    // The error code form does not throw when the folder is missing; the list just stays empty.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".tmj") maps.push_back(it->path());
    }
    // Directory order is not fixed, so sorting keeps the run the same from one machine to the
    // next.
    std::sort(maps.begin(), maps.end());
    return maps;
}

// Every level a designer may open must open in Tiled itself: its own renderer draws each shipped map
// (and this folder's fixtures) without a display.
TEST(TiledEditor, EveryMapOpensInTiled) {
    std::vector<fs::path> maps = mapsUnder(PAWLINE_ASSETS_DIR);
    for (auto& m : mapsUnder(fs::path(PAWLINE_TEST_DATA_DIR) / "assets")) maps.push_back(m);
    if (maps.empty()) GTEST_SKIP() << "no maps yet";
    ASSERT_TRUE(testing_support::onPath("tmxrasterizer"))
        << "tmxrasterizer is missing: scripts/setup.sh installs the tiled package";
    // Set before the renderer is started, so that the child process inherits it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path out = fs::temp_directory_path() / ("pawline_tmx_" + std::to_string(::getpid()));
    fs::create_directories(out);
    for (const fs::path& map : maps) {
        SCOPED_TRACE(map.string());
        const fs::path png = out / (map.stem().string() + ".png");
        // Maps with the same stem share one output name, so an older image must not pass for this
        // map's.
        fs::remove(png);
        const pid_t pid = testing_support::spawnOn({"tmxrasterizer", map.string(), png.string()}, "");
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "tmxrasterizer could not render it";
        EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0);
    }
    fs::remove_all(out);
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runProgram(const std::vector<std::string>& args) {
    const pid_t pid = testing_support::spawnOn(args, "");
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The Tiled files in assets/Tiled cover what the game has today: exporting again gives the same files
// (their pictures may move on with the game's art: `make tiled` draws them again), and every template a
// shipped map names has its Tiled template.
TEST(TiledEditor, TheExportedTilesetAndTemplatesAreTheGamesOwn) {
    const fs::path out = fs::temp_directory_path() / ("pawline_export_" + std::to_string(::getpid()));
    fs::remove_all(out);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(runProgram({PAWLINE_BINARY, "--export-tiled", out.string()}), 0);
    const fs::path shipped = fs::path(PAWLINE_ASSETS_DIR) / "Tiled";
    auto filesUnder = [](const fs::path& dir) {
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) files.push_back(fs::relative(it->path(), dir).generic_string());
        std::sort(files.begin(), files.end());
        return files;
    };
    EXPECT_EQ(filesUnder(out), filesUnder(shipped))
        << "assets/Tiled is not what the game exports: run `make tiled`";
    EXPECT_EQ(readText(out / "templates" / "Dog.tx"), readText(shipped / "templates" / "Dog.tx"));
    for (const fs::path& map : mapsUnder(PAWLINE_ASSETS_DIR)) {
        const auto doc = nlohmann::json::parse(readText(map));
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& layers) {
            for (auto& layer : layers) {
                if (layer.contains("layers")) walk(layer["layers"]);
                for (auto& o : layer.value("objects", nlohmann::json::array())) {
                    const std::string type = o.value("type", std::string());
                    if (type.rfind("Prefabs/", 0) == 0) {
                        EXPECT_TRUE(fs::exists(shipped / "templates" / (type.substr(8) + ".tx")))
                            << map << ": " << type;
                    }
                }
            }
        };
        walk(doc["layers"]);
    }
    fs::remove_all(out);
}

// Tiled's own renderer draws a shipped map, placed from the templates, much as the game draws its first
// frame: the pictures land where the game draws the same things, in the same colours. (Tiled 1.8's
// tmxrasterizer does not read XML templates itself, so the test writes them into a copy of the map first,
// as Tiled's "detach templates" does.)
TEST(TiledEditor, TiledDrawsAShippedMapAsTheGameDoes) {
    if (!testing_support::onPath("tmxrasterizer")) GTEST_SKIP() << "no tmxrasterizer";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = fs::temp_directory_path() / ("pawline_tmx_compare_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path map = fs::path(PAWLINE_ASSETS_DIR) / "Levels" / "Level1.tmj";
    nlohmann::json doc = nlohmann::json::parse(readText(map));
    int templated = 0;
    for (auto& layer : doc["layers"]) {
        for (auto& o : layer["objects"]) {
            if (!o.contains("template")) continue;
            ++templated;
            std::string error;
            auto tpl =
                readTiledTemplate(map.parent_path() / o["template"].get<std::string>(), "template", error);
            ASSERT_TRUE(tpl) << error;
            o = mergeTiledTemplate(o, *tpl);
            o.erase("template");
        }
    }
    EXPECT_GT(templated, 0) << "the shipped map places its objects from the Tiled templates";
    for (auto& ts : doc["tilesets"])
        ts["source"] = (fs::path(PAWLINE_ASSETS_DIR) / "Tiled" / "pawline.tsj").string();
    const fs::path detached = dir / "Detached.tmj";
    std::ofstream(detached) << doc.dump();
    ASSERT_EQ(runProgram({"tmxrasterizer", detached.string(), (dir / "tiled.png").string()}), 0);
    ASSERT_EQ(runProgram({PAWLINE_BINARY, "--headless", "--data-dir", (dir / "data").string(), "--level",
                          map.string(), "--frames", "1", "--screenshot", (dir / "game.png").string()}),
              0);
    testing_support::Picture tiled(dir / "tiled.png"), game(dir / "game.png");
    ASSERT_TRUE(tiled.ok() && game.ok());
    // Map pixels (32 a unit, origin top-left) to the game's (48 a unit, the origin at the centre).
    int compared = 0, alike = 0;
    for (int y = 0; y < tiled.height(); y += 2) {
        for (int x = 0; x < tiled.width(); x += 2) {
            if (tiled.alpha(x, y) < 250) continue;
            const int gx = static_cast<int>((x - tiled.width() / 2.0) * 1.5 + game.width() / 2.0);
            const int gy = static_cast<int>((y - tiled.height() / 2.0) * 1.5 + game.height() / 2.0);
            if (gx < 0 || gx >= game.width() || gy < 200 || gy >= game.height()) continue;  // under the HUD
            const auto a = tiled.rgb(x, y), b = game.rgb(gx, gy);
            ++compared;
            alike += std::abs(a[0] - b[0]) < 60 && std::abs(a[1] - b[1]) < 60 && std::abs(a[2] - b[2]) < 60;
        }
    }
    EXPECT_GT(compared, 2000) << "Tiled drew the level's pictures";
    EXPECT_GT(alike, compared * 7 / 10) << alike << " of " << compared << " pixels alike";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
