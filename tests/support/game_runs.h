#pragma once

// A test's runs of the game, each with its saved progress in a scratch folder named after the running test:
// in this process with the runner's own GameApp (every platform system and the game's components, as
// `pawline` has them), or as the `pawline` binary with a script, read back through its state dump.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "platform/core/world.h"

namespace pawline::testing_support {

namespace fs = std::filesystem;

/// One frame at the game's target rate, in seconds.
inline constexpr float frameSeconds = 1.0f / 60.0f;

/// An empty scratch folder named after the running test and `what`; its owner removes it.
inline fs::path scratchDir(const std::string& what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir =
        fs::temp_directory_path() / ("pawline_" + what + "_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The runner's own GameApp, headless in this process, set up from options (no frame run yet). Its saved
/// progress goes to options.dataDir, kept afterwards, or when that is empty to a scratch folder of the
/// running test named after `what`, removed with the app.
class HeadlessApp {
public:
    HeadlessApp(RunOptions options, const std::string& what) {
        options.headless = true;
        if (options.dataDir.empty()) {
            dir_ = scratchDir(what);
            ownDir_ = true;
            options.dataDir = dir_.string();
        } else {
            dir_ = options.dataDir;
        }
        app_ = std::make_unique<GameApp>(std::move(options));
        std::string error;
        ok_ = app_->setUp(error);
        EXPECT_TRUE(ok_) << error;
    }
    ~HeadlessApp() {
        app_.reset();
        if (ownDir_) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    bool ok() const { return ok_; }
    World& world() { return app_->world(); }
    const fs::path& dataDir() const { return dir_; }

private:
    fs::path dir_;
    bool ownDir_ = false;
    std::unique_ptr<GameApp> app_;
    bool ok_ = false;
};

/// One run of the `pawline` binary: its exit status, standard error and the parsed state dump (null when
/// it wrote none).
struct RunnerResult {
    int status = -1;
    std::string err;
    nlohmann::json dump;

    /// The dumped object with this path; an empty object when there is none.
    const nlohmann::json& object(const std::string& path) const {
        static const nlohmann::json none = nlohmann::json::object();
        for (const auto& o : dump["objects"]) {
            if (o["path"] == path) return o;
        }
        return none;
    }
    /// One component of a dumped object; an empty object when there is none.
    static const nlohmann::json& componentOf(const nlohmann::json& object, const std::string& type) {
        static const nlohmann::json none = nlohmann::json::object();
        if (!object.contains("components")) return none;
        for (const auto& c : object["components"]) {
            if (c["type"] == type) return c;
        }
        return none;
    }
    const nlohmann::json& component(const std::string& path, const std::string& type) const {
        return componentOf(object(path), type);
    }
    /// How many live objects carry a component of this type.
    int countOf(const std::string& type) const {
        int n = 0;
        for (const auto& o : dump["objects"]) {
            for (const auto& c : o["components"]) {
                if (c["type"] == type) ++n;
            }
        }
        return n;
    }
    /// Paths of the live objects whose name starts with prefix.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& o : dump["objects"]) {
            if (o["name"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(o["path"]);
        }
        return out;
    }
    /// Paths of the drawn bodies ("Drawing" and a number, tagged "Line").
    std::vector<std::string> drawnBodies() const {
        std::vector<std::string> out;
        for (const auto& o : dump["objects"]) {
            if (o["name"].get<std::string>().rfind("Drawing", 0) == 0 && o["tag"] == "Line")
                out.push_back(o["path"]);
        }
        return out;
    }
};

/// A state dump read back, from a run started some other way (in a window); status and err stay unset.
inline RunnerResult readDump(const fs::path& dumpFile) {
    RunnerResult r;
    if (fs::exists(dumpFile)) r.dump = nlohmann::json::parse(readText(dumpFile));
    return r;
}

/// Runs the pawline binary headless with a script (kept in dir) and more options, one string the shell
/// splits ("--scene Sandbox --seconds 3"); saved progress goes under dir/data.
inline RunnerResult runHeadless(const fs::path& dir, const nlohmann::json& script,
                                const std::string& options) {
    const fs::path scriptFile = dir / "script.json";
    const fs::path dumpFile = dir / "dump.json";
    const fs::path errFile = dir / "stderr.txt";
    std::ofstream(scriptFile) << script.dump(1);
    fs::remove(dumpFile);
    std::ostringstream command;
    command << PAWLINE_BINARY << " --headless --data-dir " << (dir / "data").string() << " --script "
            << scriptFile.string() << " --dump-state " << dumpFile.string() << " " << options << " 2>"
            << errFile.string();
    const int raw = std::system(command.str().c_str());
    RunnerResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = readText(errFile);
    if (fs::exists(dumpFile)) r.dump = nlohmann::json::parse(readText(dumpFile));
    return r;
}

}  // namespace pawline::testing_support
