#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace pawline {

class Component;
class World;

/// The vibration cues the game gives.
enum class HapticPattern { success, failure, lightImpact, mediumImpact, heavyImpact };

/// "success", "failure", "lightImpact", "mediumImpact", "heavyImpact".
const char* hapticPatternName(HapticPattern pattern);

/// How a cue is given where the device allows it.
struct HapticOptions {
    /// Where there are no haptics, vibrate plainly instead of giving nothing.
    bool fallbackToVibration = false;
    /// Also rumble a connected game controller.
    bool alsoRumble = true;
    /// Which controller rumbles; -1 for every one.
    int controller = -1;
    /// The component that hosts any timed work the cue needs (a pattern played over several moments).
    Ref<Component> host;
};

/// One cue as the state dump shows it.
struct HapticCue {
    uint64_t frame = 0;
    double time = 0.0;  ///< unscaled seconds since the world started
    HapticPattern pattern = HapticPattern::lightImpact;
    bool fallbackToVibration = false;
    bool alsoRumble = true;
    int controller = -1;
    std::string host;  ///< object name of the host, empty when none was given
};

/// The haptics service, desktop edition: a desktop has no vibration motor, so every cue is recorded in
/// order (for tests and the state dump) and handed to an optional listener, through which the renderer
/// may nudge the view a little instead. A world service, added by installAudio.
class Haptics {
public:
    explicit Haptics(World& world);

    void play(HapticPattern pattern, const HapticOptions& options = {});

    /// Every cue given, oldest first; at most maxCues are kept.
    const std::vector<HapticCue>& cues() const { return cues_; }
    void clearCues() { cues_.clear(); }
    static constexpr size_t maxCues = 10000;

    void setListener(std::function<void(const HapticCue&)> listener) { listener_ = std::move(listener); }

private:
    World& world_;
    std::vector<HapticCue> cues_;
    std::function<void(const HapticCue&)> listener_;
};

}  // namespace pawline
