// The game as a desktop player installs and runs it: where it finds its files, the window it remembers,
// the log a bug report attaches, the installed tree, its menu entry and metadata, and the menus from the
// keyboard.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/window_memory.h"
#include "platform/core/log.h"
#include "platform/services/game_files.h"
#include "support/game_runs.h"
#include "support/virtual_display.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

void touchFile(const fs::path& file, const std::string& text = "{}") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(GameFiles, FoundBesideTheProgramOrUnderTheDataFolders) {
    const fs::path root = scratchDir("files");
    // An installed prefix, a build folder (the program two levels below its share/pawline) and a folder
    // of $XDG_DATA_DIRS; only the one with the content counts.
    touchFile(root / "prefix/share/pawline/assets/Scenes/Home.json");
    fs::create_directories(root / "prefix/share/pawline/fonts");
    touchFile(root / "build/share/pawline/assets/Scenes/Home.json");
    touchFile(root / "xdg/pawline/assets/Scenes/Home.json");
    fs::create_directories(root / "empty/bin");
    setenv("XDG_DATA_DIRS", ((root / "nothing").string() + ":" + (root / "xdg").string()).c_str(), 1);
    struct Case {
        fs::path program;
        fs::path content;
        bool fonts;
    };
    for (const Case& c : {Case{root / "prefix/bin/pawline", root / "prefix/share/pawline/assets", true},
                          Case{root / "build/src/app/pawline", root / "build/share/pawline/assets", false},
                          Case{root / "empty/bin/pawline", root / "xdg/pawline/assets", false}}) {
        SCOPED_TRACE(c.program.string());
        GameFiles files;
        std::string error;
        ASSERT_TRUE(findGameFiles(files, error, c.program)) << error;
        EXPECT_EQ(files.content, c.content);
        EXPECT_EQ(!files.fonts.empty(), c.fonts);
    }
    setenv("XDG_DATA_DIRS", (root / "nothing").string().c_str(), 1);
    GameFiles files;
    std::string error;
    EXPECT_FALSE(findGameFiles(files, error, root / "empty/bin/pawline"));
    EXPECT_NE(error.find("cannot find the game's content"), std::string::npos) << error;
    EXPECT_NE(error.find((root / "nothing/pawline/assets").string()), std::string::npos) << error;
    unsetenv("XDG_DATA_DIRS");
    fs::remove_all(root);
}

TEST(WindowMemory, ComesBackAsSavedAndADamagedFileIsIgnored) {
    const fs::path dir = scratchDir("window");
    Log log;
    EXPECT_FALSE(WindowPlacement::load(dir, log)) << "nothing saved yet";
    WindowPlacement saved{120, 80, 405, 720, true};
    saved.save(dir, log);
    auto back = WindowPlacement::load(dir, log);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 120);
    EXPECT_EQ(back->width, 405);
    EXPECT_EQ(back->height, 720);
    EXPECT_TRUE(back->fullscreen);

    struct Case {
        std::string text;
        bool loads;
        int width, height;
    };
    for (const Case& c : {Case{"{\"x\": 1, \"y\": 2, \"width\": 5, \"height\": 99999}", true, 180, 8192},
                          Case{"not json", false, 0, 0}, Case{"{\"x\": 1, \"y\": 2}", false, 0, 0},
                          Case{"{\"x\": \"a\", \"y\": 2, \"width\": 400, \"height\": 700}", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir / WindowPlacement::fileName) << c.text;
        Log damaged;
        auto p = WindowPlacement::load(dir, damaged);
        ASSERT_EQ(static_cast<bool>(p), c.loads);
        if (p) {
            EXPECT_EQ(p->width, c.width);
            EXPECT_EQ(p->height, c.height);
        } else {
            ASSERT_EQ(damaged.entries().size(), 1u);
            EXPECT_NE(damaged.entries()[0].message.find("window.json"), std::string::npos);
        }
    }
    fs::remove_all(dir);
}

