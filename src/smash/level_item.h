#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIImage;
class UIText;

/// One level tile of a level selector page: the level number, an open or locked background, and the lock
/// badge. Both selectors (classic and Vidu Re Rivar) fill their tiles through RefreshItem, each by its own
/// rule for which levels are open.
class LevelItem : public ComponentOf<LevelItem> {
public:
    const char* typeName() const override { return "LevelItem"; }
    void fields(FieldVisitor& v) override;

    /// Shows the number page * 8 + index + 1; an open tile (isDone) gets doneSpr and no lock, a locked one
    /// unDoneSpr and the lock badge.
    void RefreshItem(int page, bool isDone);

    /// The tile's place on its page, 0 to 7.
    int index = 0;
    Ref<UIText> levelText;
    Ref<UIImage> bgImage;
    /// Sprite names of the open and the locked background.
    std::string doneSpr = "tile/done";
    std::string unDoneSpr = "tile/locked";
    Ref<GameObject> lockObj;
};

/// Redraws a selector page: each tile object of itemList, in list order, is hidden and shown again at once
/// (restarting what the tile plays when shown), then refreshed as open when isOpen(list position) holds.
/// Objects without a LevelItem are skipped.
void refreshLevelTiles(const std::vector<Ref<GameObject>>& itemList, int page,
                       const std::function<bool(int position)>& isOpen);

}  // namespace pawline
