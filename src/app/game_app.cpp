/*
 * Builds a game world from the run options and drives it to the end of the run. setUp has to
 * succeed before run is called: it makes the world, log, content, platform systems, saved
 * progress, scene table and input script, then loads the first scene. run picks the Tiled export,
 * a fixed-step loop without a window, or the window's host loop. Both loops feed due script events
 * to the input, advance the world by one frame and count it. A run that was not broken off by a
 * script error goes through finish, which writes the requested outputs and decides the exit
 * status.
 */
#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/demo_components.h"
#include "app/dump_sections.h"
#include "app/tiled_export.h"
#include "app/window_memory.h"
#include "drawing/drawing_components.h"
#include "meta/meta_components.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/haptics.h"
#include "platform/audio/install.h"
#include "platform/content/content.h"
#include "platform/content/page_hooks.h"
#include "platform/content/state_dump.h"
#include "platform/core/crash_report.h"
#include "platform/core/game_object.h"
#include "platform/core/host_loop.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/input/install.h"
#include "platform/physics/install.h"
#include "platform/render/install.h"
#include "platform/render/renderer.h"
#include "platform/render/text_cache.h"
#include "platform/render/window_target.h"
#include "platform/services/app_lifecycle.h"
#include "platform/services/app_settings.h"
#include "platform/services/application.h"
#include "platform/services/game_files.h"
#include "platform/services/install.h"
#include "platform/services/url_opener.h"
#include "platform/store/int_store.h"
#include "platform/store/prefs.h"
#include "platform/tween/install.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/install.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_system.h"
#include "rescue/rescue_components.h"
#include "services/services_components.h"
#include "smash/smash_components.h"

#ifndef PAWLINE_VERSION
// Used when the build does not define a version of its own.
#define PAWLINE_VERSION "0"
#endif

namespace pawline {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double headlessFrame = 1.0 / 60.0;

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. A variable that
// is set but empty counts as unset; otherwise the path would begin at "/pawline" or be relative by
// accident.
fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "pawline";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/pawline";
    return fs::path(".pawline");
}

// A folder of its own for a run that must leave the player's progress alone (the demo).
fs::path scratchDataDir() {
    // mkdtemp overwrites the six X characters in place and creates the folder, so it needs a
    // writable string and the result is read back from the same one. If it fails, a fixed name is
    // returned, which is not created here.
    std::string pattern = (fs::temp_directory_path() / "pawline-demo-XXXXXX").string();
    if (mkdtemp(pattern.data())) return pattern;
    return fs::temp_directory_path() / "pawline-demo";
}

}  // namespace

std::string GameApp::version() {
    return PAWLINE_VERSION;
}

// Prefers the files findGameFiles locates. With PAWLINE_BUILTIN_ASSETS defined, a failed search
// falls back to that path and clears the error, so success can come with an empty fonts path,
// which setUp tests for.
bool GameApp::findContent(fs::path& content, fs::path& fonts, std::string& error) {
    GameFiles files;
    if (findGameFiles(files, error)) {
        content = files.content;
        fonts = files.fonts;
        return true;
    }
#ifdef PAWLINE_BUILTIN_ASSETS
    // A build that carries its content inside itself (the browser's preloaded files).
    content = PAWLINE_BUILTIN_ASSETS;
    fonts.clear();
    error.clear();
    return true;
#else
    return false;
#endif
}

// The position in this list is the build index that --scene-index uses: 1 is "Level". Reordering
// or inserting names changes what existing indices mean. The list is static so that the returned
// reference stays valid.
const std::vector<std::string>& GameApp::buildScenes() {
    static const std::vector<std::string> scenes = {"Home", "Level", "Loading", "ViduReRivar"};
    return scenes;
}

