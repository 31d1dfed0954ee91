#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIText;

/// The classic level chooser on the home screen's level panel: pages of eight tiles, open up to
/// "UnlockLevel"; an open tile starts that classic level in the rescue scene at once (no loading screen),
/// whichever mode was played last.
class LevelSelector : public ComponentOf<LevelSelector> {
public:
    const char* typeName() const override { return "LevelSelector"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onEnable() override;

    /// Redraws every tile of the current page.
    void RefreshItem();
    /// One page forward, stopping at the last; the button sound plays and the tiles redraw either way.
    void NextPage();
    /// One page back, stopping at the first.
    void PreviousPage();
    /// The tile at page position index (0 to 7): plays its classic level when open; a locked tile does
    /// nothing at all (no sound, no change).
    void GoToLevel(int index);

    /// The page shown, from 0; back to 0 each time the panel is shown.
    int currentPage = 0;
    /// The number of pages, set on the panel.
    int maxPage = 1;
    /// How many levels the classic set has (the rescue scene's maxLevel): tiles past the last level are
    /// hidden and do nothing. 0 shows every tile.
    int levelCount = 0;
    /// The eight tile objects of a page in page order, each carrying a LevelItem.
    std::vector<Ref<GameObject>> itemList;
    /// Shows which page is up ("1 / 3"), when set.
    Ref<UIText> pageText;

private:
    /// Whether the level index is one of the set's.
    bool exists(int level) const;
};

}  // namespace pawline
