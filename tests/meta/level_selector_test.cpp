/*
 * Taps through the home screen's two level panels, one for the classic levels and one for the
 * smash levels, and checks which tiles show, where paging stops and what a tapped tile saves and
 * opens. Most cases preset the saved progress, open a panel, turn pages and read the tiles back
 * through tilesOf, which describe turns into one comparable string. Progress is read from Prefs,
 * but UIManager::sceneIndex and SmashUIManager::chosenLevel are statics that outlive a scene, so
 * the smash test sets them itself before the taps that depend on them.
 */
#include "meta/level_selector.h"

#include "common/global_values.h"
#include "common/saved_keys.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/ui_manager.h"
#include "smash/level_item.h"
#include "smash/smash_level_selector.h"
#include "smash/smash_ui_manager.h"
#include "support/game_runs.h"
#include "support/menu_scene.h"

namespace pawline::test {
namespace {

// The number stays the label's text, so a comparison covers what the player reads and not an
// index.
struct Tile {
    std::string number;
    bool locked;
};

/// What the shown tiles of a selector panel show.
std::vector<Tile> tilesOf(MenuScene& scene, const std::string& panel) {
    std::vector<Tile> out;
    for (int i = 0; i < 8; ++i) {
        const std::string tile = panel + "/Card/Tiles/Tile" + std::to_string(i);
        const auto* item = scene.component<LevelItem>(tile);
        EXPECT_NE(item, nullptr) << tile;
        // Hidden tiles are left out, so a page may give fewer than eight entries or none; a caller
        // that takes front() needs a page with a shown tile.
        if (!item || !scene.shown(tile)) continue;  // past the set's last level
        const bool locked = scene.shown(tile + "/Lock");
        // The sprite and the lock object must agree: a locked tile wears unDoneSpr, an open one
        // doneSpr.
        EXPECT_EQ(scene.component<UIImage>(tile)->sprite, locked ? item->unDoneSpr : item->doneSpr) << tile;
        out.push_back({scene.component<UIText>(tile + "/Number")->text, locked});
    }
    return out;
}

/// The page's tiles as numbers, locked ones marked with a star: "9 10* 11* ...".
std::string describe(const std::vector<Tile>& tiles) {
    std::string out;
    // The separator depends on whether text is already there, so no space leads: an open 9 and a
    // locked 10 give "9 10*".
    for (const Tile& t : tiles) out += (out.empty() ? "" : " ") + t.number + (t.locked ? "*" : "");
    return out;
}

// UnlockLevel counts from zero while tiles count from one, so the highest open tile is UnlockLevel
// + 1: a saved 20 opens tile 21 and leaves 22 locked. A missing key behaves like 0 and opens tile
// 1 alone.
TEST(LevelSelectorTest, TilesOpenUpToTheUnlockedLevel) {
    struct Case {
        int unlockLevel;  ///< -1: never saved
        int page;
        const char* tiles;
    };
    for (const Case& c :
         {Case{-1, 0, "1 2* 3* 4* 5* 6* 7* 8*"}, Case{8, 0, "1 2 3 4 5 6 7 8"},
          Case{8, 1, "9 10* 11* 12* 13* 14* 15* 16*"}, Case{20, 2, "17 18 19 20 21 22* 23* 24*"}}) {
        SCOPED_TRACE(c.unlockLevel);
        MenuScene::Options options;
        // For -1 the key is left out altogether, which tests a first launch rather than a saved
        // value.
        if (c.unlockLevel >= 0) options.presets = {{"UnlockLevel", c.unlockLevel}};
        MenuScene scene(options);
        ASSERT_TRUE(scene.ok());
        scene.tap("Canvas/Home/LevelsButton");
        for (int p = 0; p < c.page; ++p) scene.tap("Canvas/LevelPanel/Card/Next");
        EXPECT_EQ(describe(tilesOf(scene, "Canvas/LevelPanel")), c.tiles);
    }
}

// The last page holds only the set's own levels, however far the player has come: a tile past the set
// would start level 1 again under a later number.
TEST(LevelSelectorTest, TheLastPageEndsWithTheSetsLastLevel) {
    const auto levelScene =
        nlohmann::json::parse(readText(fs::path(PAWLINE_ASSETS_DIR) / "Scenes" / "Level.json"));
    // The size comes from the GameController in the level scene, so the test follows the data when
    // levels are added. It stays 0 if no such component is found, which the assertion below
    // catches.
    int maxLevel = 0;
    for (const auto& o : levelScene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "GameController") maxLevel = c["maxLevel"].get<int>();
    ASSERT_GT(maxLevel, 0);

    // 1000 unlocks far more than the set holds, so a tile missing from the last page is missing
    // because of the set's size and not a lock. CurrentLevel 3 is a marker that a tap without
    // effect must leave alone.
    MenuScene scene({.presets = {{"UnlockLevel", 1000}, {"CurrentLevel", 3}}});
    ASSERT_TRUE(scene.ok());
    scene.tap("Canvas/Home/LevelsButton");
    const auto* selector = scene.component<LevelSelector>("Canvas/LevelPanel");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->levelCount, maxLevel) << "the home screen's level panel knows the rescue set's size";
    // Division rounded up: 17 levels would need (17 + 7) / 8 = 3 pages.
    EXPECT_EQ(selector->maxPage, (maxLevel + 7) / 8);
    // One tap more than the turns needed from page 0; the surplus tap must leave the last page in
    // place.
    for (int p = 0; p < selector->maxPage; ++p) scene.tap("Canvas/LevelPanel/Card/Next");

