#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace pawline {

/// Makes every sound of the synthesizer's table on a worker thread, once per process, tunes first, so that
/// a level's music and its win and fail sounds are ready by the time they play instead of being made in
/// the frame that plays them (a tune takes tens of milliseconds). A clip asked for before the worker
/// reached it waits for it. Without threads (the browser build) nothing is made ahead.
class ClipPrefetch {
public:
    /// Starts the worker; later calls do nothing.
    static void start();
    /// Whether start() ran (and this build has threads).
    static bool started();
    /// Blocks until every sound is made (benchmarks: the loading screen's time, passed at once).
    static void waitForAll();
    /// The samples made ahead for a name, waiting for them if need be; nullptr when the worker was not
    /// started or has no such sound.
    static std::shared_ptr<const AudioClip> take(const std::string& name);
};

}  // namespace pawline
