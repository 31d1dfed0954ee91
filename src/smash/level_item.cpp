/*
 * Draws the tiles of a selector page: refreshLevelTiles asks the caller's isOpen about each list
 * position, and RefreshItem turns the answer into background and lock.
 */
#include "smash/level_item.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace pawline {

void LevelItem::fields(FieldVisitor& v) {
    v("index", index);
    v("levelText", levelText);
    v("bgImage", bgImage);
    v("doneSpr", doneSpr);
    v("unDoneSpr", unDoneSpr);
    v("lockObj", lockObj);
}

void LevelItem::RefreshItem(int page, bool isDone) {
    // Pages count from 0, so index 3 on page 2 shows 2 * 8 + 3 + 1 = 20.
    if (levelText) levelText->text = std::to_string(page * 8 + index + 1);
    if (bgImage) bgImage->sprite = isDone ? doneSpr : unDoneSpr;
    if (lockObj) lockObj->setActive(!isDone);
}

void refreshLevelTiles(const std::vector<Ref<GameObject>>& itemList, int page,
                       const std::function<bool(int position)>& isOpen) {
    for (size_t i = 0; i < itemList.size(); ++i) {
        GameObject* tile = itemList[i].get();
        if (!tile) continue;
        tile->setActive(false);
        tile->setActive(true);
        // The number comes from the item's own index but the open state from the list position, so
        // list order must match index.
        if (auto* item = tile->getComponent<LevelItem>())
            item->RefreshItem(page, isOpen(static_cast<int>(i)));
    }
}

}  // namespace pawline
