// Feeds damaged content to the loaders the way a level designer's typo or a broken download would reach
// them: the bytes are a whole file, as shipped files are (the seeds). Built three times, one target per
// kind of file (PAWLINE_FUZZ_KIND):
//
//   scene   — a scene file ({"objects": [...]}) or a template (one object), built into the game's world
//             with every component of the game registered, then played for a few frames;
//   tiled   — a level drawn in Tiled (.tmj), read as a template and placed in the world the same way;
//   script  — a runner's input script (a JSON array of timed events), parsed and played out.
//
// Whatever the bytes, the loader must never crash, abort or leak, and a file it refuses must give one
// error line naming the file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "app/game_app.h"
#include "app/input_script.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

namespace {

namespace fs = std::filesystem;
using namespace pawline;

enum class Kind { scene, tiled, script };
constexpr Kind kind = Kind::PAWLINE_FUZZ_KIND;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// One line, naming the file it is about.
void requireErrorLine(const std::string& error, const std::string& file) {
    if (error.empty() || error.find('\n') != std::string::npos || error.find(file) == std::string::npos) {
        std::fprintf(stderr, "content_fuzz: error message not one line naming %s: %s\n", file.c_str(),
                     error.c_str());
        __builtin_trap();
    }
}

/// The game's world with a folder of its own for the file under test, searched before the shipped content
/// (so the file may place the game's templates). Made once: building the game is slow.
struct Game {
    fs::path dir;
    std::unique_ptr<GameApp> app;
    Content* content = nullptr;

    Game() {
        dir = fs::temp_directory_path() / ("pawline_content_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Scenes");
        fs::create_directories(dir / "Prefabs");
        std::ofstream(dir / "Scenes" / "FuzzEmpty.json") << "{\"objects\": []}";
        RunOptions options;
        options.headless = true;
        options.scene = "FuzzEmpty";
        options.dataDir = (dir / "data").string();
        options.assetDirs = {dir.string()};
        options.offline = true;
        app = std::make_unique<GameApp>(options);
        std::string error;
        if (!app->setUp(error)) {
            std::fprintf(stderr, "content_fuzz: %s\n", error.c_str());
            std::exit(1);
        }
        content = app->world().service<Content>();
        if (!content) std::exit(1);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("pawline_content_fuzz_" + std::to_string(::getpid())),
                           ec);
        });
    }
    void write(const fs::path& file, const uint8_t* data, size_t size) {
        std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    World& world() { return app->world(); }
    /// Back to the empty scene: whatever the file made is gone.
    void clear() {
        std::string error;
        require(world().loadSceneNow("FuzzEmpty", error));
    }
    void play(int frames) {
        for (int i = 0; i < frames; ++i) world().frame(1.0f / 60.0f);
    }
};

Game& game() {
    static Game instance;
    return instance;
}

void loadScene(const uint8_t* data, size_t size) {
    Game& g = game();
    g.write("Scenes/Fuzz.json", data, size);
    std::string error;
    if (g.world().loadSceneNow("Fuzz", error)) {
        g.play(3);
    } else {
        requireErrorLine(error, "Scenes/Fuzz.json");
    }
    g.clear();
}

void loadTemplate(const uint8_t* data, size_t size, const char* extension) {
    Game& g = game();
    g.write(std::string("Prefabs/Fuzz") + extension, data, size);
    std::string error;
    if (auto prefab = g.content->loadPrefab("Prefabs/Fuzz", error)) {
        g.clear();
        g.world().instantiate(*prefab);
        g.play(3);
        g.clear();
    } else {
        requireErrorLine(error, std::string("Prefabs/Fuzz") + extension);
    }
    std::error_code ec;
    fs::remove(g.dir / (std::string("Prefabs/Fuzz") + extension), ec);
}

void playScript(const uint8_t* data, size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return;  // the runner reads the file first; reading JSON is fuzzed elsewhere
    std::string error;
    auto events = parseInputScript(doc, error);
    if (!events) {
        require(!error.empty() && error.find('\n') == std::string::npos);
        return;
    }
    ScriptPlayer player(std::move(*events));
    // Frame by frame for a minute of game time at most, as the runner plays it.
    for (int frame = 0; frame < 3600 && !player.finished(); ++frame) {
        for (const ScriptEvent& e : player.due(frame / 60.0)) require(e.t >= 0.0 || e.t < 0.0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    switch (kind) {
        case Kind::scene:
            // A scene file holds {"objects": ...}; anything else is read as a template.
            if (std::string_view(reinterpret_cast<const char*>(data), size).find("\"objects\"") !=
                std::string_view::npos) {
                loadScene(data, size);
            } else {
                loadTemplate(data, size, ".json");
            }
            break;
        case Kind::tiled:
            loadTemplate(data, size, ".tmj");
            break;
        case Kind::script:
            playScript(data, size);
            break;
    }
    return 0;
}
