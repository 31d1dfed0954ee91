// A second process for the kill test: the game played as a player plays it, from the loading screen into
// the classic level the saved progress names, its solution (tests/levels/classic/<n>.json) drawn, the win
// taken with the Next button, and on through the loading screen to the next level, for a number of wins.
// It prints "won <level> <coins>" after each win has been taken, and is killed at any moment.
//
//   session_player DATA_DIR WINS

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_app.h"
#include "app/input_script.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/store/int_store.h"
#include "rescue/game_controller.h"
#include "rescue/ui_manager.h"

namespace pawline {
namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "session_player: %s\n", message.c_str());
    std::exit(1);
}

std::vector<ScriptEvent> solutionOf(int level) {
    const std::string file =
        std::string(PAWLINE_SOLUTIONS_DIR) + "/classic/" + std::to_string(level + 1) + ".json";
    std::string error;
    auto doc = readJsonFile(file, file, error);
    if (doc && doc->is_object()) doc = (*doc)["events"];
    auto events = doc ? parseInputScript(*doc, error) : std::nullopt;
    if (!events) fail(error);
    return *events;
}

bool won(World& world) {
    for (auto* controller : world.findObjectsOfType<GameController>())
        return controller->currentState == GameController::STATE::FINISH;
    return false;
}

}  // namespace
}  // namespace pawline

int main(int argc, char** argv) {
    using namespace pawline;
    if (argc != 3) fail("usage: session_player DATA_DIR WINS");
    const int wins = std::atoi(argv[2]);
    RunOptions options;
    options.headless = true;
    options.scene = "Loading";
    options.dataDir = argv[1];
    options.offline = true;
    UIManager::sceneIndex = 1;
    GameApp app(options);
    std::string error;
    if (!app.setUp(error)) fail(error);
    World& world = app.world();
    IntStore* store = world.service<IntStore>();
    if (!store) fail("no saved progress");
    for (int w = 0; w < wins; ++w) {
        // Through the loading screen into the level.
        int frame = 0;
        for (; frame < 60 * 30 && world.sceneName() != "Level"; ++frame) world.frame(frameSeconds);
        if (world.sceneName() != "Level") fail("the loading screen did not lead to the level");
        const int level = store->getInt("CurrentLevel");
        ScriptPlayer player(solutionOf(level));
        Input* input = inputOf(world);
        bool down = false;
        for (frame = 0; !(player.finished() && won(world)); ++frame) {
            if (frame > 60 * 60) fail("level " + std::to_string(level + 1) + " was not won");
            for (const ScriptEvent& e : player.due((frame + 1) * static_cast<double>(frameSeconds))) {
                const Camera* camera = Camera::main(world);
                if (!camera || !e.inWorld) continue;
                const Vec3 p = camera->worldToScreen({e.position.x, e.position.y, 0.0f});
                if (e.type == ScriptEvent::Type::down) down = true;
                if (e.type == ScriptEvent::Type::up) down = false;
                if (input) input->injectPointer(down, {p.x, p.y});
            }
            world.frame(frameSeconds);
        }
        // The win card's Next button: the reward is paid and the next level saved.
        for (int i = 0; i < 60 * 3; ++i) world.frame(frameSeconds);
        auto managers = world.findObjectsOfType<UIManager>();
        if (managers.empty()) fail("no UIManager in the level");
        managers.front()->NextLevel();
        while (world.sceneName() == "Level") {
            if (++frame > 60 * 90) fail("the Next button did not leave the level");
            world.frame(frameSeconds);
        }
        std::printf("won %d %d\n", level + 1, store->getInt("coins"));
        std::fflush(stdout);
    }
    return 0;
}
