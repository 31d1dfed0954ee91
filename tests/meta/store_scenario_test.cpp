// The shop and the wheel driven through the `pawline` runner: a script of taps, the saved progress and the
// state dump, as a player's session would leave them.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/game_runs.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace testing_support;

const std::string grid = "Canvas/StoreSlot/StorePanel/Window/Grid/Content";

json click(double t, const std::string& object) {
    return {{"t", t}, {"type", "click"}, {"object", object}};
}

// The price of an item position as the shipped shop template sets it.
int shippedPrice(int index) {
    const json panel = json::parse(readText(fs::path(PAWLINE_ASSETS_DIR) / "Prefabs/StorePanel.json"));
    for (const json& c : panel["components"]) {
        if (c["type"] == "Store") return c["prices"].at(index).get<int>();
    }
    ADD_FAILURE() << "the shop template has no Store";
    return -1;
}

/// A run of the game, read as the shop sees it.
struct GameRun : RunnerResult {
    int pref(const std::string& key) const { return dump["prefs"].value(key, 0); }
    bool active(const std::string& path) const { return object(path).value("activeInHierarchy", false); }
};

class StoreScenario : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir("store"); }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the game from a first launch for the given seconds with a script and more arguments.
    GameRun run(const std::string& args, double seconds, const json& script) {
        fs::remove_all(dir / "data");
        const std::string options =
            "--assets " PAWLINE_TEST_DATA_DIR "/assets --seconds " + std::to_string(seconds) + " " + args;
        return {runHeadless(dir, script, options)};
    }

    fs::path dir;
};

TEST_F(StoreScenario, DogTwoBoughtAndSelectedOnTheHomeScreenPlaysInTheNextRescueLevel) {
    const int price = shippedPrice(2);
    ASSERT_GT(price, 0);
    // The home screen opens under the advertising splash (2 s), which takes no taps.
    const GameRun r =
        run("--set coins=1000 --app ads.auto-close=true --app ads.interstitial-seconds=1", 18.0,
            json::array({click(3.0, "Canvas/Home/StoreButton"), click(4.0, grid + "/Item2/DogLock"),
                         click(4.5, grid + "/Item2/DogLock"), click(5.0, grid + "/Item2"),
                         click(6.0, "Canvas/StoreSlot/StorePanel/Window/Close"),
                         click(7.0, "Canvas/Home/PlayButton")}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.pref("dog2"), 1);
    EXPECT_EQ(r.pref("coins"), 1000 - price) << "a second tap on the same lock charges nothing";
    EXPECT_EQ(r.pref("currentDog"), 2);
    ASSERT_EQ(r.dump["scene"]["name"], "Level");
    for (int skin = 0; skin < 6; ++skin) {
        SCOPED_TRACE(skin);
        EXPECT_EQ(r.active("Level1(Clone)/Actors/Dog/Dog" + std::to_string(skin)), skin == 2);
    }
}

TEST_F(StoreScenario, BackButtonClosesTheShopBeforeAnythingElse) {
    const GameRun r = run("", 5.0,
                          json::array({click(3.0, "Canvas/Home/StoreButton"),
                                       {{"t", 4.0}, {"type", "key"}, {"key", "Escape"}}}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.active("Canvas/StoreSlot"));
    EXPECT_FALSE(r.active("Canvas/ExitPanel")) << "the back button closed the shop, it did not ask to quit";
    EXPECT_TRUE(r.active("Canvas/Home/Logo"));
}

TEST_F(StoreScenario, TooFewCoinsOfferTheVideoWhichUnlocksOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        double closeAt;  // the video is 2 s long and starts at about 7 s
        int unlocked;
    };
    for (const Case& c : {Case{"closed early", 8.0, 0}, Case{"watched to the end", 10.5, 1}}) {
        SCOPED_TRACE(c.name);
        const std::string shop = "Canvas/StoreSlot/StorePanel";
        const GameRun r = run("--set coins=30 --app ads.rewarded-seconds=2 --app ads.fill-rate=1", 11.0,
                              json::array({click(3.0, "Canvas/Home/StoreButton"),
                                           click(6.0, shop + "/Window/Grid/Content/Item3/DogLock"),
                                           click(7.0, shop + "/AdPanel/Window/Watch"),
                                           click(c.closeAt, "AdNetworkSimulation/FullScreen/Close")}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.pref("dog3"), c.unlocked);
        EXPECT_EQ(r.pref("coins"), 30) << "an unlock by video takes no coins";
        EXPECT_FALSE(r.active(shop + "/AdPanel"));
        EXPECT_EQ(r.active(shop + "/Window/Grid/Content/Item3/DogLock"), c.unlocked == 0);
    }
}

}  // namespace
}  // namespace pawline
