// Feeds damaged content to the loaders the way a level designer's typo or a broken download would reach
// them: the bytes are a whole file, as shipped files are (the seeds). Built three times, one target per
// kind of file (PAWLINE_FUZZ_KIND):
//
//   scene   — a scene file ({"objects": [...]}) or a template (one object), built into the game's world
//             with every component of the game registered, then played for a few frames;
//   tiled   — a level drawn in Tiled (.tmj), read as a template and placed in the world the same way;
//   script  — a runner's input script (a JSON array of timed events), read as the runner reads it, parsed
//             and played out.
//
// For scene and tiled, the bytes may hold further files after lines of "---": templates Prefabs/F0,
// Prefabs/F1 and so on, which the first file and each other may place (templates fanning out).
//
// Whatever the bytes, the loader must never crash, abort or leak, and a file it refuses must give one
// error line naming the file. Each error goes to the game's log as the game logs a level it cannot load,
// and the state dump of what was loaded is written, as the level tools write it.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/game_app.h"
#include "app/input_script.h"
#include "platform/content/content.h"
#include "platform/content/state_dump.h"
#include "platform/core/world.h"

namespace {

namespace fs = std::filesystem;
using namespace pawline;

enum class Kind { scene, tiled, script };
constexpr Kind kind = Kind::PAWLINE_FUZZ_KIND;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// One line, naming the file it is about, and text a JSON dump can hold (the library throws otherwise).
void requireErrorLine(const std::string& error, const std::string& file) {
    (void)nlohmann::json(error).dump();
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
    /// The state dump, as the runner writes it with --dump-state: it must never throw.
    void dump() { (void)StateDump::dump(world()).dump(2); }
    /// Writes the templates after the first file's "---" lines as Prefabs/F0, F1, ...; returns the first.
    std::string_view writeTemplates(std::string_view all) {
        static constexpr std::string_view separator = "\n---\n";
        size_t end = all.find(separator);
        const std::string_view first = all.substr(0, end);
        for (int n = 0; end != std::string_view::npos && n < 64; ++n) {
            const size_t start = end + separator.size();
            end = all.find(separator, start);
            const std::string_view part =
                all.substr(start, end == std::string_view::npos ? end : end - start);
            write("Prefabs/F" + std::to_string(n) + ".json", reinterpret_cast<const uint8_t*>(part.data()),
                  part.size());
            templates.push_back(dir / ("Prefabs/F" + std::to_string(n) + ".json"));
        }
        return first;
    }
    void removeTemplates() {
        std::error_code ec;
        for (auto& file : templates) fs::remove(file, ec);
        templates.clear();
    }
    std::vector<fs::path> templates;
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

void loadScene(std::string_view file) {
    Game& g = game();
    g.write("Scenes/Fuzz.json", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    std::string error;
    if (g.world().loadSceneNow("Fuzz", error)) {
        g.play(3);
    } else {
        requireErrorLine(error, "Scenes/Fuzz.json");
        g.world().log().error("cannot load the scene: " + error);
    }
    g.dump();
    g.clear();
    g.world().log().clear();
}

void loadTemplate(std::string_view file, const char* extension) {
    Game& g = game();
    g.write(std::string("Prefabs/Fuzz") + extension, reinterpret_cast<const uint8_t*>(file.data()),
            file.size());
    std::string error;
    if (auto prefab = g.content->loadPrefab("Prefabs/Fuzz", error)) {
        g.clear();
        g.world().instantiate(*prefab);
        g.play(3);
    } else {
        requireErrorLine(error, std::string("Prefabs/Fuzz") + extension);
        g.world().log().error("cannot load the level: " + error);
    }
    g.dump();
    g.clear();
    g.world().log().clear();
    std::error_code ec;
    fs::remove(g.dir / (std::string("Prefabs/Fuzz") + extension), ec);
}

void playScript(const uint8_t* data, size_t size) {
    // Read from a file as the runner reads it: the errors of reading JSON quote the bytes where it stopped.
    Game& g = game();
    g.write("Fuzz.script.json", data, size);
    std::string error;
    auto doc = readJsonFile(g.dir / "Fuzz.script.json", "Fuzz.script.json", error);
    if (!doc) {
        requireErrorLine(error, "Fuzz.script.json");
        return;
    }
    auto events = parseInputScript(doc->is_object() ? doc->value("events", nlohmann::json()) : *doc, error);
    if (!events) {
        require(!error.empty() && error.find('\n') == std::string::npos);
        (void)nlohmann::json(error).dump();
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
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    switch (kind) {
        case Kind::scene: {
            // A scene file holds {"objects": ...}; anything else is read as a template.
            const std::string_view first = game().writeTemplates(bytes);
            if (first.find("\"objects\"") != std::string_view::npos) {
                loadScene(first);
            } else {
                loadTemplate(first, ".json");
            }
            game().removeTemplates();
            break;
        }
        case Kind::tiled:
            loadTemplate(game().writeTemplates(bytes), ".tmj");
            game().removeTemplates();
            break;
        case Kind::script:
            playScript(data, size);
            break;
    }
    return 0;
}