    // Between 1 and 8. With 20 levels on 3 pages it is 20 - 16 = 4: Tile0 to Tile3 show and Tile4
    // is the first hidden one.
    const int onLastPage = maxLevel - (selector->maxPage - 1) * 8;
    for (int i = 0; i < 8; ++i) {
        const std::string tile = "Canvas/LevelPanel/Card/Tiles/Tile" + std::to_string(i);
        EXPECT_EQ(scene.shown(tile), i < onLastPage) << tile;
    }
    // A full last page has no hidden tile to try.
    if (onLastPage < 8) {
        scene.tap("Canvas/LevelPanel/Card/Tiles/Tile" + std::to_string(onLastPage));
        scene.frames(2);
        EXPECT_EQ(Prefs::getInt(keys::currentLevel), 3) << "a hidden tile plays nothing";
        EXPECT_EQ(scene.world().sceneName(), "Home");
    }
    scene.tap("Canvas/LevelPanel/Card/Tiles/Tile" + std::to_string(onLastPage - 1));
    EXPECT_EQ(Prefs::getInt(keys::currentLevel), maxLevel - 1) << "the last tile plays the last level";
}

// Both mode flags start at 1, so the locked tap can be seen to leave LoveMode alone and the open
// tap to clear both.
TEST(LevelSelectorTest, LockedTileIsIgnoredAndOpenTilePlaysThatClassicLevel) {
    MenuScene scene(
        {.presets = {{"UnlockLevel", 9}, {"LoveMode", 1}, {"ChallangeMode", 1}, {"CurrentLevel", 4}}});
    ASSERT_TRUE(scene.ok());
    scene.tap("Canvas/Home/LevelsButton");
    scene.tap("Canvas/LevelPanel/Card/Next");
    // Counted after the panel is open and turned, because those taps sound too.
    const int sounds = scene.buttonSounds();
    scene.tap("Canvas/LevelPanel/Card/Tiles/Tile2");  // level 11, locked
    scene.frames(2);
    EXPECT_EQ(scene.buttonSounds(), sounds) << "a locked tile plays no sound";
    EXPECT_EQ(Prefs::getInt(keys::currentLevel), 4);
    EXPECT_EQ(Prefs::getInt(keys::loveMode), 1);
    EXPECT_EQ(scene.world().sceneName(), "Home");

    scene.tap("Canvas/LevelPanel/Card/Tiles/Tile1");  // level 10, open
    EXPECT_EQ(scene.buttonSounds(), sounds + 1);
    EXPECT_EQ(Prefs::getInt(keys::currentLevel), 9);
    EXPECT_EQ(Prefs::getInt(keys::loveMode), 0)
        << "after Love levels, a classic tile plays the classic level";
    EXPECT_EQ(Prefs::getInt(keys::challangeMode), 0);
    const double toLevel = scene.until("Level", 0.2);
    // A negative result would also satisfy the upper bound below, so it is ruled out first. That
    // bound is one and a half frames at 60 per second.
    EXPECT_GE(toLevel, 0.0);
    EXPECT_LE(toLevel, 1.5 / 60.0) << "the selector opens the level at once, without the loading screen";
}

TEST(LevelSelectorTest, PageArrowsStopAtTheEndsAndShowingReturnsToPageOne) {
    struct Case {
        const char* panel;
        const char* open;
        const char* close;
    };
    for (const Case& c :
         {Case{"Canvas/LevelPanel", "Canvas/Home/LevelsButton", "Canvas/LevelPanel/Card/Close"},
          Case{"Canvas/ViduReRivarLevelPanel", "Canvas/Home/ViduReRivarButton",
               "Canvas/ViduReRivarLevelPanel/Card/Close"}}) {
        SCOPED_TRACE(c.panel);
        MenuScene scene;
        ASSERT_TRUE(scene.ok());
        scene.tap(c.open);
        GameObject* panel = scene.find(c.panel);
        // The panels carry different selector classes, so the page is read from whichever one is
        // present.
        auto page = [&] {
            if (auto* s = panel->getComponent<LevelSelector>()) return s->currentPage;
            return panel->getComponent<SmashLevelSelector>()->currentPage;
        };
        const int maxPage = panel->getComponent<LevelSelector>()
                                ? panel->getComponent<LevelSelector>()->maxPage
                                : panel->getComponent<SmashLevelSelector>()->maxPage;
        // With a single page the first and last would be the same, and neither the stop at the end
        // nor the return to page one would prove anything.
        ASSERT_GE(maxPage, 2);
        int sounds = scene.buttonSounds();
        scene.tap(std::string(c.panel) + "/Card/Previous");
        EXPECT_EQ(page(), 0);
        EXPECT_EQ(scene.buttonSounds(), ++sounds) << "the arrow sounds even when it cannot turn";
        // Two taps more than there are pages: with 3 pages, five taps make two turns and then
        // three that cannot turn, yet all five must sound.
        for (int i = 0; i < maxPage + 2; ++i) scene.tap(std::string(c.panel) + "/Card/Next");
        EXPECT_EQ(page(), maxPage - 1);
        EXPECT_EQ(scene.buttonSounds(), sounds + maxPage + 2);
        // Pages count from zero here: the last of 3 pages is index 2 and begins with 2 * 8 + 1 =
        // 17.
        EXPECT_EQ(tilesOf(scene, c.panel).front().number, std::to_string((maxPage - 1) * 8 + 1));
        EXPECT_EQ(scene.component<UIText>(std::string(c.panel) + "/Card/Page")->text,
                  std::to_string(maxPage) + " / " + std::to_string(maxPage));
        scene.tap(c.close);
        scene.tap(c.open);
        EXPECT_EQ(page(), 0);
        EXPECT_EQ(tilesOf(scene, c.panel).front().number, "1");
        EXPECT_EQ(scene.component<UIText>(std::string(c.panel) + "/Card/Page")->text,
                  "1 / " + std::to_string(maxPage));
    }
}

// SmashLevels counts from one, unlike UnlockLevel: a saved 9 opens tile 9 and no further. The
// second half uses its own scene to tell the level chosen apart from the level reached.
TEST(SmashLevelSelectorTest, TilesFollowTheLevelReachedAndAnyOpenTileStartsTheGame) {
    struct Case {
        int smashLevels;  ///< -1: never saved (counts as 1)
        int page;
        const char* tiles;
    };
    for (const Case& c : {Case{-1, 0, "1 2* 3* 4* 5* 6* 7* 8*"}, Case{9, 0, "1 2 3 4 5 6 7 8"},
                          Case{9, 1, "9 10* 11* 12* 13* 14* 15* 16*"}}) {
        SCOPED_TRACE(c.smashLevels);
        MenuScene::Options options;
        if (c.smashLevels >= 0) options.presets = {{"SmashLevels", c.smashLevels}};
        MenuScene scene(options);
        ASSERT_TRUE(scene.ok());
        scene.tap("Canvas/Home/ViduReRivarButton");
        for (int p = 0; p < c.page; ++p) scene.tap("Canvas/ViduReRivarLevelPanel/Card/Next");
        EXPECT_EQ(describe(tilesOf(scene, "Canvas/ViduReRivarLevelPanel")), c.tiles);
    }
    MenuScene scene({.presets = {{"SmashLevels", 3}}});
    ASSERT_TRUE(scene.ok());
    // Cleared first, so the value seen after a tap can only come from that tap.
    UIManager::sceneIndex = 0;
    scene.tap("Canvas/Home/ViduReRivarButton");
    const int sounds = scene.buttonSounds();
    scene.tap("Canvas/ViduReRivarLevelPanel/Card/Tiles/Tile3");  // level 4, locked
    EXPECT_EQ(scene.buttonSounds(), sounds);
    EXPECT_EQ(UIManager::sceneIndex, 0);
    SmashUIManager::chosenLevel = 0;
    scene.tap("Canvas/ViduReRivarLevelPanel/Card/Tiles/Tile0");
    EXPECT_EQ(scene.buttonSounds(), sounds + 1);
    EXPECT_EQ(UIManager::sceneIndex, 3);
    EXPECT_EQ(SmashUIManager::chosenLevel, 1) << "the tapped tile's level is played, not the furthest one";
    // Playing an earlier level must not lower the saved progress.
    EXPECT_EQ(GlobalValues::SmashLevels(), 3);
    // This selector goes through the loading screen, where the classic one opens its level
    // directly.
    const double toLoading = scene.until("Loading", 0.1);
    EXPECT_GE(toLoading, 0.0);
    EXPECT_LE(toLoading, 1.5 / 60.0);
    const auto log = scene.logMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "3"), log.end()) << "the selector logs the level reached";
    // Put back because the static would carry the choice into a later test in the same process.
    SmashUIManager::chosenLevel = 0;
}

}  // namespace
}  // namespace pawline::test

