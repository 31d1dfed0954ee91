/*
 * Installs input, tweens, rendering and UI into one world, loads a scene through the content
 * folder, steps it and then checks the log, the tweens and a drawn picture. The scene table and
 * builder are set before the load that relies on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/install.h"
#include "platform/render/install.h"
#include "platform/render/renderer.h"
#include "platform/tween/install.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/install.h"

namespace pawline {
namespace {

// The showcase scene builds from its file with every presentation component, runs without a single error
// and draws; PAWLINE_SHOWCASE_SHOT names a PNG to look at.
TEST(Showcase, LoadsRunsAndDrawsWithoutErrors) {
    World world;
    Content content;
    content.addFolder(PAWLINE_ASSETS_DIR);
    installInput(world, content);
    installTween(world, content);
    std::string error;
    RenderOptions options;
    // The frames stepped below are not drawn automatically; the picture is requested once, by the
    // screenshot.
    options.autoRender = false;
    Renderer* renderer = installRender(world, content, options, error);
    ASSERT_NE(renderer, nullptr) << error;
    installUi(world, content);
    world.setSceneTable({"Showcase"});
    world.setSceneBuilder([&content](World& w, const std::string& name, std::string& why) {
        return content.buildScene(w, name, why);
    });
    ASSERT_TRUE(world.loadSceneNow("Showcase", error)) << error;
    // 75 steps of 1/60 s make 1.25 s of game time, and a tween must still be running at that
    // point.
    for (int i = 0; i < 75; ++i) world.frame(1.0f / 60.0f);
    for (const auto& entry : world.log().entries()) {
        EXPECT_NE(entry.level, Log::Level::error) << entry.message;
    }
    EXPECT_GT(tweens(world)->activeCount(), 0u);
    const char* shot = std::getenv("PAWLINE_SHOWCASE_SHOT");
    const std::string file =
        shot ? shot : (std::filesystem::temp_directory_path() / "pawline_showcase.png").string();
    ASSERT_TRUE(renderer->screenshot(world, file, error)) << error;
    EXPECT_GT(renderer->painter().trianglesThisFrame(), 5000u);
    // A picture is kept only where the environment variable named its path.
    if (!shot) std::filesystem::remove(file);
}

}  // namespace
}  // namespace pawline
