#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIText;

/// The Vidu Re Rivar level selector on its home-screen panel: pages of eight tiles, open up to the level
/// reached ("SmashLevels"); an open tile starts the game through the loading screen. Vidu Re Rivar plays
/// the level reached whichever open tile was tapped.
class SmashLevelSelector : public ComponentOf<SmashLevelSelector> {
public:
    const char* typeName() const override { return "SmashLevelSelector"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onEnable() override;

    /// Redraws every tile of the current page.
    void RefreshItem();
    /// One page forward, stopping at the last; the button sound plays and the tiles redraw either way.
    void NextPage();
    /// One page back, stopping at the first.
    void PreviousPage();
    /// The tile at page position index (0 to 7): opens Vidu Re Rivar through the loading screen when the
    /// tile is open; a locked tile does nothing at all.
    void GoToLevel(int index);

    /// The page shown, from 0; back to 0 each time the panel is shown.
    int currentPage = 0;
    /// The number of pages, set on the panel.
    int maxPage = 1;
    /// The eight tile objects of a page in page order, each carrying a LevelItem.
    std::vector<Ref<GameObject>> itemList;
    /// Shows which page is up ("1 / 3"), when set.
    Ref<UIText> pageText;
};

}  // namespace pawline
