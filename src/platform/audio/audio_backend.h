#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"

namespace pawline {

/// Where sound goes: the sound card through SDL_mixer, or nowhere. The audio system keeps every source's
/// clock and state itself and tells the backend only what to start, pause, resume, stop and how loud, so
/// that both backends behave the same to the game and to tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// "mixer" or "null", for the log and the state dump.
    virtual const char* name() const = 0;
    /// Starts a clip from its beginning at a volume from 0 to 1; returns a voice number, or -1 when the
    /// clip cannot be played (the source then plays silently).
    virtual int start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    /// Ends a voice; its number is not used again.
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
};

/// Plays nothing: for headless runs, tests and machines without a sound device.
class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    int start(const std::shared_ptr<AudioClip>&, float, bool) override { return nextVoice_++; }
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}

private:
    int nextVoice_ = 0;
};

}  // namespace pawline
