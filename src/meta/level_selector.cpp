#include "meta/level_selector.h"

#include "common/menu_support.h"
#include "common/saved_keys.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_text.h"
#include "smash/level_item.h"

namespace pawline {

void LevelSelector::fields(FieldVisitor& v) {
    v("currentPage", currentPage);
    v("maxPage", maxPage);
    v("levelCount", levelCount);
    v("itemList", itemList);
    v("pageText", pageText);
}

void LevelSelector::start() {
    currentPage = 0;
    RefreshItem();
}

void LevelSelector::onEnable() {
    currentPage = 0;
    RefreshItem();
}

void LevelSelector::RefreshItem() {
    const int unlocked = Prefs::getInt(keys::unlockLevel);
    const int page = currentPage;
    if (pageText) pageText->text = std::to_string(page + 1) + " / " + std::to_string(maxPage);
    refreshLevelTiles(itemList, page, [unlocked, page](int i) { return page * 8 + i <= unlocked; });
    // The last page may be part full: a tile past the set would start level 1 again under a later number.
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (GameObject* tile = itemList[i].get(); tile && !exists(page * 8 + static_cast<int>(i)))
            tile->setActive(false);
    }
}

bool LevelSelector::exists(int level) const {
    return levelCount <= 0 || level < levelCount;
}

void LevelSelector::NextPage() {
    playButtonSound();
    // currentPage counts from 0, so with maxPage 3 the last page is 2 and the step is skipped
    // there.
    if (currentPage < maxPage - 1) ++currentPage;
    RefreshItem();
}

void LevelSelector::PreviousPage() {
    playButtonSound();
    if (currentPage - 1 >= 0) --currentPage;
    RefreshItem();
}

void LevelSelector::GoToLevel(int index) {
    const int level = index + currentPage * 8;
    if (level > Prefs::getInt(keys::unlockLevel) || !exists(level)) return;
    playButtonSound();
    // Both mode flags go to 0, so the classic level is played whatever mode came before.
    Prefs::setInt(keys::currentLevel, level);
    Prefs::setInt(keys::challangeMode, 0);
    Prefs::setInt(keys::loveMode, 0);
    world().loadScene("Level");
}

}  // namespace pawline
