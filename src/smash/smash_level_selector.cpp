/*
 * Pages through the level tiles and starts the tapped level. Page changes only move currentPage
 * within its bounds and then redraw, so the label and the locks follow from that number and the
 * stored level reached.
 */
#include "smash/smash_level_selector.h"

#include "common/audio_manager.h"
#include "common/global_values.h"
#include "common/menu_support.h"
#include "platform/core/world.h"
#include "platform/ui/ui_text.h"
#include "rescue/ui_manager.h"
#include "smash/level_item.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void SmashLevelSelector::fields(FieldVisitor& v) {
    v("currentPage", currentPage);
    v("maxPage", maxPage);
    v("itemList", itemList);
    v("pageText", pageText);
}

void SmashLevelSelector::start() {
    world().log().info(std::to_string(GlobalValues::SmashLevels()));
    currentPage = 0;
    RefreshItem();
}

void SmashLevelSelector::onEnable() {
    currentPage = 0;
    RefreshItem();
}

void SmashLevelSelector::RefreshItem() {
    const int reached = GlobalValues::SmashLevels();
    const int page = currentPage;
    if (pageText) pageText->text = std::to_string(page + 1) + " / " + std::to_string(maxPage);
    // A tile is open while its zero-based level lies below the level reached: with 10 reached,
    // page 1 opens tiles 0 and 1 (8 and 9) and locks the rest.
    refreshLevelTiles(itemList, page, [reached, page](int i) { return i + page * 8 < reached; });
}

void SmashLevelSelector::NextPage() {
    playButtonSound();
    if (currentPage < maxPage - 1) ++currentPage;
    RefreshItem();
}

void SmashLevelSelector::PreviousPage() {
    playButtonSound();
    if (currentPage > 0) --currentPage;
    RefreshItem();
}

void SmashLevelSelector::GoToLevel(int index) {
    // Levels count from 1: tile 3 on page 1 is 3 + 8 + 1 = level 12.
    const int number = index + currentPage * 8 + 1;
    if (number > GlobalValues::SmashLevels()) return;
    playButtonSound();
    // The tapped level is played; the furthest level reached stays as it is.
    SmashUIManager::chosenLevel = number;
    UIManager::sceneIndex = 3;
    killTweensAndLoad(world(), "Loading");
}

}  // namespace pawline
