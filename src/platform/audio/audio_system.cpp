/*
 * Turns requests on sound sources into backend voice commands while keeping the playing position
 * itself. play() puts a source in the sounding list; afterUpdate() then advances its clock by
 * unscaled time, wraps or ends it at the clip's length, and drops stopped sources. Requests are
 * recorded before they take effect, even when they change nothing, whereas silence() leaves no
 * record.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_prefetch.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

const char* soundActionName(SoundAction action) {
    switch (action) {
        case SoundAction::play:
            return "play";
        case SoundAction::pause:
            return "pause";
        case SoundAction::unPause:
            return "unPause";
        case SoundAction::stop:
            return "stop";
    }
    return "play";
}

// A missing backend is replaced by the silent one, so backend_ can be used below without a null
// test.
AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system must not keep voices of a backend that is gone.
    for (auto& weak : sounding_) {
        if (auto source = weak.lock()) {
            source->voice_ = -1;
            source->state_ = AudioSource::State::stopped;
            source->time_ = 0.0;
        }
    }
}

// Paused sources stay in the list but are not counted.
size_t AudioSystem::playingCount() const {
    return static_cast<size_t>(std::count_if(sounding_.begin(), sounding_.end(), [](const auto& weak) {
        auto source = weak.lock();
        return source && source->isPlaying();
    }));
}

void AudioSystem::record(const AudioSource& source, SoundAction action) {
    // The log is bounded: once full, it loses its oldest entry for each new one.
    if (events_.size() >= maxEvents) events_.erase(events_.begin());
    const GameObject& object = source.gameObject();
    events_.push_back({world_.time().frameCount, world_.time().unscaledTime, object.name(), object.path(),
                       source.clipName(), action, source.volume()});
}

void AudioSystem::play(AudioSource& source) {
    record(source, SoundAction::play);
    // A paused source carries on from its kept position; only a stopped or playing one goes on to
    // start from the beginning.
    if (source.state_ == AudioSource::State::paused) return resume(source);
    silence(source);
    if (!source.clip()) return;
    source.clip()->ready();
    source.looping_ = source.loop;
    // A voice of -1 still counts as playing: the clock runs and the sound ends on time, only the
    // backend calls are skipped.
    source.voice_ = backend_->start(source.clip(), source.volume(), source.looping_);
    source.state_ = AudioSource::State::playing;
    source.time_ = 0.0;
    source.lastTime_ = world_.time().unscaledTime;
    auto self = std::static_pointer_cast<AudioSource>(source.shared_from_this());
    // A source restarted before afterUpdate() has pruned it is still listed, and a second entry
    // would make playingCount() count it twice.
    const bool known = std::any_of(sounding_.begin(), sounding_.end(),
                                   [&](const auto& weak) { return weak.lock() == self; });
    if (!known) sounding_.push_back(self);
}

void AudioSystem::resume(AudioSource& source) {
    if (source.voice_ >= 0) backend_->resume(source.voice_);
    source.state_ = AudioSource::State::playing;
    // Restarting the clock here leaves the pause out: paused at time 10 and resumed at 15, the
    // position would otherwise jump 5 seconds ahead.
    source.lastTime_ = world_.time().unscaledTime;
}

void AudioSystem::pause(AudioSource& source) {
    record(source, SoundAction::pause);
    if (source.state_ != AudioSource::State::playing) return;
    if (source.voice_ >= 0) backend_->pause(source.voice_);
    // The clock stops with the sound: count what was played up to now.
    source.time_ += world_.time().unscaledTime - source.lastTime_;
    source.state_ = AudioSource::State::paused;
}

void AudioSystem::unPause(AudioSource& source) {
    record(source, SoundAction::unPause);
    if (source.state_ == AudioSource::State::paused) resume(source);
}

void AudioSystem::stop(AudioSource& source) {
    record(source, SoundAction::stop);
    silence(source);
}

// Also works on a source that is already stopped. The list is left alone, which lets afterUpdate()
// call this while walking it.
void AudioSystem::silence(AudioSource& source) {
    if (source.voice_ >= 0) backend_->stop(source.voice_);
    source.voice_ = -1;
    source.state_ = AudioSource::State::stopped;
    source.time_ = 0.0;
}

void AudioSystem::volumeChanged(AudioSource& source) {
    if (source.voice_ >= 0) backend_->setVolume(source.voice_, source.volume());
}

// When prefetching is in use, waits for it and makes any samples still missing, so that this work
// falls in loading and not at a first play.
void AudioSystem::sceneLoaded(World& world) {
    if (!ClipPrefetch::started()) return;
    ClipPrefetch::waitForAll();
    for (AudioSource* source : world.findObjectsOfType<AudioSource>(true))
        if (const auto& clip = source->clip()) clip->ready();
}

void AudioSystem::afterUpdate(World& world, float) {
    const double now = world.time().unscaledTime;
    for (auto& weak : sounding_) {
        auto source = weak.lock();
        if (!source || source->state_ != AudioSource::State::playing) continue;
        source->time_ += now - source->lastTime_;
        source->lastTime_ = now;
        const double length = source->clip() ? source->clip()->length() : 0.0;
        if (source->time_ < length) continue;
        if (source->looping_ && length > 0.0) {
            // Keeps the overshoot so that loops stay in time: a 3 second clip at 3.02 goes on from
            // 0.02. The length test above avoids a remainder by zero; an empty looping clip is
            // stopped instead.
            source->time_ = std::fmod(source->time_, length);
        } else {
            silence(*source);
        }
    }
    // Pruned after the walk, as erasing inside it would upset the iteration. Paused sources are
    // kept for their resume.
    std::erase_if(sounding_, [](const auto& weak) {
        auto source = weak.lock();
        return !source || source->state_ == AudioSource::State::stopped;
    });
}

}  // namespace pawline
