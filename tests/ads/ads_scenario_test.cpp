// The game run headless through the runner's contract: the sandbox carries the ad and analytics managers,
// and the dump's "ads" and "analytics" sections say what the simulated SDKs did.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_runs.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunnerResult;

/// A run of the game with its saved progress folder, read as the ads and analytics see it.
struct GameRun : RunnerResult {
    // The folder the run saved its progress in; the analytics file is read from here.
    fs::path data;

    // Copies the matching records in the order they were logged; an empty format matches all of
    // them. Records without a format read as an empty string instead of throwing. The dump must
    // have its "ads" section, because a const lookup does not create a missing key, so tests check
    // the exit status first.
    std::vector<json> ads(const std::string& event, const std::string& format = {}) const {
        std::vector<json> out;
        for (auto& r : dump["ads"]) {
            if (r["event"] == event && (format.empty() || r.value("format", "") == format)) out.push_back(r);
        }
        return out;
    }
    // Matches the whole message, not a part of it.
    bool logged(const std::string& message) const {
        for (auto& e : dump["log"]) {
            if (e["message"] == message) return true;
        }
        return false;
    }
    /// The first object whose path starts so (and has no further '/'), or empty.
    std::string pathStartingWith(const std::string& prefix) const {
        // Given ".../SafeArea/MediumRectangle", an object ".../SafeArea/MediumRectangle3" matches
        // but its child ".../MediumRectangle3/Action" does not, since a further slash follows the
        // prefix.
        for (auto& o : dump["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) return path;
        }
        return {};
    }
    // An entry without the field counts as inactive.
    bool active(const std::string& path) const { return object(path).value("activeInHierarchy", false); }
};

// Each test runs the game from start to end with a script of timed inputs and then inspects what
// it left behind. Nothing can be checked midway: object states are those at the end of the run, so
// the run's length decides what is seen, while the ads and log sections keep the history.
class AdsScenario : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::scratchDir("ads"); }
    // Removes the screenshots and saved data with the folder, so one test's progress cannot leak
    // into another.
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the sandbox for the given seconds with a script and extra arguments (all test-made).
    GameRun run(double seconds, const json& script, const std::string& extra = "",
                const std::string& scene = "Sandbox") {
        // The test data macro is a string literal, so the compiler joins it to its neighbours.
        // to_string writes six decimals, 7.5 becoming "7.500000", and the extra arguments come
        // last.
        const std::string options = "--assets " PAWLINE_TEST_DATA_DIR "/assets --scene " + scene +
                                    " --seconds " + std::to_string(seconds) + " " + extra;
        // Aggregate initialisation: the first value fills the RunnerResult base and the second the
        // data field.
        return {testing_support::runHeadless(dir, script, options), dir / "data"};
    }
    // Times are in seconds from the start of the run, and the object is named by its full path.
    static json click(double t, const std::string& object) {
        return {{"t", t}, {"type", "click"}, {"object", object}};
    }
    static json lifecycle(double t, const std::string& type) { return {{"t", t}, {"type", type}}; }

    fs::path dir;
};

