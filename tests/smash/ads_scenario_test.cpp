// With the game's advertising manager present (it comes from the home scene in a real run): the win
// screen's interstitial 3 s after it opens, and the triple reward paid by a rewarded video watched to its
// end.

#include "common/saved_keys.h"
#include "platform/content/content.h"
#include "platform/services/ad_network_simulation.h"
#include "services/ads_manager.h"
#include "smash_test_support.h"

namespace pawline::test {
namespace {

class SmashAds : public ::testing::Test {
protected:
    void SetUp() override {
        freshRun();
        scene = std::make_unique<SmashScene>("crush_by_stroke", 1, 1,
                                             std::vector<std::pair<std::string, std::string>>{
                                                 {"ads.auto-close", "true"}, {"ads.latency", "0.1"}});
        ASSERT_TRUE(scene->ok());
        std::string error;
        auto prefab = scene->world().service<Content>()->loadPrefab("Prefabs/AdsManager", error);
        ASSERT_TRUE(prefab) << error;
        scene->world().instantiate(*prefab);
        // The network starts and the first advertisements load.
        scene->seconds(3.0f);
        ASSERT_TRUE(AdsManager::instance);
    }
    void TearDown() override { scene.reset(); }

    size_t count(const std::string& event, const std::string& format) {
        size_t n = 0;
        for (const AdRecord& r : adNetworkOf(scene->world())->records())
            n += r.event == event && r.format == format;
        return n;
    }
    void win() {
        scene->stroke({{-1.5f, 3.0f}, {1.5f, 3.0f}});
        for (int i = 0; i < 400 && !scene->shown("Canvas/WinPanel"); ++i) scene->frames(1);
        ASSERT_TRUE(scene->shown("Canvas/WinPanel"));
    }

    std::unique_ptr<SmashScene> scene;
};

TEST_F(SmashAds, WinScreenRequestsTheInterstitialThreeSecondsAfterItOpens) {
    win();
    const size_t before = count("show", "interstitial");
    scene->seconds(2.8f);
    EXPECT_EQ(count("show", "interstitial"), before);
    scene->seconds(0.4f);
    EXPECT_EQ(count("show", "interstitial"), before + 1);
}

TEST_F(SmashAds, TripleRewardWatchedToTheEndPaysThreeTimes) {
    win();
    scene->seconds(8.5f);  // the buttons are shown, the interstitial has closed itself
    scene->ui()->BonusButotn();
    for (int i = 0; i < 3000 && Prefs::getInt(keys::coins) == 0; ++i) scene->frames(1);
    EXPECT_EQ(count("show", "rewarded"), 1u);
    EXPECT_EQ(Prefs::getInt(keys::coins), 60);
    EXPECT_EQ(GlobalValues::SmashLevels(), 2);
}

}  // namespace
}  // namespace pawline::test
