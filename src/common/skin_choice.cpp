/*
 * Turns a saved skin index into one that is within range for the caller's list.
 */
#include "common/skin_choice.h"

#include <string>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace pawline {

int selectedSkin(std::string_view key, int count, Log& log) {
    const int index = Prefs::getInt(key);
    if (index >= 0 && index < count) return index;
    const std::string line = "Saved '" + std::string(key) + "' is " + std::to_string(index) +
                             ", outside the " + std::to_string(count) + " skins; skin 0 is shown";
    // The line includes the index and count, so a different bad value is still reported.
    if (!log.contains(line)) log.error(line);
    return 0;
}

}  // namespace pawline