TEST_F(AdsScenario, EightSecondsOfTheSandboxInitialiseLoadAndShowTheBottomBanner) {
    const GameRun r = run(8.0, json::array(), "--screenshot " + (dir / "banner.png").string());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.ads("initialize").size(), 1u);
    ASSERT_EQ(r.ads("initialized").size(), 1u);
    EXPECT_LT(r.ads("initialized")[0]["time"].get<double>(), 2.0);
    // The start-up pass, five seconds in, in its order, with a result for each.
    std::vector<std::string> pass;
    for (auto& q : r.ads("request")) {
        // Each request of the run must fall between 4.9 and 5.1 seconds, so a stray early or late
        // one fails here.
        EXPECT_NEAR(q["time"].get<double>(), 5.0, 0.1) << q.dump();
        pass.push_back(q["format"]);
    }
    EXPECT_EQ(pass, (std::vector<std::string>{"banner", "appOpen", "interstitial", "rewarded"}));
    for (const char* format : {"banner", "appOpen", "interstitial", "rewarded"}) {
        // The simulated network may decline to fill a request, so either result is accepted, but
        // exactly one per format.
        EXPECT_EQ(r.ads("loaded", format).size() + r.ads("failed", format).size(), 1u) << format;
    }
    // The bottom banner is on screen, anchored at the bottom of the safe area, and counted.
    ASSERT_EQ(r.ads("loaded", "banner").size(), 1u) << "seed 1 fills the banner";
    EXPECT_TRUE(r.active("AdNetworkSimulation/SafeArea/Banner1"));
    EXPECT_EQ(r.ads("impression", "banner").size(), 1u);
    EXPECT_EQ(r.ads("paid", "banner").size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "banner.png"));
    EXPECT_FALSE(r.active("AdNetworkSimulation/FullScreen"));
}

TEST_F(AdsScenario, AnInterstitialShowsOverEverythingAndPausesTheGame) {
    // The click at 6.5 comes after the load pass at 5, and the run ends a second later with the ad
    // still up, so the dump catches it on screen.
    const GameRun r =
        run(7.5, json::array({click(6.5, "Canvas/ShowAd")}), "--screenshot " + (dir / "ad.png").string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.active("AdNetworkSimulation/FullScreen"));
    EXPECT_TRUE(r.active("AdNetworkSimulation/FullScreen/AdBadge"));
    EXPECT_TRUE(r.active("AdNetworkSimulation/FullScreen/Countdown"));
    EXPECT_EQ(r.ads("opened", "interstitial").size(), 1u);
    EXPECT_TRUE(r.logged("On Pause called")) << "the ad's screen pauses the game";
    EXPECT_TRUE(r.logged("Interstitial ad full screen content opened."));
    EXPECT_FALSE(r.active("AdNetworkSimulation/SafeArea/Banner1")) << "the banner hides while paused";
    EXPECT_TRUE(fs::exists(dir / "ad.png"));
}

TEST_F(AdsScenario, AScriptClosesAVideoEarlyOrWatchesItToTheEnd) {
    struct Case {
        const char* name;
        json script;
        bool rewarded;
    };
    // The video lasts two seconds from the click at 6.5. Closing at 7.0 is half a second in and
    // earns nothing; closing at 9.0 is half a second after its end, when the reward has been
    // granted.
    for (const Case& c : {
             Case{"closed early",
                  json::array(
                      {click(6.5, "Canvas/WatchVideo"), click(7.0, "AdNetworkSimulation/FullScreen/Close")}),
                  false},
             Case{"watched, then closed",
                  json::array(
                      {click(6.5, "Canvas/WatchVideo"), click(9.0, "AdNetworkSimulation/FullScreen/Close")}),
                  true},
         }) {
        SCOPED_TRACE(c.name);
        const GameRun r = run(10.0, c.script, "--app ads.rewarded-seconds=2");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.ads("closed", "rewarded").size(), 1u);
        EXPECT_EQ(r.logged("Reward Given"), c.rewarded);
        EXPECT_EQ(r.ads("reward").size(), c.rewarded ? 1u : 0u);
        // The reload and the return from pause are expected in both cases, since they follow from
        // closing and not from the reward.
        EXPECT_TRUE(r.logged("rewarded reload ad High from close"));
        EXPECT_TRUE(r.logged("Game Out of Pause"));
        EXPECT_FALSE(r.active("AdNetworkSimulation/FullScreen"));
        EXPECT_EQ(r.dump["ads"].back()["time"].get<double>() > 7.0, true);
    }
}

