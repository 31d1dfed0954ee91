#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace pawline {

/// Sound through SDL_mixer: one mixer channel per playing source, clips converted once to the device's
/// format and kept for the run.
class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the sound device. Returns nullptr with error set when there is none; nothing is left open
    /// then. Unless SDL_AUDIODRIVER says otherwise, drivers that need a sound card are skipped on machines
    /// without one, so that their libraries do not fill standard error while failing.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);

    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
    ~MixerAudioBackend() override;

    const char* name() const override { return "mixer"; }
    int start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;

private:
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  ///< keeps the key's address from being reused
        std::vector<unsigned char> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    MixerAudioBackend(int frequency, unsigned short format, int channels, bool ownsSubsystem);
    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip);
    /// The mixer channel a voice still holds, or -1 once the channel has gone to another voice.
    int channelOf(int voice) const;

    int frequency_;
    unsigned short format_;
    int channels_;
    bool ownsSubsystem_;
    std::map<const AudioClip*, Chunk> chunks_;
    std::vector<int> channelVoice_;  ///< per mixer channel, the voice playing on it or -1
    std::map<int, int> voiceChannel_;
    int nextVoice_ = 0;
};

}  // namespace pawline
