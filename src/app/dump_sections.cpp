/*
 * Registers four state dump sections that turn the records of the audio, tween, address and
 * haptics parts into JSON arrays. The callbacks capture nothing and look up what they need in the
 * world they are handed.
 */
#include "app/dump_sections.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/audio/haptics.h"
#include "platform/content/state_dump.h"
#include "platform/core/world.h"
#include "platform/services/url_opener.h"
#include "platform/tween/tween_manager.h"

namespace pawline {

using nlohmann::json;

// Each callback begins with an empty array and fills it if its system or service is present. A
// world without one therefore gives [] for that section and not null, so a reader of the dump can
// loop over it without a special case.
void addPlatformDumpSections() {
    StateDump::addSection("sounds", [](World& w) {
        json out = json::array();
        if (auto* audio = w.system<AudioSystem>()) {
            for (auto& e : audio->events()) {
                // The action is written by name through soundActionName, so the dump does not
                // depend on the numbers behind the enumeration.
                out.push_back({{"frame", e.frame},
                               {"object", e.object},
                               {"path", e.path},
                               {"clip", e.clip},
                               {"action", soundActionName(e.action)},
                               {"volume", e.volume}});
            }
        }
        return out;
    });
    StateDump::addSection("tweens", [](World& w) {
        json out = json::array();
        // Tweens are reached through the tweens() helper, which may give null, rather than through
        // a lookup by type as in the other sections.
        if (auto* manager = tweens(w)) {
            for (auto& t : manager->tweens()) {
                out.push_back({{"kind", t.kind},
                               {"target", t.target},
                               {"duration", t.duration},
                               {"delay", t.delay},
                               {"elapsed", t.elapsed},
                               {"loops", t.loops},
                               {"ease", t.ease}});
            }
        }
        return out;
    });
    StateDump::addSection("addresses", [](World& w) {
        json out = json::array();
        if (auto* opener = w.service<UrlOpener>()) {
            for (auto& r : opener->requests())
                out.push_back({{"address", r.address}, {"outcome", r.outcome}});
        }
        return out;
    });
    StateDump::addSection("haptics", [](World& w) {
        json out = json::array();
        if (auto* haptics = w.service<Haptics>()) {
            for (auto& c : haptics->cues()) {
                // The pattern goes out as a name as well, like the sound action above.
                out.push_back({{"frame", c.frame},
                               {"pattern", hapticPatternName(c.pattern)},
                               {"fallbackToVibration", c.fallbackToVibration},
                               {"alsoRumble", c.alsoRumble},
                               {"controller", c.controller},
                               {"host", c.host}});
            }
        }
        return out;
    });
}

}  // namespace pawline
