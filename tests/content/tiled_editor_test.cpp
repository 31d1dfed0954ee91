/*
 * Runs Tiled's command-line renderer, tmxrasterizer, on each .tmj map under the shipped assets and
 * the test data, and expects a clean exit and a PNG that is not empty. mapsUnder() collects the
 * files, and the test skips if there are none.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace pawline
