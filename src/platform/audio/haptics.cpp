/*
 * Turns each cue into a record stamped with the world's frame and unscaled time, keeps it in a
 * bounded list and passes it to the listener if one is set.
 */
#include "platform/audio/haptics.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

const char* hapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::success:
            return "success";
        case HapticPattern::failure:
            return "failure";
        case HapticPattern::lightImpact:
            return "lightImpact";
        case HapticPattern::mediumImpact:
            return "mediumImpact";
        case HapticPattern::heavyImpact:
            return "heavyImpact";
    }
    return "lightImpact";
}

Haptics::Haptics(World& world) : world_(world) {}

void Haptics::play(HapticPattern pattern, const HapticOptions& options) {
    HapticCue cue;
    cue.frame = world_.time().frameCount;
    cue.time = world_.time().unscaledTime;
    cue.pattern = pattern;
    cue.fallbackToVibration = options.fallbackToVibration;
    cue.alsoRumble = options.alsoRumble;
    cue.controller = options.controller;
    // The host's name is copied as text, so the record stays readable after the object is gone.
    if (const Component* host = options.host.get()) cue.host = host->gameObject().name();
    if (cues_.size() >= maxCues) cues_.erase(cues_.begin());
    cues_.push_back(cue);
    // The listener runs after the cue is stored. Its reference points into cues_ and holds only
    // until the next play or clearCues.
    if (listener_) listener_(cues_.back());
}

}  // namespace pawline