TEST(LogFile, KeepsTheLastRunsAndACrashLeavesItsLine) {
    const fs::path dir = scratchDir("log");
    for (int run = 0; run < 5; ++run) {
        const RunnerResult r = runHeadless(dir, nlohmann::json::array(), "--seconds 0.1");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // The last four runs are kept, the newest in pawline.log, each headed by the version.
    EXPECT_TRUE(fs::exists(dir / "data/pawline.log"));
    EXPECT_TRUE(fs::exists(dir / "data/pawline.3.log"));
    EXPECT_FALSE(fs::exists(dir / "data/pawline.4.log"));
    EXPECT_EQ(readText(dir / "data/pawline.log").rfind("[info] Pawline ", 0), 0u);

    // A game killed by a crash signal mid-run: its log ends with the signal, the scene and the frame.
    const std::string data = (dir / "data").string();
    std::vector<std::string> args = {PAWLINE_BINARY, "--headless", "--data-dir", data, "--seconds", "36000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // The signal comes once the home scene has run a while: its ads manager logs the adapters within its
    // first second of game time (the short runs above never get that far). A fixed wait was too short
    // for the sanitizer build on a busy machine, still starting up: no scene yet, at frame 0.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (readText(dir / "data/pawline.log").find("is initialized.") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    const std::string log = readText(dir / "data/pawline.log");
    EXPECT_NE(log.find("[error] crash: SIGSEGV (signal 11) in scene 'Home' at frame "), std::string::npos)
        << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    fs::remove_all(dir);
}

// Arrows, Enter and Space reach only the controls a finger could press: with the settings panel open,
// the ring moves over its card, and Enter presses what it is on.
TEST(KeyboardMenus, ArrowsMoveOverTheOpenPanelAndEnterPressesTheFocusedControl) {
    const fs::path dir = scratchDir("keys");
    const nlohmann::json script = nlohmann::json::parse(R"([
        {"t": 3.0, "type": "click", "object": "Canvas/Home/SettingsButton"},
        {"t": 3.6, "type": "key", "key": "Down"},
        {"t": 3.8, "type": "key", "key": "Down"},
        {"t": 4.0, "type": "key", "key": "Return"},
        {"t": 4.3, "type": "key", "key": "Down"},
        {"t": 4.5, "type": "key", "key": "Space"}
    ])");
    const RunnerResult r = runHeadless(dir, script, "--seconds 5");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> pressed;
    for (const auto& o : r.dump["objects"]) {
        for (const auto& c : o["components"]) {
            if ((c["type"] == "Button" || c["type"] == "Toggle") && c.value("clicks", 0) > 0)
                pressed.push_back(o["path"].get<std::string>() + " " + std::to_string(c.value("clicks", 0)));
        }
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"Canvas/Home/SettingsButton 1",
                                                 "Canvas/SettingPanel/Card/MusicRow/Toggle 1",
                                                 "Canvas/SettingPanel/Card/SoundRow/Toggle 1"}));
    EXPECT_EQ(r.dump["prefs"].value("Music", 0), 1);
    EXPECT_EQ(r.dump["prefs"].value("Sound", 0), 1);
    fs::remove_all(dir);
}

TEST(InstalledGame, RunsFromItsPrefixAloneAndItsDesktopFilesValidate) {
    const fs::path dir = scratchDir("install");
    const fs::path prefix = dir / "prefix";
    const std::string install = "cmake --install " + std::string(PAWLINE_BUILD_DIR) + " --prefix " +
                                prefix.string() + " --strip > " + (dir / "install.log").string() + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << readText(dir / "install.log");
    for (const char* file : {"bin/pawline", "share/pawline/assets/Scenes/Home.json",
                             "share/applications/com.pawline.Pawline.desktop",
                             "share/icons/hicolor/48x48/apps/com.pawline.Pawline.png",
                             "share/metainfo/com.pawline.Pawline.metainfo.xml", "share/man/man6/pawline.6",
                             "share/doc/pawline/LICENSE"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    // Moved elsewhere, the tree still runs: nothing in it names where it was built or installed.
    const fs::path moved = dir / "moved";
    fs::rename(prefix, moved);
    const std::string run = "env -u XDG_DATA_DIRS " + (moved / "bin/pawline").string() +
                            " --headless --seconds 1 --data-dir " + (dir / "data").string() +
                            " --dump-state " + (dir / "dump.json").string() + " 2> " +
                            (dir / "err.txt").string();
    ASSERT_EQ(std::system(run.c_str()), 0) << readText(dir / "err.txt");
    EXPECT_EQ(readDump(dir / "dump.json").dump["scene"]["name"], "Home");
    EXPECT_EQ(readText(moved / "bin/pawline").find(PAWLINE_BUILD_DIR), std::string::npos);

    if (onPath("desktop-file-validate")) {
        EXPECT_EQ(std::system(("desktop-file-validate " +
                               (moved / "share/applications/com.pawline.Pawline.desktop").string())
                                  .c_str()),
                  0);
    }
    if (onPath("appstreamcli")) {
        EXPECT_EQ(std::system(("appstreamcli validate --no-net " +
                               (moved / "share/metainfo/com.pawline.Pawline.metainfo.xml").string() +
                               " > /dev/null")
                                  .c_str()),
                  0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline
