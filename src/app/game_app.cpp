#include "app/game_app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/demo_components.h"
#include "platform/content/content.h"
#include "platform/content/state_dump.h"
#include "platform/core/world.h"
#include "platform/store/int_store.h"
#include "platform/store/prefs.h"

#ifndef PAWLINE_BUILTIN_ASSETS
#define PAWLINE_BUILTIN_ASSETS "assets"
#endif

namespace pawline {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double headlessFrame = 1.0 / 60.0;

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "pawline";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/pawline";
    return fs::path(".pawline");
}

std::optional<json> readJsonFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = file + ": " + what;
        return std::nullopt;
    }
}

}  // namespace

const std::vector<std::string>& GameApp::buildScenes() {
    static const std::vector<std::string> scenes = {"Home", "Level", "Loading", "ViduReRivar"};
    return scenes;
}

GameApp::GameApp(RunOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The store goes with the world; nothing may reach it after that.
    Prefs::use(nullptr);
}

std::string GameApp::chooseFirstScene(std::string& error) const {
    const auto& table = world_->sceneTable();
    if (options_.sceneIndex >= 0) {
        if (options_.sceneIndex >= static_cast<int>(table.size())) {
            error = "no scene has build index " + std::to_string(options_.sceneIndex);
            return {};
        }
        return table[static_cast<size_t>(options_.sceneIndex)];
    }
    if (!options_.scene.empty()) return options_.scene;
    // The home screen is the start; until its scene exists the demo scenes stand in.
    for (const char* candidate : {"Home", "Sandbox", "Showcase", "CoreDemo"}) {
        std::string ignored;
        if (content_->resolve(std::string("Scenes/") + candidate, ".json", ignored)) return candidate;
    }
    return "Home";
}

bool GameApp::setUp(std::string& error) {
    world_ = std::make_unique<World>();
    World& world = *world_;
    world.random().setSeed(options_.seed);

    content_ = std::make_shared<Content>();
    for (auto& dir : options_.assetDirs) {
        if (!fs::is_directory(dir)) {
            error = "--assets: no folder " + dir;
            return false;
        }
        content_->addFolder(dir);
    }
    content_->addFolder(PAWLINE_BUILTIN_ASSETS);
    world.setService(content_);
    registerDemoComponents(content_->components());

    // Saved progress.
    const fs::path dataDir = options_.dataDir.empty() ? defaultDataDir() : fs::path(options_.dataDir);
    std::shared_ptr<IntStore> store = IntStore::open(dataDir / "prefs.db", world.log());
    for (auto& [key, value] : options_.presets) store->setInt(key, value);
    world.setService(store);
    Prefs::use(store.get());
    StateDump::addSection("prefs", [](World& w) {
        json prefs = json::object();
        if (auto* s = w.service<IntStore>()) {
            for (auto& [key, value] : s->all()) prefs[key] = value;
        }
        return prefs;
    });

    // Scenes: the game's build table, then every other scene file (demos, tests) after it.
    std::vector<std::string> table = buildScenes();
    for (auto& name : content_->sceneNames()) {
        if (std::find(table.begin(), table.end(), name) == table.end()) table.push_back(name);
    }
    world.setSceneTable(table);
    world.setSceneBuilder([content = content_](World& w, const std::string& name, std::string& err) {
        return content->buildScene(w, name, err);
    });

    if (!options_.scriptFile.empty()) {
        auto doc = readJsonFile(options_.scriptFile, error);
        if (!doc) return false;
        std::string why;
        auto events = parseInputScript(*doc, why);
        if (!events) {
            error = options_.scriptFile + ": " + why;
            return false;
        }
        if (!events->empty()) runSeconds_ = std::max(runSeconds_, events->back().t + 1.0);
        script_.emplace(std::move(*events));
    }
    if (options_.seconds >= 0) runSeconds_ = options_.seconds;

    const std::string first = chooseFirstScene(error);
    if (first.empty()) return false;
    if (world.sceneIndexOf(first) < 0) {
        error = "unknown scene '" + first + "'";
        return false;
    }
    std::string why;
    if (!world.loadSceneNow(first, why)) {
        error = "scene '" + first + "': " + why;
        return false;
    }
    return true;
}

bool GameApp::applyScriptEvents(double now, std::string& error) {
    if (!script_) return true;
    for (const ScriptEvent& e : script_->due(now)) {
        if (e.type == ScriptEvent::Type::click && !world_->findByPath(e.object)) {
            error = options_.scriptFile + ": click at t=" + std::to_string(e.t) + ": no object at path '" +
                    e.object + "'";
            return false;
        }
    }
    return true;
}

bool GameApp::shouldStop(long framesRun) const {
    if (options_.frames >= 0) return framesRun >= options_.frames;
    return framesRun * headlessFrame >= runSeconds_ - 1e-9;
}

int GameApp::run(std::string& error) {
    long framesRun = 0;
    while (!shouldStop(framesRun)) {
        if (!applyScriptEvents(framesRun * headlessFrame, error)) return 2;
        world_->frame(static_cast<float>(headlessFrame));
        ++framesRun;
    }
    return finish(error);
}

int GameApp::finish(std::string& error) {
    if (!options_.dumpFile.empty()) {
        std::ofstream out(options_.dumpFile, std::ios::binary | std::ios::trunc);
        out << StateDump::dump(*world_).dump(2) << "\n";
        if (!out) {
            error = "cannot write the state dump to " + options_.dumpFile;
            return 1;
        }
    }
    return 0;
}

}  // namespace pawline
