/*
 * Runs the game binary as a child process through the shell and judges it by its exit status, its
 * standard error and the JSON dump it leaves; the last two tests call the command-line parser and
 * the script player directly instead. A fixture test writes its input files into a scratch folder,
 * passes their paths to run(), which blocks until the game has ended, and then parses the dump.
 * Saved progress lies in that same scratch folder and carries over from one run to the next within
 * a test, so a test that compares runs has to delete it in between.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/input_script.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a child that did not exit normally, for instance one ended by a
// signal, so a crash can match neither the 0 nor the 2 that the tests expect.
struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the pawline binary with arguments (test-controlled, no user input), capturing standard error.
class RunnerTest : public ::testing::Test {
protected:
    // The process id and the test's name keep tests running at the same time in separate folders.
    // Clearing comes first because a run that was cut short never reached TearDown.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pawline_runner_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The shell splits args at spaces, so one string can carry several options, but no path or
    // value in it may hold a space or a shell character. An --assets in args adds a second folder
    // to the test data given here.
    RunResult run(const std::string& args) {
        const std::string errFile = (dir / "stderr.txt").string();
        const std::string command = std::string(PAWLINE_BINARY) + " --headless --data-dir " +
                                    (dir / "data").string() + " --assets " +
                                    PAWLINE_TEST_DATA_DIR "/assets " + args + " 2>" + errFile;
        // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, which the macros below turn back into 2.
        const int raw = std::system(command.c_str());
        RunResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // The shell empties this file at the start of each run, so the text belongs to this run
        // alone even when a test calls run() many times.
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        r.err = text.str();
        return r;
    }
    // The unnamed stream closes at the end of its statement, so the file is complete on disk
    // before the game is started with the returned path.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // Binary mode keeps the bytes as written, which the comparison of two dumps relies on. A file
    // that does not exist reads as an empty string, and parsing that as JSON throws.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

// Standard error is compared as a whole, so an extra warning or a second line fails a row just as
// a wrong message does.
TEST_F(RunnerTest, BadInputGivesOneLineAndStatusTwo) {
    // The text breaks off after 10 characters, which is why the parser reports column 11.
    const std::string badJson = write("bad.json", "[{\"t\": 0, ");
    const std::string badEvent = write("event.json", R"([{"t": 0.1, "type": "tap", "world": [0, 0]}])");
    const std::string badClick =
        write("click.json", R"([{"t": 0.1, "type": "click", "object": "Canvas/Nope"}])");
    // 1e308 still fits a double, so it parses as an ordinary number and has to be refused by the
    // range check.
    const std::string endless = write("endless.json", R"([{"t": 1e308, "type": "key", "key": "Escape"}])");
    // In a raw string \n stays two characters, a JSON escape; parsing turns it into a real line
    // break inside the key. The message must escape it again to stay on one line.
    const std::string lineBreak =
        write("break.json", R"([{"t": 0, "type": "down", "world": [0, 0], "a\nb": 1}])");
    fs::create_directories(dir / "more" / "Scenes");
    // The root object, its list and 200 more lists make 202 levels, well past the 128 allowed.
    std::string deep = "{\"objects\": [" + std::string(200, '[') + std::string(200, ']') + "]}";
    std::ofstream(dir / "more" / "Scenes" / "Deep.json") << deep;
    const std::string more = " --assets " + (dir / "more").string();
    struct Case {
        std::string args;
        std::string message;
    };
    // Built after the files above because the messages quote their paths. The frame count
    // 2147483648 is one more than a signed 32-bit integer holds, and the limit of 5184000 is 86400
    // seconds times 60.
    const Case cases[] = {
        {"--scene Nowhere", "pawline: unknown scene 'Nowhere'\n"},
        {"--scene-index 99", "pawline: no scene has build index 99\n"},
        {"--frobnicate", "pawline: unknown option '--frobnicate' (see --help)\n"},
        {"--seconds soon",
         "pawline: --seconds needs a number of seconds from 0 to 86400 (a day), not 'soon'\n"},
        {"--seconds 1e308",
         "pawline: --seconds needs a number of seconds from 0 to 86400 (a day), not '1e308'\n"},
        {"--frames 2147483648",
         "pawline: --frames needs a number of frames from 0 to 5184000 (a day at 60 a second), not "
         "'2147483648'\n"},
        {"--scene CoreDemo --script " + endless,
         "pawline: " + endless +
             ": event 0: \"t\" must be a number of seconds from 0 to 86400 (a day, the "
             "longest run)\n"},
        {"--scene CoreDemo --script " + lineBreak,
         "pawline: " + lineBreak + ": event 0: unknown key \"a\\nb\"\n"},
        // An endless file is read only up to the limit.
        {"--scene CoreDemo --script /dev/zero",
         "pawline: /dev/zero: larger than 16 MB, the most a file may hold\n"},
        {"--scene Deep" + more,
         "pawline: scene 'Deep': Scenes/Deep.json: lists and objects nest more than 128 deep\n"},
        {"--set coins", "pawline: --set needs KEY=VALUE with a 32-bit integer value, not 'coins'\n"},
        {"--set coins=99999999999",
         "pawline: --set needs KEY=VALUE with a 32-bit integer value, not 'coins=99999999999'\n"},
        {"--scene CoreDemo --script " + (dir / "missing.json").string(),
         "pawline: cannot read " + (dir / "missing.json").string() + "\n"},
        {"--scene CoreDemo --script " + badJson,
         "pawline: " + badJson +
             ": parse error at line 1, column 11: syntax error while parsing object key - "
             "unexpected end of input; expected string literal\n"},
        {"--scene CoreDemo --script " + badEvent, "pawline: " + badEvent +
                                                      ": event 0: \"type\" must be \"down\", \"move\", "
                                                      "\"up\", \"click\", \"key\", \"pause\", \"resume\", "
                                                      "\"focus-lost\" or \"focus-gained\"\n"},
        {"--scene Clicky --script " + badClick,
         "pawline: " + badClick + ": click at t=0.100000: no object at path 'Canvas/Nope'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
    }
}

TEST_F(RunnerTest, DumpFollowsTheContract) {
    const fs::path dump = dir / "s.json";
    // Two seconds at 60 frames a second give the 120 frames checked below. The frame count must
    // match exactly, while the time gets a tolerance because 1/60 has no exact binary form.
    const RunResult r = run("--scene CoreDemo --seconds 2 --set coins=7 --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(read(dump));
    EXPECT_EQ(doc["scene"]["name"], "CoreDemo");
    EXPECT_EQ(doc["frame"], 120);
    EXPECT_NEAR(doc["time"].get<double>(), 2.0, 1e-5);
    EXPECT_EQ(doc["prefs"]["coins"], 7);
    EXPECT_TRUE(doc["statics"].is_object());
    EXPECT_TRUE(doc["log"].is_array());
    ASSERT_TRUE(doc["objects"].is_array());
    const auto& first = doc["objects"][0];
    for (const char* key : {"path", "name", "tag", "layer", "active", "activeInHierarchy", "position",
                            "rotation", "scale", "components"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    EXPECT_EQ(doc["log"].back()["message"], "Heart finished");
}

TEST_F(RunnerTest, DumpHoldsAnErrorQuotingBytesThatAreNotUtf8) {
    // A level file holding one byte that is not UTF-8: the game logs that it cannot load the level, quoting
    // the byte, and the dump must still be written.
    fs::create_directories(dir / "more" / "Levels");
    // No UTF-8 sequence can begin with the byte F8, so parsing fails at the very first character.
    std::ofstream(dir / "more" / "Levels" / "Level1.tmj", std::ios::binary) << "\xF8";
    const fs::path dump = dir / "s.json";
    const RunResult r = run("--scene Level --set CurrentLevel=0 --frames 10 --offline --assets " +
                            (dir / "more").string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(read(dump));
    bool quoted = false;
    // The search is for the four characters \xF8, the escaped form. The raw byte could not stand
    // in the dump, as the JSON library throws when it writes a string that is not UTF-8. Both
    // parts must occur in the same message.
    for (auto& e : doc["log"]) {
        const std::string message = e["message"];
        quoted = quoted || (message.find("Levels/Level1.tmj: parse error") != std::string::npos &&
                            message.find("\\xF8") != std::string::npos);
    }
    EXPECT_TRUE(quoted) << doc["log"].dump();
}

TEST_F(RunnerTest, ClickEventPressesAndReleasesOnTheObject) {
    const std::string script =
        write("click.json", R"([{"t": 0.1, "type": "click", "object": "Canvas/Button"}])");
    const fs::path dump = dir / "s.json";
    const RunResult r =
        run("--scene Clicky --seconds 0.5 --script " + script + " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(read(dump));
    // Starting at -1 tells a button missing from the dump apart from one that was found but never
    // clicked.
    int clicks = -1;
    for (auto& o : doc["objects"]) {
        if (o["path"] != "Canvas/Button") continue;
        for (auto& c : o["components"]) {
            if (c["type"] == "Button") clicks = c["clicks"];
        }
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doc["log"].back()["message"], "clicked");
}

TEST_F(RunnerTest, SameSeedAndScriptGiveIdenticalDumps) {
    const std::string script = write("s.json", R"([{"t": 0.2, "type": "down", "world": [0, 4]},
        {"t": 0.3, "type": "move", "world": [1, 4]}, {"t": 0.4, "type": "up", "world": [1, 4]}])");
    const std::string common =
        "--scene CoreDemo --seconds 1.5 --seed 9 --script " + script + " --dump-state ";
    ASSERT_EQ(run(common + (dir / "a.json").string()).status, 0);
    // Without this the second run would start from whatever the first one saved, and the dumps
    // could differ for that reason. The first dump lies outside the data folder and survives.
    fs::remove_all(dir / "data");
    ASSERT_EQ(run(common + (dir / "b.json").string()).status, 0);
    EXPECT_EQ(read(dir / "a.json"), read(dir / "b.json"));
}

TEST(CommandLineTest, ReadsEveryOption) {
    std::string error;
    // The list starts at the first option, without a program name. --set and --assets are given
    // twice to show that repeats add up in the order given and do not replace each other.
    auto o = parseCommandLine(
        {"--headless", "--scene",      "Level",   "--seconds",       "2.5", "--seed",   "12", "--set",
         "coins=5",    "--set",        "Music=1", "--assets",        "a",   "--assets", "b",  "--dump-state",
         "d.json",     "--screenshot", "s.png",   "--safe-area-top", "80"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "Level");
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 12u);
    EXPECT_TRUE(o->seedGiven) << "--seed wins over a window's clock seed";
    EXPECT_FALSE(parseCommandLine({"--headless"}, error)->seedGiven);
    EXPECT_EQ(parseCommandLine({"--headless"}, error)->seed, 1u) << "headless keeps seed 1";
    EXPECT_EQ(o->presets, (std::vector<std::pair<std::string, int>>{{"coins", 5}, {"Music", 1}}));
    EXPECT_EQ(o->assetDirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o->safeAreaTop, 80);
    // Each of these pairs names the same thing in two ways, the scene or the length of the run, so
    // the parser refuses them together.
    EXPECT_FALSE(parseCommandLine({"--scene", "A", "--scene-index", "1"}, error));
    EXPECT_FALSE(parseCommandLine({"--seconds", "1", "--frames", "3"}, error));
    // This call must stay the last one before the check below, which reads the message it leaves
    // in error.
    EXPECT_FALSE(parseCommandLine({"--seconds"}, error));
    EXPECT_EQ(error, "option --seconds needs a value");
}

// The player holds back what would share a frame with a press. Both the down and the up are due at
// 0, yet the up waits for frame 1. Frame 2 is at 0.033 seconds, before anything else is due. The
// click at 0.05 falls on frame 3, and its own release comes on frame 4, ahead of the move that was
// also due at 0.05, so the script's order is kept.
TEST(ScriptPlayerTest, PressAndReleaseNeverShareAFrame) {
    std::string error;
    auto events = parseInputScript(nlohmann::json::parse(R"([
        {"t": 0.0, "type": "down", "world": [0, 0]}, {"t": 0.0, "type": "up", "world": [0, 0]},
        {"t": 0.05, "type": "click", "object": "Canvas/Button"},
        {"t": 0.05, "type": "move", "screen": [10, 10]}])"),
                                   error);
    ASSERT_TRUE(events) << error;
    // The player remembers what it has handed out, so due() is called with rising times, once for
    // each frame.
    ScriptPlayer player(*events);
    using T = ScriptEvent::Type;
    auto types = [](const std::vector<ScriptEvent>& es) {
        std::vector<T> out;
        for (auto& e : es) out.push_back(e.type);
        return out;
    };
    EXPECT_EQ(types(player.due(0.0)), (std::vector<T>{T::down}));
    EXPECT_EQ(types(player.due(1 / 60.0)), (std::vector<T>{T::up}));
    EXPECT_EQ(types(player.due(2 / 60.0)), (std::vector<T>{}));
    EXPECT_EQ(types(player.due(3 / 60.0)), (std::vector<T>{T::click}));
    EXPECT_EQ(types(player.due(4 / 60.0)), (std::vector<T>{T::up, T::move}));
    EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace pawline
