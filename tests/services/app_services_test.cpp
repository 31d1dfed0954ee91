/*
 * Checks the desktop services by using them for real where that is cheap: opening an address
 * starts an actual child process, a small script in a temporary folder, and the test reads back
 * what that script received. Settings go from key and value text into AppSettings, and
 * installServices turns such settings into services that are then looked up on a World by type.
 * Outcomes are judged from what the services record about themselves, mainly the opener's request
 * list and the log. The script runs in its own process, so a test has to wait for it before
 * reading its file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/services/app_settings.h"
#include "platform/services/application.h"
#include "platform/services/install.h"
#include "platform/services/network_status.h"
#include "platform/services/url_opener.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

/// A scratch folder with a stand-in browser: a script that writes how many arguments it got and each
/// argument, NUL-terminated, to a file beside it.
class FakeBrowser {
public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several fakes within one process.
    FakeBrowser() {
        dir_ = fs::temp_directory_path() /
               ("pawline_browser_" + std::to_string(getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(dir_);
        script_ = dir_ / "browser.sh";
        // The unnamed stream closes at the end of this statement, so the script is complete and no
        // longer open for writing when it is started; Linux refuses to execute a file that is
        // still open for writing. The script collects its output in args.tmp and renames it last,
        // so ran() turns true only once the whole list is there.
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "out=\"$(dirname \"$0\")/args\"\n"
                                  "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                  "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.tmp\"; done\n"
                                  "mv \"$out.tmp\" \"$out\"\n";
        // A file made by ofstream has no execute permission, and without it the script could not
        // be started as a program.
        fs::permissions(script_, fs::perms::owner_all);
    }
    // The error_code overload reports trouble without throwing, which matters because an exception
    // leaving a destructor would end the test program.
    ~FakeBrowser() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string program() const { return script_.string(); }
    fs::path dir() const { return dir_; }
    bool ran() const { return fs::exists(dir_ / "args"); }
    /// The arguments the script received (after its own name).
    std::vector<std::string> arguments() const {
        // The first line holds the count and the rest is split at NUL, the one byte an argument
        // cannot contain, so spaces, quotes and newlines inside an argument come back unchanged.
        // If the script never ran, the count stays empty and differs from "0", which fails the
        // check below.
        std::ifstream in(dir_ / "args", std::ios::binary);
        std::string count;
        std::getline(in, count);
        std::vector<std::string> args;
        std::string arg;
        while (std::getline(in, arg, '\0')) args.push_back(arg);
        EXPECT_EQ(std::to_string(args.size()), count);
        return args;
    }

private:
    static inline int counter_ = 0;
    fs::path dir_;
    fs::path script_;
};

TEST(UrlOpenerTest, AddressReachesTheProgramAsOneArgumentWithoutAShell) {
    FakeBrowser browser;
    Log log;
    UrlOpener opener(log, {browser.program(), false});
    // A shell given the address would create this file through the semicolon, the $(...) or the
    // backticks. Its absence, together with the single unchanged argument, shows that the text
    // went straight to the program.
    const fs::path trap = browser.dir() / "shell-ran";
    const std::string address = "https://example.com/a b;touch " + trap.string() +
                                " \"two\" 'three' $(touch " + trap.string() + ") `touch " + trap.string() +
                                "` | & > ?q=*";
    ASSERT_TRUE(opener.open(address));
    ASSERT_TRUE(opener.waitForPrograms(10.0));
    ASSERT_TRUE(browser.ran());
    EXPECT_EQ(browser.arguments(), std::vector<std::string>{address});
    EXPECT_FALSE(fs::exists(trap));
    ASSERT_EQ(opener.requests().size(), 1u);
    EXPECT_EQ(opener.requests()[0].outcome, "opened");
}

TEST(UrlOpenerTest, HeadlessRunsOnlyLogTheAddress) {
    FakeBrowser browser;
    Log log;
    UrlOpener opener(log, {browser.program(), true});
    const std::string store = "https://play.google.com/store/apps/details?id=com.pawline.game";
    // A headless open still counts as a success for the caller; only the recorded outcome,
    // "logged" instead of "opened", tells the two apart.
    EXPECT_TRUE(opener.open(store));
    EXPECT_TRUE(opener.waitForPrograms(1.0));
    EXPECT_FALSE(browser.ran());
    EXPECT_TRUE(log.contains("Open address (headless, not opened): " + store));
    EXPECT_EQ(opener.requests().at(0).outcome, "logged");
}

TEST(UrlOpenerTest, UnsafeOrEmptyAddressesAreRefused) {
    struct Case {
        std::string address;
        std::string why;
    };
    // The address with a leading space shows that input is not trimmed before its scheme is
    // checked. The newline case starts with an accepted scheme, so it is refused for its control
    // character alone.
    const Case cases[] = {
        {"", "the address is empty"},
        {"--version", "an address may not start with '-'"},
        {"file:///etc/passwd", "only http, https and mailto addresses are opened"},
        {"javascript:alert(1)", "only http, https and mailto addresses are opened"},
        {" https://example.com", "only http, https and mailto addresses are opened"},
        {"example.com", "only http, https and mailto addresses are opened"},
        {"https://example.com/\nsecond line", "the address holds control characters"},
    };
    FakeBrowser browser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new log and opener for each case make entry 0 of the request list belong to this
        // address. The browser is shared, so one check after the loop covers all cases.
        Log log;
        UrlOpener opener(log, {browser.program(), false});
        EXPECT_FALSE(opener.open(c.address));
        EXPECT_EQ(opener.requests().at(0).outcome, "refused: " + c.why);
        EXPECT_TRUE(log.contains("Address not opened: " + c.why + " ('" + c.address + "')"));
    }
    EXPECT_FALSE(browser.ran());
}

TEST(UrlOpenerTest, MissingProgramIsReportedNotFatal) {
    Log log;
    UrlOpener opener(log, {"/nonexistent/pawline-browser", false});
    EXPECT_FALSE(opener.open("https://example.com"));
    // rfind with position 0 looks for the text only at the very start, so this is a prefix test
    // and whatever reason follows the program's path may vary.
    EXPECT_EQ(
        opener.requests().at(0).outcome.rfind("failed: could not start /nonexistent/pawline-browser", 0), 0u);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, Log::Level::error);
}

TEST(AppSettingsTest, CommandLineSettingsAreReadOrRefusedWithAReason) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    // "0x1920" is a width of zero, not a hexadecimal number. "nan" has its own row because common
    // number parsers accept it, and comparisons such as "less than zero" do not catch it. A safe
    // area takes one number or four; two are refused.
    const Case cases[] = {
        {"package", "com.example.dogs", true},
        {"package", "", false},
        {"reachability", "none", true},
        {"reachability", "carrier", true},
        {"reachability", "wifi", true},
        {"reachability", "5g", false},
        {"screen", "1080x1920", true},
        {"screen", "1080", false},
        {"screen", "0x1920", false},
        {"screen", "axb", false},
        {"safe-area", "88", true},
        {"safe-area", "88,34,0,0", true},
        {"safe-area", "88,34", false},
        {"safe-area", "-5", false},
        {"safe-area", "nan", false},
        {"browser", "firefox", true},
        {"volume", "11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        AppSettings settings;
        std::string error;
        EXPECT_EQ(applyAppSetting(settings, c.key, c.value, error), c.accepted);
        // The error text is empty exactly when the setting is accepted, and a refusal names the
        // key so the user can find the wrong option.
        EXPECT_EQ(error.empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_NE(error.find(c.key), std::string::npos);
        }
    }
    AppSettings settings;
    std::string error;
    ASSERT_TRUE(applyAppSetting(settings, "safe-area", "88,34,10,12", error));
    // The first number is the top inset and the fourth the right one, so the four do not run
    // clockwise as they do in CSS.
    EXPECT_FLOAT_EQ(settings.safeAreaInsets.top, 88.0f);
    EXPECT_FLOAT_EQ(settings.safeAreaInsets.right, 12.0f);
    ASSERT_TRUE(applyAppSetting(settings, "reachability", "none", error));
    EXPECT_EQ(settings.reachability, Reachability::none);
}

TEST(InstallServicesTest, DefaultsDescribeAnOnlineDesktop) {
    World world;
    Content content;
    AppSettings settings;
    settings.headless = true;
    installServices(world, content, settings);
    ASSERT_NE(world.service<Application>(), nullptr);
    ASSERT_NE(world.service<NetworkStatus>(), nullptr);
    ASSERT_NE(world.service<UrlOpener>(), nullptr);
    EXPECT_EQ(world.service<Application>()->packageIdentifier(), "com.pawline.game");
    EXPECT_TRUE(world.service<NetworkStatus>()->isReachable());
    const Screen& screen = screenOf(world);
    EXPECT_EQ(screen.safeArea(), (PixelRect{0.0f, 0.0f, static_cast<float>(screen.width()),
                                            static_cast<float>(screen.height())}));
}

TEST(InstallServicesTest, SimulatedNotchFollowsTheScreenSize) {
    World world;
    Content content;
    AppSettings settings;
    settings.screenWidth = 1080;
    settings.screenHeight = 1920;
    settings.safeAreaInsets.top = 88.0f;
    settings.safeAreaInsets.bottom = 34.0f;
    installServices(world, content, settings);
    Screen& screen = screenOf(world);
    // The rectangle is measured from the bottom edge: y is the bottom inset of 34, and the height
    // is 1920 - 88 - 34 = 1798.
    EXPECT_EQ(screen.safeArea(), (PixelRect{0.0f, 34.0f, 1080.0f, 1798.0f}));
    screen.setSize(540, 960);  // the window was resized
    // A frame runs between the resize and the check. The insets keep their size in pixels and are
    // not scaled with the window: 960 - 88 - 34 = 838.
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(screen.safeArea(), (PixelRect{0.0f, 34.0f, 540.0f, 838.0f}));
}

TEST(ApplicationTest, QuitAndKeepAwakeAreRecorded) {
    Log log;
    Application app(log, "com.pawline.game");
    EXPECT_FALSE(app.quitRequested());
    app.setKeepScreenOn(true);  // no window in tests: the request is kept for when there is one
    EXPECT_TRUE(app.keepScreenOn());
    app.quit();
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    // One entry for two quit calls: the repeated quit is not logged again, and neither is the
    // request to keep the screen on.
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST(NetworkStatusTest, ReachabilityCanBeReadFromAnotherThread) {
    NetworkStatus status(Reachability::localAreaNetwork);
    status.setReachability(Reachability::none);
    bool reachable = true;
    // The flag starts as true, so a false can only come from the worker. Joining before the read
    // is what makes sharing a plain bool between the threads valid.
    std::thread worker([&] { reachable = status.isReachable(); });
    worker.join();
    EXPECT_FALSE(reachable);
    status.setReachability(Reachability::carrierData);
    EXPECT_TRUE(status.isReachable());
}

}  // namespace
}  // namespace pawline
