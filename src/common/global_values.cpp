/*
 * Holds two counters in memory, lost when the process ends, and passes the reached level straight
 * through to the preferences.
 */
#include "common/global_values.h"

#include "common/saved_keys.h"
#include "platform/store/prefs.h"

namespace pawline {

int GlobalValues::spinWheelADCounter = 0;
int GlobalValues::smashCurrentLevel = 1;

int GlobalValues::SmashLevels() {
    return Prefs::getInt(keys::smashLevels, 1);
}

void GlobalValues::SmashLevels(int value) {
    Prefs::setInt(keys::smashLevels, value);
}

}  // namespace pawline