namespace pawline::test {
namespace {

// Counts the folder's direct entries whose names start with "Level"; rfind from position 0 can
// match only at the start. A missing folder throws instead of giving 0.
int shippedLevels(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PAWLINE_ASSETS_DIR) / folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level", 0) == 0) ++count;
    }
    return count;
}

TEST(LevelSelectorTest, PagesCoverEveryShippedLevelAndNoPageIsEmpty) {
    MenuScene scene;
    ASSERT_TRUE(scene.ok());
    struct Case {
        const char* folder;
        int maxPage;
    };
    for (const Case& c :
         {Case{"Levels", scene.component<LevelSelector>("Canvas/LevelPanel")->maxPage},
          Case{"ViduReRivar",
               scene.component<SmashLevelSelector>("Canvas/ViduReRivarLevelPanel")->maxPage}}) {
        SCOPED_TRACE(c.folder);
        const int levels = shippedLevels(c.folder);
        ASSERT_GT(levels, 0);
        // Together the two bounds allow one page count only. For 17 levels, 3 pages pass (24 >= 17
        // and 16 < 17), while 2 leave a level without a tile and 4 add an empty page.
        EXPECT_GE(c.maxPage * 8, levels) << "every level has a tile";
        EXPECT_LT((c.maxPage - 1) * 8, levels) << "the last page shows at least one level";
    }
}

}  // namespace
}  // namespace pawline::test
