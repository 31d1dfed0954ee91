#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/system.h"

namespace pawline {

class AudioSource;
class World;

enum class SoundAction { play, pause, unPause, stop };

/// "play", "pause", "unPause", "stop".
const char* soundActionName(SoundAction action);

/// One call a source received, as the state dump and tests see it.
struct SoundEvent {
    uint64_t frame = 0;
    double time = 0.0;   ///< unscaled seconds since the world started
    std::string object;  ///< the source's object name
    std::string path;    ///< the source's object path
    std::string clip;    ///< resource path of the clip, empty when the source had none
    SoundAction action = SoundAction::play;
    float volume = 1.0f;
};

/// Plays the sources of the world through a backend (SDL_mixer or nothing), keeps each playing source's
/// clock so that a clip that does not loop ends on time with either backend, and records every play,
/// pause, unPause and stop in order.
class AudioSystem : public System {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    /// "mixer" or "null".
    const char* backendName() const { return backend_->name(); }
    /// Every recorded call, oldest first; at most maxEvents are kept.
    const std::vector<SoundEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    static constexpr size_t maxEvents = 10000;
    /// Sources playing now (paused ones not counted).
    size_t playingCount() const;

    void afterUpdate(World& world, float deltaTime) override;
    /// When sounds are made ahead (a game in a window), waits for them and readies the new scene's
    /// clips, so that its music and its win and fail sounds cost nothing in the frames that play them.
    void sceneLoaded(World& world) override;

private:
    friend class AudioSource;

    void play(AudioSource& source);
    void pause(AudioSource& source);
    void unPause(AudioSource& source);
    void stop(AudioSource& source);
    void volumeChanged(AudioSource& source);
    void silence(AudioSource& source);
    void record(const AudioSource& source, SoundAction action);
    void resume(AudioSource& source);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::weak_ptr<AudioSource>> sounding_;  ///< sources playing or paused
    std::vector<SoundEvent> events_;
};

}  // namespace pawline