TEST_F(AdsScenario, FullScreenAdsCloseThemselvesWhenAsked) {
    // The script has no close click, so only the auto-close setting can end the video.
    const GameRun r = run(10.0, json::array({click(6.5, "Canvas/WatchVideo")}),
                          "--app ads.rewarded-seconds=1.5 --app ads.auto-close=true");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.ads("closed", "rewarded").size(), 1u);
    EXPECT_TRUE(r.logged("Reward Given"));
    // 6.5 plus 1.5 puts the close at 8.0, give or take a tenth: the ad goes as soon as it has
    // played out.
    EXPECT_NEAR(r.ads("closed", "rewarded")[0]["time"].get<double>(), 6.5 + 1.5, 0.1);
}

TEST_F(AdsScenario, LeavingTheAppAndComingBackShowsTheAppOpenAd) {
    // The player is away from 7.0 to 7.35, well after the app-open ad was requested at 5. The run
    // stops at 8.0, while the ad shown on return is still up.
    const GameRun r = run(8.0, json::array({lifecycle(7.0, "focus-lost"), lifecycle(7.05, "pause"),
                                            lifecycle(7.3, "resume"), lifecycle(7.35, "focus-gained")}));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {"i ma here", "On Pause called", "Game Out of Pause", "i am called"}) {
        EXPECT_TRUE(r.logged(line)) << line;
    }
    ASSERT_EQ(r.ads("show", "appOpen").size(), 1u);
    EXPECT_TRUE(r.active("AdNetworkSimulation/FullScreen"));
}

TEST_F(AdsScenario, OfflineEveryLoadFailsAndTheGameGoesOn) {
    // The click comes two seconds after the start-up loads began, when they have already failed,
    // so ShowAd finds nothing and asks for another.
    const GameRun r = run(8.0, json::array({click(7.0, "Canvas/ShowAd")}), "--offline");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.ads("loaded").empty());
    // Four failures belong to the start-up pass. The load begun by the click may add a fifth,
    // hence a lower bound.
    ASSERT_GE(r.ads("failed").size(), 4u);
    for (auto& f : r.ads("failed"))
        EXPECT_EQ(f["detail"], "Code: 2, Message: Network error., Domain: com.google.android.gms.ads");
    EXPECT_TRUE(r.logged("reloading ad mediation"));
    EXPECT_FALSE(r.active("AdNetworkSimulation/FullScreen"));
    // Eight seconds at 60 frames each would be 480, so the bound leaves ten frames of slack.
    EXPECT_GT(r.dump["frame"].get<int>(), 470) << "the run went on to its end";
}

TEST_F(AdsScenario, WrongAdSettingsAreRefusedWithAReason) {
    // The message is everything expected after the program's name, with the final newline.
    struct Case {
        const char* argument;
        const char* message;
    };
    for (const Case& c : {
             Case{"ads.fill-rate=2",
                  "--app ads.fill-rate=2: setting 'ads.fill-rate': '2' is not a fill rate from 0 to 1, such "
                  "as 0.8\n"},
             Case{"ads.latency=3,1",
                  "--app ads.latency=3,1: setting 'ads.latency': '3,1' is not S or MIN,MAX in seconds, such "
                  "as 0.3,1.5\n"},
             Case{"ads.auto-close=yes",
                  "--app ads.auto-close=yes: setting 'ads.auto-close': 'yes' is not true or false\n"},
             Case{"ads.rewarded-seconds=-1",
                  "--app ads.rewarded-seconds=-1: setting 'ads.rewarded-seconds': '-1' is not a number of "
                  "seconds from 0 to 3600\n"},
         }) {
        SCOPED_TRACE(c.argument);
        const GameRun r = run(0.1, json::array(), std::string("--app ") + c.argument);
        // A refused setting ends the program with status 2. The dump is not read in this test;
        // only the status and the error text are.
        EXPECT_EQ(r.status, 2);
        // Full equality means that nothing else may be printed, so a change of wording in the
        // settings code must be matched here.
        EXPECT_EQ(r.err, std::string("pawline: ") + c.message);
    }
}

