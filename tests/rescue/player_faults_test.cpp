// What a player's fingers and the ad network can do to a rescue level: the back key while an ad covers
// the level, touches that draw nothing, a second way off the result panel, a balance near the top, and
// the game killed while it saves a result. Each is played through the runner with a script.

#include <sys/wait.h>

#include <climits>
#include <cstdlib>

#include "platform/store/prefs.h"
#include "rescue_test_support.h"

namespace pawline::test {
namespace {

// Every ad request fills and the full-screen ads stay until closed, unless a case says otherwise.
constexpr const char* filledAds = "--app ads.fill-rate=1 ";
// As above, and they close by themselves: an interstitial after a second, a video once watched (a second).
constexpr const char* watchedAds =
    "--app ads.fill-rate=1 --app ads.auto-close=true --app ads.rewarded-seconds=1 --app "
    "ads.interstitial-seconds=1 ";

json click(double t, const std::string& object) {
    return {{"t", t}, {"type", "click"}, {"object", object}};
}
json back(double t) {
    return {{"t", t}, {"type", "key"}, {"key", "Escape"}};
}
int adEvents(const RunnerResult& r, const std::string& event, const std::string& format) {
    int n = 0;
    for (const auto& a : r.dump["ads"]) n += a["event"] == event && a.value("format", "") == format;
    return n;
}
std::string sceneOf(const RunnerResult& r) {
    return r.dump["scene"].value("name", "");
}
/// Level 1's solution, its events moved later by `delay` seconds.
json levelOneSolution(double delay) {
    json events = json::array();
    const json solution = solutionOf("classic", 1);
    for (json e : solution["events"]) {
        e["t"] = e["t"].get<double>() + delay;
        events.push_back(e);
    }
    return events;
}

class PlayerFaults : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("player"); }
    void TearDown() override { fs::remove_all(dir); }
    RunnerResult play(LevelRun run) {
        RunnerResult r = runLevel(dir, run);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    fs::path dir;
};

// ---- the back key while an ad covers the level ----

struct BackDuringAd {
    const char* name;
    double backAt;        // seconds after the video started
    const char* options;  // the ad network's settings
    int currentLevel;     // after the run: 1 when the watched skip was granted
    const char* closed;   // the close record's detail, or "" when back left the ad alone
};

class BackKeyDuringAVideo : public PlayerFaults, public ::testing::WithParamInterface<BackDuringAd> {};

// HUD Skip, Watch, then back while the video shows. The ad's screen takes the key: the level stays, a
// video closed early grants nothing, and one watched to the end still grants its skip.
TEST_P(BackKeyDuringAVideo, IsTheAdsAndNeverLeavesTheLevelBehindIt) {
    const BackDuringAd c = GetParam();
    LevelRun run;
    run.presets = {{"CurrentLevel", 0}};
    run.events = json::array(
        {click(1.0, "Canvas/HUD/Skip"), click(8.0, "Canvas/SkipPanel/Panel/Watch"), back(8.0 + c.backAt)});
    run.seconds = 8.0 + c.backAt + 1.0;
    run.extra = c.options;
    const RunnerResult r = play(run);
    ASSERT_EQ(adEvents(r, "show", "rewarded"), 1) << "the video started";
    EXPECT_EQ(prefOf(r, "CurrentLevel"), c.currentLevel);
    std::string closed;
    for (const auto& a : r.dump["ads"]) {
        if (a["event"] == "closed") closed = a.value("detail", "");
    }
    EXPECT_EQ(closed, c.closed);
    if (c.currentLevel == 0) {
        EXPECT_EQ(sceneOf(r), "Level") << "the level behind the video is still there";
        EXPECT_EQ(stateOf(r), 0) << "and still waiting for its stroke";
    } else {
        EXPECT_EQ(r.dump["statics"]["UIManager.sceneIndex"], 1) << "the skip goes on to the next level";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackKeyDuringAVideo,
                         ::testing::Values(BackDuringAd{"closedEarly", 1.0, filledAds, 0,
                                                        "closed early, no reward"},
                                           BackDuringAd{"watchedToTheEnd", 1.5,
                                                        "--app ads.fill-rate=1 --app ads.rewarded-seconds=1",
                                                        1, "watched to the end"}),
                         [](const auto& p) { return std::string(p.param.name); });

// An interstitial has no close button for its first seconds: back does nothing then, and the lost level's
// panel is still behind the ad.
TEST_F(PlayerFaults, BackDuringAnInterstitialsCountdownDoesNothing) {
    LevelRun run;
    run.presets = {{"CurrentLevel", 2}};  // bees sting soon after the lift
    // The bees sting a couple of seconds after the lift; the interstitial comes three seconds later and
    // keeps its close button hidden for five.
    const double lift = farStroke(run.events, 5.0);
    run.events.push_back(back(lift + 7.0));
    run.seconds = lift + 8.0;
    run.extra = filledAds;
    const RunnerResult r = play(run);
    ASSERT_EQ(adEvents(r, "show", "interstitial"), 1);
    EXPECT_EQ(adEvents(r, "closed", "interstitial"), 0);
    EXPECT_TRUE(activeInScene(r, "AdNetworkSimulation/FullScreen"));
    EXPECT_EQ(sceneOf(r), "Level");
    EXPECT_TRUE(activeInScene(r, "Canvas/FailPanel"));
}

// ---- a touch that draws nothing leaves the level playable ----

struct RefusedTouch {
    const char* name;
    json events;
};

class ARefusedTouch : public PlayerFaults, public ::testing::WithParamInterface<RefusedTouch> {};

TEST_P(ARefusedTouch, LeavesDrawingOnAndTheSolutionStillWins) {
    LevelRun run;
    run.presets = {{"CurrentLevel", 0}};
    run.events = GetParam().events;
    for (const json& e : levelOneSolution(2.0)) run.events.push_back(e);
    run.seconds = liftOf(run.events) + countdownOf(1) + 1.6;
    const RunnerResult r = play(run);
    EXPECT_FALSE(r.object("Drawing0").empty()) << "the stroke after the refused touch drew";
    EXPECT_EQ(stateOf(r), 2) << "and the level was won";
    EXPECT_FALSE(starLine(r).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ARefusedTouch,
    ::testing::Values(RefusedTouch{"onTheGround", json::array({event(0.5, "down", {3.0f, -8.6f}),
                                                               event(0.55, "move", {2.0f, -8.6f}),
                                                               event(0.6, "up", {2.0f, -8.6f})})},
                      RefusedTouch{"onTheDog", json::array({event(0.5, "down", {0.0f, -7.28f}),
                                                            event(0.55, "move", {1.0f, -6.0f}),
                                                            event(0.6, "up", {1.0f, -6.0f})})},
                      // Three pixels of wobble start a stroke that never reaches a second point.
                      RefusedTouch{"aWobblingTap", json::array({event(0.5, "down", {3.0f, 2.0f}),
                                                                event(0.52, "move", {3.0625f, 2.0f}),
                                                                event(0.6, "up", {3.0625f, 2.0f})})},
                      // The HUD's skip offer, opened and closed again.
                      RefusedTouch{"theSkipOffer",
                                   json::array({click(0.5, "Canvas/HUD/Skip"),
                                                click(1.0, "Canvas/SkipPanel/Panel/Close")})}),
    [](const auto& p) { return std::string(p.param.name); });

// The skip offer's panel resets the drawing as it closes; once the stroke has set the dogs going, closing
// it must not hand the player a second stroke.
TEST_F(PlayerFaults, TheSkipOfferClosedWhileTheDogsPlayGivesNoSecondStroke) {
    LevelRun run;
    run.presets = {{"CurrentLevel", 0}};
    const double lift = farStroke(run.events, 0.5);
    run.events.push_back(click(lift + 0.3, "Canvas/HUD/Skip"));
    run.events.push_back(click(lift + 0.8, "Canvas/SkipPanel/Panel/Close"));
    const double second = scriptDrag(run.events, lift + 1.3, {2.0f, 2.0f}, {3.5f, 2.0f});
    run.seconds = second + 0.3;
    run.extra = "--offline";
    const RunnerResult r = play(run);
    ASSERT_EQ(stateOf(r), 1) << "the dogs play";
    EXPECT_FALSE(activeInScene(r, "Canvas/SkipPanel"));
    EXPECT_EQ(r.drawnBodies().size(), 1u) << "only the first stroke was drawn";
    EXPECT_FALSE(r.object("DrawingManager").value("active", true)) << "drawing stays off";
}

// ---- one result, one reward ----

struct TwoActions {
    const char* name;
    const char* first;
    const char* second;
    int paid;
};

class OneWayOffTheWinPanel : public PlayerFaults, public ::testing::WithParamInterface<TwoActions> {};

// Next then Claim, or a watched Claim then Next, inside the three seconds before the scene changes: the
// first action is the result and the second does nothing (no video, no second payment, no extra level).
TEST_P(OneWayOffTheWinPanel, TheSecondActionIsInert) {
    const TwoActions c = GetParam();
    LevelRun run;
    run.presets = {{"CurrentLevel", 0}, {"coins", 7}};
    run.events = solutionOf("classic", 1)["events"];
    // The buttons come eight seconds after the result, after a one-second interstitial.
    const double buttons = liftOf(run.events) + countdownOf(1) + 9.5;
    run.events.push_back(click(buttons + 0.5, std::string("Canvas/WinPanel/Panel/") + c.first));
    run.events.push_back(click(buttons + 2.0, std::string("Canvas/WinPanel/Panel/") + c.second));
    run.seconds = buttons + 3.0;
    run.extra = watchedAds;
    const RunnerResult r = play(run);
    ASSERT_EQ(stateOf(r), 2);
    EXPECT_EQ(prefOf(r, "coins"), 7 + c.paid);
    EXPECT_EQ(prefOf(r, "CurrentLevel"), 1) << "one level on";
    EXPECT_EQ(prefOf(r, "UnlockLevel"), 1);
    EXPECT_EQ(adEvents(r, "show", "rewarded"), std::string(c.first) == "Bonus" ? 1 : 0);
    EXPECT_EQ(hud(r)["resultTaken"], true);
}

INSTANTIATE_TEST_SUITE_P(Pairs, OneWayOffTheWinPanel,
                         ::testing::Values(TwoActions{"nextThenClaim", "Next", "Bonus", 20},
                                           TwoActions{"claimThenNext", "Bonus", "Next", 60}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerFaults, ALoveLevelLostAtTheEndOfItsCountdownShowsOneInterstitial) {
    LevelRun run;
    run.presets = {{"LoveMode", 1}, {"LoveLevel", 1}};
    const double result = farStroke(run.events, 5.0) + countdownOf(2);
    run.seconds = result + 7.0;
    run.extra = watchedAds;
    const RunnerResult r = play(run);
    ASSERT_TRUE(activeInScene(r, "Canvas/Fail"));
    EXPECT_EQ(adEvents(r, "show", "interstitial"), 1);
}

// Winning level 1 again opens nothing new; a new furthest level opens the next one.
TEST_F(PlayerFaults, UnlockLevelRisesOnlyToTheLevelAfterTheOneWon) {
    for (const auto& [before, after] : {std::pair{10, 10}, std::pair{0, 1}}) {
        SCOPED_TRACE(before);
        LevelRun run;
        run.presets = {{"CurrentLevel", 0}, {"UnlockLevel", before}};
        run.events = solutionOf("classic", 1)["events"];
        const double buttons = liftOf(run.events) + countdownOf(1) + 8.6;
        run.events.push_back(click(buttons, "Canvas/WinPanel/Panel/Next"));
        run.seconds = buttons + 0.5;
        run.extra = "--offline";
        const RunnerResult r = play(run);
        EXPECT_EQ(prefOf(r, "UnlockLevel"), after);
        EXPECT_EQ(prefOf(r, "CurrentLevel"), 1) << "the counter Play uses moves as before";
    }
}

// ---- coins and saved progress ----

TEST_F(PlayerFaults, ABalanceNearTheTopStopsThereAndNeverWraps) {
    for (const auto& [before, after] :
         {std::pair{7, 27}, std::pair{INT_MAX - 5, INT_MAX}, std::pair{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(before);
        LevelRun run;
        run.presets = {{"CurrentLevel", 0}, {"coins", before}};
        run.events = solutionOf("classic", 1)["events"];
        const double buttons = liftOf(run.events) + countdownOf(1) + 8.6;
        run.events.push_back(click(buttons, "Canvas/WinPanel/Panel/Next"));
        run.seconds = buttons + 2.9;
        run.extra = "--offline";
        const RunnerResult r = play(run);
        EXPECT_EQ(prefOf(r, "coins"), after);
        const std::string shown = r.component("Canvas/HUD/Coins/TotalEarning", "UIText")["text"];
        EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
        EXPECT_LE(std::stoll(shown), after);
    }
}

/// Runs the game on dir/data with a script, killed (SIGKILL) when it writes `key`; true when it was.
bool runKilledAtKey(const fs::path& dir, const json& script, double seconds, const std::string& key) {
    const fs::path scriptFile = dir / "killed.json";
    std::ofstream(scriptFile) << script.dump();
    const std::string command = "PAWLINE_KILL_AT_KEY=" + key +
                                " LD_PRELOAD=" PAWLINE_KILL_AT_KEY_LIBRARY
                                " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " PAWLINE_BINARY
                                " --headless --offline --scene Level --data-dir " +
                                (dir / "data").string() + " --script " + scriptFile.string() + " --seconds " +
                                std::to_string(seconds) + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    return raw != -1 &&
           ((WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) || (WIFEXITED(raw) && WEXITSTATUS(raw) == 137));
}

// A win saves its coins and both level counters in one commit: the game killed in the middle of those
// writes leaves the saved progress as before the win, and playing the level again pays it once.
TEST_F(PlayerFaults, AResultIsSavedWholeOrNotAtAll) {
    for (const char* key : {"coins", "UnlockLevel", "CurrentLevel"}) {
        SCOPED_TRACE(key);
        fs::remove_all(dir / "data");
        json events = solutionOf("classic", 1)["events"];
        const double buttons = liftOf(events) + countdownOf(1) + 8.6;
        events.push_back(click(buttons, "Canvas/WinPanel/Panel/Next"));
        // The level is chosen first, as the home screen does; the killed run then only plays.
        LevelRun choose;
        choose.presets = {{"CurrentLevel", 0}};
        choose.seconds = 0.1;
        choose.extra = "--offline";
        ASSERT_EQ(play(choose).status, 0);
        ASSERT_TRUE(runKilledAtKey(dir, json{{"events", events}}, buttons + 0.5, key)) << "not killed";

        LevelRun look;
        look.seconds = 0.1;
        look.extra = "--offline";
        const RunnerResult killed = play(look);
        EXPECT_EQ(prefOf(killed, "coins"), 0) << "none of the result was saved";
        EXPECT_EQ(prefOf(killed, "CurrentLevel"), 0);
        EXPECT_EQ(prefOf(killed, "UnlockLevel"), 0);

        LevelRun again;
        again.events = events;
        again.seconds = buttons + 0.5;
        again.extra = "--offline";
        const RunnerResult won = play(again);
        EXPECT_EQ(prefOf(won, "coins"), 20) << "the level is paid once";
        EXPECT_EQ(prefOf(won, "CurrentLevel"), 1);
        EXPECT_EQ(prefOf(won, "UnlockLevel"), 1);
    }
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// The skip video's reward arrives after the player has left the level some other way (here the scene is
// changed under the video): the reward's work finds its HUD gone and does nothing, where it used to run
// on the destroyed HUD and take the player on to a level they had left.
TEST(RewardAfterTheLevelIsGone, DoesNothing) {
    RunOptions options;
    options.scene = "Level";
    options.presets = {{"CurrentLevel", 0}};
    options.appSettings = {{"ads.fill-rate", "1"}, {"ads.rewarded-seconds", "1"}};
    HeadlessApp app(options, "reward_gone");
    ASSERT_TRUE(app.ok());
    World& world = app.world();
    auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0); ++i) world.frame(frameSeconds);
    };
    seconds(7.0);  // the start-up pass has loaded the video
    UIManager* ui = GameController::instance ? GameController::instance->uiManager.get() : nullptr;
    ASSERT_NE(ui, nullptr);
    ui->SkipLevel();
    ui->CallToSkip();
    UIManager::sceneIndex = 0;
    world.loadScene("Home");
    seconds(4.0);  // the video ends and grants its reward in the home scene
    EXPECT_EQ(world.sceneName(), "Home");
    EXPECT_EQ(UIManager::sceneIndex, 0) << "nothing sends the player on to a level";
    EXPECT_EQ(Prefs::getInt("CurrentLevel"), 0);
    bool granted = false;
    for (const auto& e : world.log().entries())
        granted = granted || e.message == "reward given from controller";
    EXPECT_TRUE(granted) << "the video was watched to its end";
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// The HUD names the set being played: a Love or Challange level never reads as a classic one.
TEST(LevelLabel, NamesTheSet) {
    const fs::path dir = scratchDir("label");
    struct Case {
        std::map<std::string, int> presets;
        const char* label;
    };
    for (const Case& c :
         {Case{{{"CurrentLevel", 4}, {"LoveMode", 0}, {"ChallangeMode", 0}}, "LEVEL 5"},
          Case{{{"LoveMode", 1}, {"LoveLevel", 2}, {"ChallangeMode", 0}}, "LOVE 3"},
          Case{{{"ChallangeMode", 1}, {"ChallangeLevel", 11}, {"LoveMode", 0}}, "CHALLANGE 12"}}) {
        SCOPED_TRACE(c.label);
        LevelRun run;
        run.presets = c.presets;
        run.seconds = 0.2;
        run.extra = "--offline";
        const RunnerResult r = runLevel(dir, run);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.component("Canvas/HUD/LevelText", "UIText")["text"].get<std::string>(), c.label);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pawline::test
