/*
 * Holds one source's settings and play state, and passes playback requests to the world's
 * AudioSystem, which is looked up afresh on each call. Replacing the clip or disabling the
 * component goes through silence(), while stop() is the explicit request.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

// The voice, clock and play state are left at their defaults; copying voice_ would let two sources
// steer the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      volume_(other.volume_) {}

void AudioSource::fields(FieldVisitor& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v.readOnly("isPlaying", isPlaying());
    v.readOnly("time", time());
}

AudioSystem* AudioSource::audio() const {
    World* world = gameObject().world();
    return world ? world->system<AudioSystem>() : nullptr;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    silence();
}

void AudioSource::silence() {
    if (AudioSystem* system = audio()) {
        system->silence(*this);
    } else {
        state_ = State::stopped;
        time_ = 0.0;
    }
}

void AudioSource::setClip(const AssetRef<AudioClip>& clip) {
    // Setting the same clip again returns early, so a sound already playing is not cut off.
    if (clip.asset == clip_.asset && clip.path == clip_.path) return;
    // Must come before the assignment, so that the old clip's sound has ended when clip_ changes.
    silence();
    clip_ = clip;
    // A clip taken for later (a level's tune, set when the level starts) is made now, not when it plays.
    if (clip_.asset) clip_.asset->ready();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    AssetRef<AudioClip> ref;
    ref.path = clip ? clip->name : std::string();
    ref.asset = std::move(clip);
    setClip(ref);
}

void AudioSource::setVolume(float volume) {
    // A request for 1.5 is stored as 1, and the system is then told so that a playing voice can
    // follow.
    volume_ = clamp01(volume);
    if (AudioSystem* system = audio()) system->volumeChanged(*this);
}

// Without an audio system (a template, or a world set up without sound) a source only keeps its state.

void AudioSource::play() {
    if (AudioSystem* system = audio()) return system->play(*this);
    if (clip_.asset) state_ = State::playing;
}

void AudioSource::pause() {
    if (AudioSystem* system = audio()) return system->pause(*this);
    // Only a playing source can become paused, so a later unPause() cannot start one that was
    // stopped.
    if (state_ == State::playing) state_ = State::paused;
}

void AudioSource::unPause() {
    if (AudioSystem* system = audio()) return system->unPause(*this);
    if (state_ == State::paused) state_ = State::playing;
}

void AudioSource::stop() {
    if (AudioSystem* system = audio()) return system->stop(*this);
    state_ = State::stopped;
    time_ = 0.0;
}

}  // namespace pawline