TEST_F(AdsScenario, APanelWithAPlacementShowsTheMediumRectangleAndAButtonOpensTheInspector) {
    const json script = json::array(
        {click(6.0, "Canvas/ShowPanel"), click(8.0, "Canvas/HidePanel"), click(8.5, "Canvas/Inspector")});
    // One script serves two runs. This one stops at 7.8, between the click that shows the panel at
    // 6.0 and the one that hides it at 8.0, because a dump gives object states only at its end.
    const GameRun shown = run(7.8, script, "", "AdControls");
    ASSERT_EQ(shown.status, 0) << shown.err;
    ASSERT_EQ(shown.ads("request", "mediumRectangle").size(), 1u);
    ASSERT_EQ(shown.ads("loaded", "mediumRectangle").size(), 1u);
    // The drawn object's name has a suffix after "MediumRectangle", so it is found by prefix.
    const std::string rectangle = shown.pathStartingWith("AdNetworkSimulation/SafeArea/MediumRectangle");
    ASSERT_FALSE(rectangle.empty()) << "the medium rectangle is drawn";
    EXPECT_TRUE(shown.active(rectangle));

    // The longer run also reaches the clicks at 8.0 and 8.5. Its rectangle is looked up by the
    // path found in the first run.
    const GameRun later = run(9.0, script, "", "AdControls");
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_FALSE(later.active(rectangle)) << "hidden with its panel";
    EXPECT_EQ(later.ads("banner hidden", "mediumRectangle").size(), 1u);
    EXPECT_TRUE(later.logged("Opening ad Inspector."));
    EXPECT_TRUE(later.logged("Ad Inspector opened successfully."));
    EXPECT_TRUE(later.active("AdNetworkSimulation/Inspector"));
}

// The whole way from the home screen's Play button through the loading screen (and its interstitial) to
// the first rescue level: the screens' analytics events reach the file and the dump in order.
TEST_F(AdsScenario, PlayToTheFirstLevelSendsPlayClickedAndLevelStartedOne) {
    // Auto-close is needed because the script never closes the loading screen's interstitial.
    const GameRun r =
        run(25.0, json::array({click(2.5, "Canvas/Home/PlayButton")}), "--app ads.auto-close=true", "Home");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dump["scene"]["name"], "Level");
    std::vector<std::string> dumped;
    for (auto& e : r.dump["analytics"]) dumped.push_back(e["name"]);
    // The sign-in event lands between the click and the level start, and the order is part of the
    // check.
    const std::vector<std::string> expected{"Play_Clicked", "Sign_In_Success", "_Level_Started1"};
    EXPECT_EQ(dumped, expected);
    std::vector<std::string> written;
    // The file holds one JSON object per line, so each line is parsed by itself and must give the
    // same names as the dump.
    std::ifstream lines(r.data / "analytics.jsonl");
    for (std::string line; std::getline(lines, line);) written.push_back(json::parse(line)["name"]);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(r.ads("closed", "interstitial").size(), 1u)
        << "the loading screen's interstitial came and went";
}

TEST_F(AdsScenario, AnalyticsSignsInAndWritesItsEventsToTheDataFolder) {
    const GameRun r = run(6.0, json::array());
    ASSERT_EQ(r.status, 0) << r.err;
    // Exactly one event, which also guards the indexing below.
    ASSERT_EQ(r.dump["analytics"].size(), 1u) << r.dump["analytics"].dump();
    EXPECT_EQ(r.dump["analytics"][0]["name"], "Sign_In_Success");
    EXPECT_EQ(r.dump["analytics"][0]["thread"], "main") << "sent from the main thread";
    std::ifstream lines(r.data / "analytics.jsonl");
    std::string line;
    // Fatal, so that a missing or empty file stops the test before the parser is given an empty
    // line.
    ASSERT_TRUE(std::getline(lines, line));
    const json written = json::parse(line);
    EXPECT_EQ(written["name"], "Sign_In_Success");
    EXPECT_TRUE(written.contains("time") && written.contains("parameters"));
}

}  // namespace
}  // namespace pawline