// Changes the options before an app is made from them. Apart from the headless and demo flags it
// fills in what was left open, so a scene, script, length, data folder or screenshot the user
// chose is kept.
void GameApp::useHeadlessDemo(RunOptions& options) {
    options.headless = true;
    options.demo = true;
    // The demo plays from a fresh start and never touches the player's own progress.
    if (options.dataDir.empty()) options.dataDir = scratchDataDir().string();
    fs::path content, fonts;
    std::string error;
    // The content search comes last in the condition, so it is skipped when the user has chosen
    // what to run. Its error is dropped because setUp searches again and reports the failure
    // there.
    if (options.scene.empty() && options.sceneIndex < 0 && options.scriptFile.empty() &&
        findContent(content, fonts, error)) {
        // The start of the game: the home screen, a look at the levels, Play, the loading screen, the level.
        options.scriptFile = (content / "Scripts" / "DemoHome.json").string();
        // Set explicitly because setUp lets options.seconds replace the length it works out from
        // the script. At 60 frames a second this makes 1200 frames, unless the game quits sooner.
        if (options.seconds < 0 && options.frames < 0) options.seconds = 20.0;
        // The ads it meets close at the end of their countdowns, as a player would close them.
        const bool closingChosen = std::any_of(options.appSettings.begin(), options.appSettings.end(),
                                               [](const auto& s) { return s.first == "ads.auto-close"; });
        if (!closingChosen) options.appSettings.emplace_back("ads.auto-close", "true");
    }
    // Naming a screenshot file also makes installPlatform choose the offscreen backend; with no
    // file a headless run has no renderer to save from.
    if (options.screenshotFile.empty()) {
        std::error_code ec;
        // The error_code overload keeps a failure here from throwing.
        fs::create_directories(options.dataDir, ec);
        options.screenshotFile = (fs::path(options.dataDir) / "demo.png").string();
    }
}

// Gives one line such as "demo: 1200 frames: 'Home' -> 'Loading' -> 'Level'; ...". The scene names
// come from runHeadless, the loop that records them.
std::string GameApp::demoSummary() const {
    std::string scenes;
    for (const std::string& name : scenesVisited_) scenes += (scenes.empty() ? "'" : " -> '") + name + "'";
    return "demo: " + std::to_string(world_->time().frameCount) + " frames: " + scenes +
           "; the last frame is in " + options_.screenshotFile;
}

GameApp::GameApp(RunOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The store goes with the world; nothing may reach it after that.
    Prefs::use(nullptr);
}

// Returns an empty string, with error filled, for an index outside the table. It reads the world's
// scene table, so that must be set first. A name given by --scene is passed on unchecked; setUp
// looks it up afterwards.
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
    return "Home";
}

