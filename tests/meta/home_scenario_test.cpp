// The home screen end to end through the `pawline` binary: scripts of taps and keys, the state dump.

#include "support/menu_scene.h"

namespace pawline::test {
namespace {

using nlohmann::json;

// Runs the game binary in a scratch folder and judges it by the state it dumps at the end. Saved
// progress lives in the data folder below, so runs within one test build on each other unless the
// test deletes that folder in between.
class HomeScenario : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("home"); }
    void TearDown() override { fs::remove_all(dir); }

    // An object without the activeInHierarchy field counts as not shown, so a false result does
    // not tell a hidden object from one that is absent from the dump.
    static bool shown(const RunnerResult& r, const std::string& path) {
        const auto& o = r.object(path);
        return o.contains("activeInHierarchy") && o["activeInHierarchy"].get<bool>();
    }

    fs::path dir;
};

// Advertisements that load at once, fill every time and close by themselves at the end.
constexpr const char* quickAds =
    "--app ads.auto-close=true --app ads.fill-rate=1 --app ads.latency=0.2 --app ads.rewarded-seconds=2 "
    "--app ads.interstitial-seconds=1";

TEST_F(HomeScenario, TheGameStartsAtHomeWithOneOfEachRunLongManager) {
    const RunnerResult r = runHeadless(dir, json::array(), "--seconds 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dump["scene"], (json{{"index", 0}, {"name", "Home"}}));
    // These managers outlive scene changes, so exactly one of each is expected in the whole dump.
    for (const char* manager :
         {"AdsManager", "AudioManager", "AnalyticsManager", "MainThreadQueue", "BackButton"}) {
        EXPECT_EQ(r.countOf(manager), 1) << manager;
    }
    for (const auto& line : r.dump["log"]) EXPECT_NE(line["level"], "error") << line["message"];
}

TEST_F(HomeScenario, PlayGoesThroughLoadingToTheClassicLevelAndIsCounted) {
    // The second click comes 0.3 s after the first, inside the one-second wait before the loading
    // screen.
    const json script = {click(2.5, "Canvas/Home/PlayButton"), click(2.8, "Canvas/Home/PlayButton")};
    // The click at 2.5 s brings the loading screen at about 3.5 s, so a run of 5 s ends while it
    // is still up. UnlockLevel is given here only; the later runs find it in the shared data
    // folder.
    const RunnerResult loading = runHeadless(dir, script, "--seconds 5 --set UnlockLevel=2");
    ASSERT_EQ(loading.status, 0) << loading.err;
    EXPECT_EQ(loading.dump["scene"]["name"], "Loading");
    struct Case {
        const char* network;
        int interstitials;  ///< shown by the loading screen
    };
    for (const Case& c : {Case{"", 1}, Case{"--offline", 0}}) {
        SCOPED_TRACE(c.interstitials ? "online" : "offline");
        // 14 s are enough online: 2.5 s to the click, 1 s of waiting and 8 s of loading make about
        // 11.5 s.
        const RunnerResult level =
            runHeadless(dir, script, std::string(quickAds) + " --seconds 14 " + c.network);
        ASSERT_EQ(level.status, 0) << level.err;
        EXPECT_EQ(level.dump["scene"]["name"], "Level");
        EXPECT_EQ(level.dump["prefs"]["CurrentLevel"], 2) << "the level reached, saved by the first run";
        EXPECT_EQ(level.dump["prefs"]["LoveMode"], 0);
        EXPECT_EQ(level.dump["prefs"]["ChallangeMode"], 0);
        int playClicked = 0;
        // The comparison adds 1 for each matching event, so the sum is the number of clicks
        // counted.
        for (const auto& e : level.dump["analytics"]) playClicked += e["name"] == "Play_Clicked";
        EXPECT_EQ(playClicked, 1) << "the second tap within the second was not taken";
        // Play loads the loading screen a second after the tap; online it asks for an interstitial 5 s in.
        std::vector<double> shows;
        for (const auto& e : level.dump["ads"]) {
            if (e.value("format", "") == "interstitial" && e.value("event", "") == "show")
                shows.push_back(e["time"].get<double>());
        }
        // This must be an assertion that stops the test, since the check below reads the first
        // entry.
        ASSERT_EQ(static_cast<int>(shows.size()), c.interstitials);
        if (!shows.empty()) {
            // Click at 2.5 s, loading screen 1 s later, request 5 s into it: the advertisement is
            // due at 8.5 s.
            EXPECT_NEAR(shows[0], 2.5 + 1.0 + 5.0, 0.1);
        }
    }
}

TEST_F(HomeScenario, WatchingTheRewardedAdUnlocksLoveAndOfflineNothingUnlocks) {
    const json script = {click(6.0, "Canvas/Home/LoveButton"), click(6.5, "Canvas/ModeAdPanel/Card/Yes"),
                         click(10.0, "Canvas/Home/LoveButton")};
    {
        // Only the first click is played and the run ends 0.2 s later, which catches the offer
        // while it is open and the mode still locked.
        const RunnerResult before = runHeadless(dir, json::array({script[0]}), "--seconds 6.2");
        EXPECT_TRUE(shown(before, "Canvas/Home/LoveButton/Lock"));
        EXPECT_TRUE(shown(before, "Canvas/ModeAdPanel"));
    }
    // Deleting the saved data makes the next run start as a first launch, untouched by the run
    // before.
    fs::remove_all(dir / "data");
    const RunnerResult offline = runHeadless(dir, script, std::string(quickAds) + " --offline --seconds 11");
    ASSERT_EQ(offline.status, 0) << offline.err;
    EXPECT_FALSE(offline.dump["prefs"].contains("loveButton"));
    EXPECT_TRUE(shown(offline, "Canvas/Home/LoveButton/Lock"));
    EXPECT_TRUE(shown(offline, "Canvas/ModeAdPanel")) << "the offer stays open";
    EXPECT_EQ(offline.dump["scene"]["name"], "Home");

    fs::remove_all(dir / "data");
    // The third click is left out so that the run ends at home. The advertisement is asked for at
    // 6.5 s and lasts 2 s, so with its short latency the reward arrives before the end at 9 s.
    const RunnerResult watched =
        runHeadless(dir, json::array({script[0], script[1]}), std::string(quickAds) + " --seconds 9");
    ASSERT_EQ(watched.status, 0) << watched.err;
    EXPECT_EQ(watched.dump["prefs"]["loveButton"], 1);
    EXPECT_FALSE(shown(watched, "Canvas/Home/LoveButton/Lock"));
    EXPECT_FALSE(shown(watched, "Canvas/ModeAdPanel"));
    EXPECT_TRUE(shown(watched, "Canvas/Home/Logo"));
    bool rewarded = false;
    for (const auto& e : watched.dump["ads"]) rewarded = rewarded || e.value("event", "") == "reward";
    EXPECT_TRUE(rewarded);

    // The data folder is kept this time, so the saved unlock carries over. The click at 2.5 s
    // leads to the loading screen at about 3.5 s, before the run ends at 4 s.
    const RunnerResult next =
        runHeadless(dir, json::array({click(2.5, "Canvas/Home/LoveButton")}), "--seconds 4");
    EXPECT_EQ(next.dump["scene"]["name"], "Loading") << "unlocked, the next tap starts the Love levels";
    EXPECT_EQ(next.dump["prefs"]["LoveMode"], 1);
}

TEST_F(HomeScenario, EscapeAsksBeforeQuittingAndYesEndsTheRunWithStatusZero) {
    const json script = {keyEvent(2.5, "Escape"), click(3.0, "Canvas/ExitPanel/Card/Yes")};
    // Playing only the key press and stopping at 2.8 s shows the question before anyone answers
    // it; the second run adds the answer.
    const RunnerResult asked = runHeadless(dir, json::array({script[0]}), "--seconds 2.8");
    ASSERT_EQ(asked.status, 0) << asked.err;
    EXPECT_TRUE(shown(asked, "Canvas/ExitPanel"));
    EXPECT_FALSE(shown(asked, "Canvas/Home/Logo"));

    const RunnerResult quit = runHeadless(dir, script, "--seconds 30");
    EXPECT_EQ(quit.status, 0) << quit.err;
    // The click at 3 s is around frame 180, so a limit of 240 leaves a second for quitting, while
    // the full 30 s would be 1800 frames.
    EXPECT_LT(quit.dump["frame"].get<int>(), 4 * 60) << "the run ended at the yes, long before its 30 s";
    bool logged = false;
    for (const auto& line : quit.dump["log"])
        logged = logged || line["message"] == "Application quit requested";
    EXPECT_TRUE(logged);
}

/// An object's box in the game canvas's units (1080 wide); the ad network's canvas is 360 wide.
struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};
Box boxOf(const RunnerResult& r, const std::string& path, double unit = 1.0) {
    const json& o = r.object(path);
    const json& rect = RunnerResult::componentOf(o, "RectTransform");
    const double x = o["position"][0].get<double>() * unit, y = o["position"][1].get<double>() * unit;
    const double w = rect["rectSize"][0].get<double>() * unit, h = rect["rectSize"][1].get<double>() * unit;
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The quit question carries the medium rectangle between its question and its buttons; however the
// question is put away, the rectangle goes with it.
TEST_F(HomeScenario, TheQuitQuestionShowsTheMediumRectangleAndTakesItAway) {
    const std::string rectangle = "AdNetworkSimulation/SafeArea/MediumRectangle1";
    const std::string ads = "--app ads.fill-rate=1 --app ads.latency=0.2 ";
    const RunnerResult asked =
        runHeadless(dir, json::array({keyEvent(2.5, "Escape")}), ads + "--seconds 3.5");
    ASSERT_EQ(asked.status, 0) << asked.err;
    ASSERT_TRUE(shown(asked, "Canvas/ExitPanel"));
    ASSERT_TRUE(shown(asked, rectangle)) << "the rectangle came with the question";
    const Box ad = boxOf(asked, rectangle, 1080.0 / 360.0);
    for (const char* part : {"Question", "Yes", "No"}) {
        EXPECT_FALSE(ad.overlaps(boxOf(asked, std::string("Canvas/ExitPanel/Card/") + part))) << part;
    }
    struct Way {
        const char* name;
        json event;
    };
    for (const Way& way :
         {Way{"no", click(4.0, "Canvas/ExitPanel/Card/No")}, Way{"back", keyEvent(4.0, "Escape")}}) {
        SCOPED_TRACE(way.name);
        const RunnerResult closed =
            runHeadless(dir, json::array({keyEvent(2.5, "Escape"), way.event}), ads + "--seconds 4.5");
        ASSERT_EQ(closed.status, 0) << closed.err;
        EXPECT_FALSE(shown(closed, "Canvas/ExitPanel"));
        EXPECT_FALSE(shown(closed, rectangle)) << "the rectangle went with the question";
    }
    // The home screen itself shows none.
    const RunnerResult home = runHeadless(dir, json::array(), ads + "--seconds 3.5");
    EXPECT_FALSE(shown(home, rectangle));
}

TEST_F(HomeScenario, MusicSwitchedOffStaysOffAfterARestartAndInTheLevel) {
    const json off = {click(2.5, "Canvas/Home/SettingsButton"),
                      click(3.0, "Canvas/SettingPanel/Card/MusicRow/Toggle")};
    const RunnerResult first = runHeadless(dir, off, "--seconds 3.5");
    ASSERT_EQ(first.status, 0) << first.err;
    // The saved value is 1 when the music is off, which is easy to read the wrong way round.
    EXPECT_EQ(first.dump["prefs"]["Music"], 1);
    EXPECT_EQ(first.component("AudioManager/Music", "AudioSource")["volume"], 0.0);
    EXPECT_EQ(first.component("Canvas/SettingPanel/Card/MusicRow/State", "UIText")["text"], "OFF");

    // The same data folder: a second run of the game, straight into a level.
    const RunnerResult again = runHeadless(dir, json::array({click(2.5, "Canvas/Home/PlayButton")}),
                                           std::string(quickAds) + " --seconds 14");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.dump["scene"]["name"], "Level");
    EXPECT_EQ(again.component("AudioManager/Music", "AudioSource")["volume"], 0.0);
    // Looks at each start of the music during the run, not just the volume at the end, so a tune
    // that began audibly and was silenced later would fail too.
    for (const auto& s : again.dump["sounds"]) {
        if (s["object"] == "Music" && s["action"] == "play") {
            EXPECT_EQ(s["volume"], 0.0) << s.dump();
        }
    }
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// The back key while the wheel spins (a spin paid for by the home screen's video): the wheel keeps
// spinning and no "EXIT GAME?" comes over it; once the prize is paid and the wheel closed, back asks again.
TEST(HomeBackKey, DoesNothingWhileTheWheelSpins) {
    const fs::path dir = scratchDir("home_back");
    const std::string wheel = "Canvas/SpinWheelSlot/SpinWheelPanel";
    json script =
        json::array({click(6.0, "Canvas/Home/SpinButton"), click(6.5, "Canvas/SpinWheelADPanel/Card/Yes"),
                     click(9.5, wheel + "/SpinButton"), keyEvent(10.5, "Escape")});
    const RunnerResult spinning = runHeadless(dir, script, std::string("--seconds 11 ") + quickAds);
    ASSERT_EQ(spinning.status, 0) << spinning.err;
    ASSERT_TRUE(spinning.object(wheel).value("activeInHierarchy", false)) << "the video opened the wheel";
    EXPECT_GT(
        std::abs(
            spinning.component(wheel + "/WheelGroup/Wheel", "Rigidbody2D")["angularVelocity"].get<double>()),
        1.0)
        << "still spinning";
    EXPECT_FALSE(spinning.object("Canvas/ExitPanel").value("activeInHierarchy", false));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// A spin that wins coins pays them at once, and the wheel's shower and the home screen's counter behind it
// both count up from the old balance to the new one: neither shows the new balance before the coins fly.
TEST(HomeCoinShower, CountsFromTheOldBalanceToTheNewOne) {
    const fs::path dir = scratchDir("home_shower");
    const std::string wheel = "Canvas/SpinWheelSlot/SpinWheelPanel";
    const json script =
        json::array({click(6.0, "Canvas/Home/SpinButton"), click(6.5, "Canvas/SpinWheelADPanel/Card/Yes"),
                     click(9.5, wheel + "/SpinButton")});
    const std::string options = std::string(quickAds) + " --set coins=1000 --seconds ";
    auto labels = [&](const RunnerResult& r) {
        return std::pair{r.component("Canvas/Home/CoinCounter/Coins", "UIText").value("text", ""),
                         r.component(wheel + "/CoinShower/Balance", "UIText").value("text", "")};
    };
    // When the prize came: the frame the shower's sound started.
    const RunnerResult spun = runHeadless(dir, script, options + "25");
    ASSERT_EQ(spun.status, 0) << spun.err;
    int prizeFrame = -1;
    for (const auto& s : spun.dump["sounds"]) {
        if (s["path"] == "AudioManager/CoinCollection" && s["action"] == "play") prizeFrame = s["frame"];
    }
    ASSERT_GT(prizeFrame, 0) << "the spin won coins";
    const int after = spun.dump["prefs"]["coins"];
    ASSERT_GT(after, 1000);

    struct Moment {
        double afterPrize;  // seconds
        const char* what;
        int shown;  // the balance both labels show
    };
    for (const Moment& m : {Moment{0.5, "the coins pop in", 1000}, Moment{4.5, "the count is done", after}}) {
        SCOPED_TRACE(m.what);
        fs::remove_all(dir / "data");
        const double seconds = prizeFrame / 60.0 + m.afterPrize;
        const RunnerResult r = runHeadless(dir, script, options + std::to_string(seconds));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.dump["prefs"]["coins"], after) << "paid in full at once";
        ASSERT_TRUE(r.object(wheel + "/CoinShower").value("activeInHierarchy", false));
        EXPECT_EQ(labels(r), std::pair(std::to_string(m.shown), std::to_string(m.shown)));
    }
    // Early in the count (a shower has at least ten coins) both labels show the same number, between the two.
    fs::remove_all(dir / "data");
    const RunnerResult counting =
        runHeadless(dir, script, options + std::to_string(prizeFrame / 60.0 + 2.15));
    const auto [home, shower] = labels(counting);
    EXPECT_EQ(home, shower);
    EXPECT_GT(std::stoi(home), 1000);
    EXPECT_LT(std::stoi(home), after);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
