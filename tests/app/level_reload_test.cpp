#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/game_runs.h"
#include "support/virtual_display.h"

// `pawline --level FILE` in a window: saving the map restarts the level as it now is.
namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::VirtualDisplay;

TEST(LevelReload, SavingTheMapRestartsTheLevelInTheWindow) {
    if (!testing_support::canDriveWindows()) GTEST_SKIP() << "no Xvfb";
    VirtualDisplay display;
    ASSERT_TRUE(display.start(330)) << "cannot start Xvfb";
    const fs::path dir = testing_support::scratchDir("reload");
    fs::create_directories(dir / "Levels");
    const fs::path map = dir / "Levels" / "Level1.tmj";
    fs::copy_file(fs::path(PAWLINE_TEST_DATA_DIR) / "../../examples/Levels/Level1.tmj", map);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const pid_t pid = testing_support::spawnOn(
        {PAWLINE_BINARY, "--level", map.string(), "--data-dir", (dir / "data").string(), "--seconds", "3",
         "--dump-state", (dir / "dump.json").string()},
        display.name);
    ASSERT_GT(pid, 0);
    // The game has read the map once its log is open; the map is saved again from then on.
    for (int i = 0; i < 600 && !fs::exists(dir / "data" / "pawline.log"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    json level = json::parse(testing_support::readText(map));
    level["layers"][0]["objects"][2]["x"] = 288;  // the hive moves from (-3, 5) to (3, 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(map) << level.dump(1);
    ASSERT_EQ(testing_support::exitStatusOf(pid), 0);

    const auto r = testing_support::readDump(dir / "dump.json");
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_NEAR(r.object("Level1(Clone)/Level/Hive")["position"][0].get<double>(), 3.0, 1e-4);
    bool restarted = false;
    for (auto& line : r.dump["log"])
        restarted |= line["message"].get<std::string>().find("is played again") != std::string::npos;
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(r.dump["errors"].empty());
}

}  // namespace
}  // namespace pawline