// Stops at the first step that fails and returns false, leaving the world half built, so run must
// not follow a failure. Later steps lean on earlier ones: the platform needs the content, the
// script's presets need the store, and choosing a scene needs the scene table.
bool GameApp::setUp(std::string& error) {
    world_ = std::make_unique<World>();
    World& world = *world_;
    // A player's launches each play their own bees; runs without a window stay repeatable.
    if (!options_.headless && !options_.seedGiven) {
        // Written back into the options because installPlatform hands the same seed to the
        // simulated ads, and the log line below reports it.
        options_.seed =
            static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    world.random().setSeed(options_.seed);
    if (!options_.levelFile.empty()) {
        // A map played from its file: its set's scene and level, saved progress of its own (the player's
        // stays as it was), and the command line's --set still wins.
        level_ = LevelUnderTest::open(options_.levelFile, error);
        if (!level_) return false;
        options_.scene = level_->scene();
        // The level's presets go in front because setInt runs through the list in order and the
        // last write stays: with K=3 from the level and --set K=5, the store ends with 5.
        options_.presets.insert(options_.presets.begin(), level_->presets().begin(), level_->presets().end());
        if (options_.dataDir.empty()) options_.dataDir = (defaultDataDir() / "level-runs").string();
    }

    // Read after the level block, which may just have chosen a folder for level runs.
    const fs::path dataDir = options_.dataDir.empty() ? defaultDataDir() : fs::path(options_.dataDir);
    world.log().setEcho(options_.verbose);
    // A seed taken from the clock is told, so that a run worth seeing again can be replayed with --seed.
    if (!options_.headless && !options_.seedGiven)
        world.log().info("Random seed " + std::to_string(options_.seed));
    // A log file that cannot be opened does not stop the game; the reason is shown with --verbose.
    // The crash report needs the open file's descriptor, so it is installed inside this branch.
    if (std::string why; logFile_.open(dataDir, why)) {
        world.log().setSink([this](Log::Level level, std::string_view line) { logFile_.write(level, line); });
        if (options_.crashReport) installCrashReport(logFile_.descriptor());
    } else if (options_.verbose) {
        std::fprintf(stderr, "pawline: %s\n", why.c_str());
    }
    // Heads the file only: the game's own log (what tests and the dump read) stays the game's.
    logFile_.write(Log::Level::info, "Pawline " + version());

    // Shared ownership: this app, the world's services and the scene builder below each hold the
    // content.
    content_ = std::make_shared<Content>();
    for (auto& dir : options_.assetDirs) {
        // A mistyped folder is reported here; otherwise the run would go on with the built-in
        // content and the mistake would be hard to notice.
        if (!fs::is_directory(dir)) {
            error = "--assets: no folder " + dir;
            return false;
        }
        content_->addFolder(dir);
    }
    fs::path builtIn, fonts;
    if (!findContent(builtIn, fonts, error)) return false;
    content_->addFolder(builtIn.string());
    if (!fonts.empty()) TextCache::addFontFolder(fonts.string());
    world.setService(content_);
    if (level_) level_->install(*content_);
    // A level that cannot be played is a real error: on standard error at once, and in the dump.
    content_->onProblem([](const Content::Problem& problem) {
        std::fprintf(stderr, "pawline: %s\n", problem.message.c_str());
    });
    // The callback keeps a plain pointer, so a dump must be made while the content is alive;
    // finish does so while content_ still holds it.
    StateDump::addSection("errors", [content = content_.get()](World&) {
        json out = json::array();
        for (auto& p : content->problems()) out.push_back({{"file", p.file}, {"message", p.message}});
        return out;
    });
    if (!installPlatform(error)) return false;
    // All these registrations run before loadSceneNow below, so the registry is filled by the time
    // a scene is built from the content.
    registerDemoComponents(content_->components());
    registerMetaComponents(content_->components());
    registerRescueComponents(content_->components());
    registerDrawingComponents(content_->components());
    registerServicesComponents(content_->components());
    registerSmashComponents(content_->components());
    registerMetaActions(uiActionsOf(world));
    registerSmashActions(uiActionsOf(world));

    // Saved progress.
    std::shared_ptr<IntStore> store = IntStore::open(dataDir / "prefs.db", world.log());
    // Presets are written into the store itself, over values saved by earlier runs, and before the
    // first scene loads, so its objects already see them.
    for (auto& [key, value] : options_.presets) store->setInt(key, value);
    world.setService(store);
    // Prefs gets a plain pointer and does not share ownership, which is why the destructor resets
    // it.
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
    // Extra scenes are appended and names already present are skipped, so the build table keeps
    // indices 0 to 3 and the first other scene gets 4.
    for (auto& name : content_->sceneNames()) {
        if (std::find(table.begin(), table.end(), name) == table.end()) table.push_back(name);
    }
    world.setSceneTable(table);
    // Captures the shared pointer by value, so the content lives for as long as the world may call
    // the builder.
    world.setSceneBuilder([content = content_](World& w, const std::string& name, std::string& err) {
        return content->buildScene(w, name, err);
    });

    if (!options_.scriptFile.empty()) {
        auto doc = readJsonFile(options_.scriptFile, options_.scriptFile, error);
        if (!doc) return false;
        std::string why;
        // A script may also be {"set": {"KEY": value, ...}, "events": [...]}: saved keys it presets
        // (the command line's --set still wins) and its events.
        json eventList = *doc;
        if (doc->is_object()) {
            if (!doc->contains("events")) {
                error = options_.scriptFile + ": a script object needs \"events\"";
                return false;
            }
            const json presets = doc->value("set", json::object());
            if (!presets.is_object()) {
                error = options_.scriptFile + ": \"set\" must be an object of saved keys";
                return false;
            }
            for (auto& [key, value] : presets.items()) {
                // Refuses 1.5, true and "1" alike, since saved values are integers. Keys before
                // the bad one have already been stored by then, but the failed set-up ends the
                // run.
                if (!value.is_number_integer()) {
                    error = options_.scriptFile + ": \"set\": " + key + " must be an integer";
                    return false;
                }
                store->setInt(key, value.get<int>());
            }
            // The script has just overwritten the store, so the option presets are applied again:
            // "K": 1 in the script and --set K=2 leave 2.
            for (auto& [key, value] : options_.presets) store->setInt(key, value);
            eventList = (*doc)["events"];
        }
        auto events = parseInputScript(eventList, why);
        if (!events) {
            error = options_.scriptFile + ": " + why;
            return false;
        }
        // Leaves a second after the last event for its effect to show: a last event at 7.5 makes
        // the run at least 8.5 seconds long. back() needs the list not to be empty.
        if (!events->empty()) runSeconds_ = std::max(runSeconds_, events->back().t + 1.0);
        script_.emplace(std::move(*events));
    }
    // Comes after the script so that an explicit length wins even when it cuts the script short.
    // With 0, shouldStop is true at once and no frame runs.
    if (options_.seconds >= 0) runSeconds_ = options_.seconds;

    // Exporting for Tiled draws the templates one by one on an empty stage.
    if (!options_.exportTiledDir.empty()) return true;
    const std::string first = chooseFirstScene(error);
    if (first.empty()) return false;
    // Tells a name missing from the table apart from a known scene that fails to load, which is
    // reported below with its own reason.
    if (world.sceneIndexOf(first) < 0) {
        error = "unknown scene '" + first + "'";
        return false;
    }
    std::string why;
    if (!world.loadSceneNow(first, why)) {
        error = "scene '" + first + "': " + why;
        return false;
    }
    exposeToPage(world);
    return true;
}

// Translates the options into AppSettings and RenderOptions and installs the platform's systems.
// It reads world_ and content_, so setUp must have made both. Returns false for a bad --app
// setting or a screen that cannot be opened.
bool GameApp::installPlatform(std::string& error) {
    World& world = *world_;
    Content& content = *content_;
    AppSettings settings;
    settings.version = version();
    settings.headless = options_.headless;
    settings.safeAreaInsets.top = static_cast<float>(options_.safeAreaTop);
    settings.safeAreaInsets.bottom = static_cast<float>(options_.safeAreaBottom);
    if (options_.offline) settings.reachability = Reachability::none;
    settings.dataDir = (options_.dataDir.empty() ? defaultDataDir() : fs::path(options_.dataDir)).string();
    settings.watchWindowEvents = !options_.headless;
    settings.ads.seed = options_.seed;
    // Applied after the dedicated options, so a setting given here can replace one of them, such
    // as reachability after --offline. Pairs are taken in command-line order.
    for (auto& [key, value] : options_.appSettings) {
        if (!applyAppSetting(settings, key, value, error)) {
            // Puts the option in front of the reason that applyAppSetting left in error.
            error = "--app " + key + "=" + value + ": " + error;
            return false;
        }
    }
    installPhysics(world, content);
    installInput(world, content);
    installServices(world, content, settings);
    installTween(world, content);
    installAudio(world, content, options_.headless);

    RenderOptions render;
    if (options_.headless) {
        // Headless frames are drawn only when one is saved.
        render.backend = options_.screenshotFile.empty() ? RenderBackend::none : RenderBackend::offscreen;
        // No frame is drawn on its own; finish asks for the one it saves.
        render.autoRender = false;
        // A phone's screen asked for with --app screen=WxH is drawn at its size, so a screenshot shows
        // that phone (its shape and its notch in its own pixels).
        if (settings.screenWidth > 0 && settings.screenHeight > 0) {
            render.width = settings.screenWidth;
            render.height = settings.screenHeight;
        }
        // Last of the headless choices, so that the export's stage replaces both the phone's size
        // and a backend of none; run needs the renderer this creates.
        if (!options_.exportTiledDir.empty()) {
            // A square stage at Tiled's scale: 16 units across at 32 pixels each.
            render.backend = RenderBackend::offscreen;
            render.width = render.height = 512;
        }
    } else {
        render.backend = RenderBackend::window;
        // With no remembered placement the window keeps the defaults of RenderOptions.
        if (auto placement = WindowPlacement::load(settings.dataDir, world.log())) {
            render.window.x = placement->x;
            render.window.y = placement->y;
            render.window.width = placement->width;
            render.window.height = placement->height;
            render.window.fullscreen = placement->fullscreen;
        }
        // The flag can turn fullscreen on but not off: without it, the remembered state stands.
        if (options_.fullscreen) render.window.fullscreen = true;
    }
    renderer_ = installRender(world, content, render, error);
    // The window is open: the phone's pause and focus reports follow its events from now on.
    if (AppLifecycle* lifecycle = appLifecycleOf(world); lifecycle && settings.watchWindowEvents)
        lifecycle->watchWindowEvents();
    // A null renderer is expected for the backend none, so it is a failure for the other backends
    // alone. Code that uses renderer_ later has to allow for null.
    if (!renderer_ && render.backend != RenderBackend::none) {
        error = "cannot open the game's screen: " + error;
        return false;
    }
    installUi(world, content);

    addPlatformDumpSections();
    return true;
}

// Finds the screen point in one of three ways: from an object's path through the UI, from a
// position taken as it is, or from a world position through the main camera. Returns nothing when
// the object, the UI or the camera it needs is not there.
std::optional<Vec2> GameApp::screenPointOf(const ScriptEvent& e) const {
    // A click presses and then releases on its object, wherever the object is by then.
    if (!e.object.empty()) {
        GameObject* target = world_->findByPath(e.object);
        if (!target) return std::nullopt;
        auto* ui = world_->system<UiSystem>();
        return ui ? ui->screenPointOf(*world_, *target) : std::nullopt;
    }
    if (!e.inWorld) return e.position;
    const Camera* camera = Camera::main(*world_);
    if (!camera) return std::nullopt;
    // World positions in a script have two coordinates and are taken to lie on the plane z = 0;
    // the depth that comes back is dropped.
    const Vec3 p = camera->worldToScreen(Vec3{e.position.x, e.position.y, 0.0f});
    return Vec2{p.x, p.y};
}

// Feeds the events due by now into the input, before the frame that should see them. pointer_ and
// pointerDown_ last between calls, so a move keeps the button as the last press or release left
// it. A missing object makes it return false and ends the run; an event that cannot be placed is
// logged and skipped.
bool GameApp::applyScriptEvents(double now, std::string& error) {
    if (!script_) return true;
    Input* input = inputOf(*world_);
    for (const ScriptEvent& e : script_->due(now)) {
        if (e.isLifecycle()) {
            if (auto* lifecycle = appLifecycleOf(*world_)) {
                if (e.type == ScriptEvent::Type::pause || e.type == ScriptEvent::Type::resume)
                    lifecycle->reportPause(e.type == ScriptEvent::Type::pause);
                else
                    lifecycle->reportFocus(e.type == ScriptEvent::Type::focusGained);
            }
            continue;
        }
        if (e.type == ScriptEvent::Type::key) {
            if (input) input->injectKey(e.key);
            continue;
        }
        // Checked before screenPointOf, whose empty result would not tell a wrong path from a
        // missing camera. A wrong path means the script no longer fits the game, so it ends the
        // run.
        if (!e.object.empty() && !world_->findByPath(e.object)) {
            error = options_.scriptFile + ": click at t=" + std::to_string(e.t) + ": no object at path '" +
                    e.object + "'";
            return false;
        }
        auto point = screenPointOf(e);
        if (!point) {
            world_->log().error("script event at t=" + std::to_string(e.t) +
                                " needs a main camera to place it; it was skipped");
            continue;
        }
        pointer_ = *point;
        // A click is handled as a press here, and the pointer stays down until an up event
        // arrives. The lifecycle and key cases were dealt with above and are listed to keep the
        // switch complete.
        switch (e.type) {
            case ScriptEvent::Type::down:
            case ScriptEvent::Type::click:
                pointerDown_ = true;
                break;
            case ScriptEvent::Type::up:
                pointerDown_ = false;
                break;
            case ScriptEvent::Type::move:
            case ScriptEvent::Type::pause:
            case ScriptEvent::Type::resume:
            case ScriptEvent::Type::focusLost:
            case ScriptEvent::Type::focusGained:
            case ScriptEvent::Type::key:
                break;
        }
        if (input) input->injectPointer(pointerDown_, pointer_);
    }
    return true;
}

bool GameApp::quitRequested() const {
    const auto* app = world_->service<Application>();
    return app && app->quitRequested();
}

// A frame limit takes precedence over time. The small tolerance absorbs rounding in the time: if
// 1200 frames of 1/60 s came out a hair under 20, a plain comparison would run one frame too many.
bool GameApp::shouldStop(long framesRun, double secondsRun) const {
    if (options_.frames >= 0) return framesRun >= options_.frames;
    return secondsRun >= runSeconds_ - 1e-9;
}

// Returns the process's exit status: 0 for success, 1 for an output that could not be written, 2
// for a script or level that could not be played. The export may dereference renderer_ because
// installPlatform fails when its offscreen backend cannot be made.
int GameApp::run(std::string& error) {
    if (!options_.exportTiledDir.empty())
        return TiledExporter(*world_, *content_, *renderer_).write(options_.exportTiledDir, error) ? 0 : 1;
    return options_.headless ? runHeadless(error) : runWindow(error);
}

int GameApp::runHeadless(std::string& error) {
    long framesRun = 0;
    // Time is the frame count multiplied by the step, not a running sum, so rounding errors do not
    // build up and two runs see events on the same frames.
    while (!shouldStop(framesRun, framesRun * headlessFrame)) {
        // Returns without finish, so a script that fails leaves no screenshot or dump behind.
        if (!applyScriptEvents(framesRun * headlessFrame, error)) return 2;
        // Noted before the frame, so that a crash inside it is reported with the right scene and
        // frame number.
        noteCrashContext(world_->sceneName(), world_->time().frameCount);
        stats_.beginFrame();
        world_->frame(static_cast<float>(headlessFrame));
        stats_.endFrame();
        if (frameObserver_) frameObserver_();
        ++framesRun;
        // Adds a name when the scene differs from the last one noted, so a scene that is visited
        // again later appears again.
        if (scenesVisited_.empty() || scenesVisited_.back() != world_->sceneName()) {
            scenesVisited_.push_back(world_->sceneName());
        }
        // Leaves the loop but still goes through finish, so a game that quits by itself writes its
        // outputs too.
        if (quitRequested()) break;
    }
    return finish(error);
}

int GameApp::runWindow(std::string& error) {
    StateDump::addSection("frameLoop", [](World&) {
        const HostLoopStats stats = hostLoopStats();
        return json{
            {"frames", stats.frames},
            {"busyMs", stats.busyMs},
            {"msPerFrame", stats.frames > 0 ? stats.busyMs / static_cast<double>(stats.frames) : 0.0}};
    });
    // A script's length does not close a window: only --frames or --seconds do, so the player can
    // go on after the script ends.
    const bool bounded = options_.frames >= 0 || options_.seconds >= 0;
    // Null when the target is not a window; inFront then counts it as active.
    auto* window = dynamic_cast<WindowTarget*>(&renderer_->target());
    // Minimised or behind another window, the game stands still as a phone's does in the background: its
    // frames go on slowly (so the pause reaches the game and the window redraws) with no time.
    auto inFront = [window] { return !window || window->active(); };
    // The host loop takes three callbacks: one runs a frame and returns false to stop, one gives
    // the seconds between frames, and one runs at the end. Their state is in members rather than
    // locals, and error and the status are copied out afterwards.
    runHostLoop(
        [this, bounded, inFront](double dt) {
            if (bounded && shouldStop(windowFrames_, windowSeconds_)) return false;
            if (!renderer_->pumpEvents(*world_)) return false;
            if (!applyScriptEvents(windowSeconds_, loopError_)) {
                loopStatus_ = 2;
                return false;
            }
            // With dt at 0, windowSeconds_ stands still as well, so --seconds and the script's
            // events wait for the window to come back. windowFrames_ still counts, so --frames
            // goes on.
            if (!inFront()) dt = 0.0;
            noteCrashContext(world_->sceneName(), world_->time().frameCount);
            // Looks at the file on every fifteenth frame, about four times a second at 60 frames a
            // second, to keep the disk check cheap.
            if (level_ && windowFrames_ % 15 == 0 && level_->changedOnDisk()) restartLevelUnderTest();
            stats_.beginFrame();
            world_->frame(static_cast<float>(dt));
            stats_.endFrame();
            if (frameObserver_) frameObserver_();
            windowSeconds_ += dt;
            ++windowFrames_;
            return !quitRequested();
        },
        [this, inFront] { return inFront() ? 1.0 / std::max(1, world_->time().targetFrameRate) : 0.1; },
        [this] {
            // After a script error the status is already 2, and finish is skipped so that it
            // cannot replace that status or its message.
            if (loopStatus_ == 0) loopStatus_ = finish(loopError_);
        });
    error = loopError_;
    return loopStatus_;
}

// Does nothing without a window. It saves to the same folder that installPlatform loads the
// placement from, so the two must keep choosing it alike.
void GameApp::rememberWindow() {
    auto* window = renderer_ ? dynamic_cast<WindowTarget*>(&renderer_->target()) : nullptr;
    if (!window) return;
    const SDL_Rect r = window->placement();
    WindowPlacement p;
    p.x = r.x;
    p.y = r.y;
    p.width = r.w;
    p.height = r.h;
    p.fullscreen = window->fullscreen();
    p.save(options_.dataDir.empty() ? defaultDataDir() : fs::path(options_.dataDir), world_->log());
}

// Puts the level's presets back into the store first, because playing may have changed those keys,
// then reloads the templates so that the scene is built from the new file.
void GameApp::restartLevelUnderTest() {
    // The designer saved the map: play it again from the start, as it now is.
    if (auto* store = world_->service<IntStore>())
        for (auto& [key, value] : level_->presets()) store->setInt(key, value);
    content_->reloadTemplates();
    world_->log().info("the level's file changed: " + level_->file().string() + " is played again");
    std::fprintf(stdout, "pawline: %s changed: the level restarts\n", level_->file().string().c_str());
    // Flushed so that the message shows at once even when standard output is a pipe.
    std::fflush(stdout);
    world_->loadScene(level_->scene());
}

// Placement and statistics come first because the steps after them can return early. A failed
// screenshot ends it before the dump is written.
int GameApp::finish(std::string& error) {
    rememberWindow();
    if (options_.stats) {
        const std::string line = "stats: " + stats_.summary();
        world_->log().info(line);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    if (!options_.screenshotFile.empty()) {
        if (!renderer_) {
            error = "cannot save a screenshot: nothing is drawn";
            return 1;
        }
        std::string why;
        if (!renderer_->screenshot(*world_, options_.screenshotFile, why)) {
            error = "cannot save the screenshot: " + why;
            return 1;
        }
    }
    if (!options_.dumpFile.empty()) {
        std::ofstream out(options_.dumpFile, std::ios::binary | std::ios::trunc);
        // Text that is not UTF-8 (from a damaged file) is written replaced rather than stopping the dump.
        out << StateDump::dump(*world_).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        // Tested once after writing, which also catches a file that could not be opened, since
        // writing to such a stream leaves it failed.
        if (!out) {
            error = "cannot write the state dump to " + options_.dumpFile;
            return 1;
        }
    }
    // Comes last so that the dump, with its "errors" section, is written even for a level that
    // failed. Problems in other files do not change the status.
    if (level_) {
        for (auto& p : content_->problems()) {
            if (p.file == level_->file().string()) {
                error = level_->file().string() + ": the level could not be played";
                return 2;
            }
        }
    }
    return 0;
}

}  // namespace pawline
