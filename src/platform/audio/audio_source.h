#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace pawline {

class AudioSystem;

/// A sound source on an object: one clip at a time, with a volume and a loop switch, played through the
/// world's AudioSystem. Sound runs in real time: the time scale does not slow it.
///
/// Like a music player: play() starts the clip from the beginning, or carries on from where pause()
/// left it; unPause() only carries on; stop() ends it and rewinds. A clip that does not loop stops by
/// itself at its end. Hiding or destroying the object stops its sound.
///
/// Fields: "clip" (a sound by resource path, "Sounds/pop"), "volume" (0 to 1), "loop", "playOnAwake"
/// (start playing each time the object is shown).
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    /// Copies the settings; a copy starts silent.
    AudioSource(const AudioSource& other);

    const char* typeName() const override { return "AudioSource"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// The clip; nullptr when none is set.
    const std::shared_ptr<AudioClip>& clip() const { return clip_.asset; }
    const std::string& clipName() const { return clip_.path; }
    /// Sets the clip. Whatever was playing stops (silently, it is not recorded as a stop).
    void setClip(const AssetRef<AudioClip>& clip);
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    /// Kept within 0 to 1; a playing sound follows at once.
    void setVolume(float volume);
    /// Read when play() starts the clip.
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void pause();
    void unPause();
    void stop();

    /// Playing and not paused.
    bool isPlaying() const { return state_ == State::playing; }
    bool isPaused() const { return state_ == State::paused; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(time_); }

private:
    friend class AudioSystem;
    enum class State { stopped, playing, paused };

    AudioSystem* audio() const;
    /// Ends the sound without recording anything (new clip, end of clip, leaving the world).
    void silence();

    AssetRef<AudioClip> clip_;
    float volume_ = 1.0f;

    State state_ = State::stopped;
    double time_ = 0.0;
    double lastTime_ = 0.0;  ///< unscaled world time at which the clock last advanced
    int voice_ = -1;
    bool looping_ = false;  ///< the loop switch as it was when the clip started
};

}  // namespace pawline
