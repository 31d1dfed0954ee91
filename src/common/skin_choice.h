#pragma once

#include <string_view>

namespace pawline {

class Log;

/// The skin to show for a selection key ("currentDog", "currentBee", "currentHive") when `count` skins
/// exist: the saved index when it names one of them, otherwise skin 0. A value outside the skins can only
/// come from a damaged store; it is reported on the log (once: a bee asks every physics step) and left as
/// it is (nothing is written back), so the player's next choice in the store repairs it. The store, the
/// dogs, the bees and the hives of the rescue levels all ask here.
int selectedSkin(std::string_view key, int count, Log& log);

}  // namespace pawline
