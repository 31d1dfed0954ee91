/*
 * Plays clips through SDL_mixer. open() brings up SDL audio and the device; start() converts a
 * clip to the device's format once, keeps the result for later plays, puts it on a mixer channel
 * and returns a voice number that the other calls take. The mixer reuses channels while voice
 * numbers only count up, so voiceChannel_ and channelVoice_ record the pairing in both directions
 * and must be changed together.
 */
#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pawline {

namespace {

// Used both to allocate the mixer's channels and to size channelVoice_, which must match.
constexpr int firstChannelCount = 32;
constexpr int maxChannelCount = 256;

/// The drivers worth trying on this machine, in SDL's order: those that talk to a sound server always,
/// those that need a sound card only when the machine has one.
std::string usableDrivers() {
    const bool hasCard = std::filesystem::exists("/dev/snd");
    const bool hasOss = std::filesystem::exists("/dev/dsp");
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string driver = SDL_GetAudioDriver(i);
        // "disk" writes a file and "dummy" plays into nothing: never chosen on our own.
        if (driver == "disk" || driver == "dummy") continue;
        if ((driver == "alsa" || driver == "sndio") && !hasCard) continue;
        if (driver == "dsp" && !hasOss) continue;
        if (!list.empty()) list += ',';
        list += driver;
    }
    return list;
}

// A driver named in SDL_AUDIODRIVER is left to SDL, with no filtering, so even "dummy" can be had
// that way. Otherwise the filtered list is passed as a hint for this one start and then reset, so
// that it does not affect later starts.
bool initAudioSubsystem(std::string& error) {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        error = SDL_GetError();
        return false;
    }
    const std::string drivers = usableDrivers();
    if (drivers.empty()) {
        error = "no sound server or sound card";
        return false;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ok) error = "tried " + drivers + "; the last said: " + SDL_GetError();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    const bool ownsSubsystem = !SDL_WasInit(SDL_INIT_AUDIO);
    if (ownsSubsystem && !initAudioSubsystem(error)) return nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with other values than those asked for; clips are converted to
    // what it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(firstChannelCount);
    return std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(frequency, format, channels, ownsSubsystem));
}

MixerAudioBackend::MixerAudioBackend(int frequency, unsigned short format, int channels, bool ownsSubsystem)
    : frequency_(frequency),
      format_(format),
      channels_(channels),
      ownsSubsystem_(ownsSubsystem),
      channelVoice_(firstChannelCount, -1) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels read from the chunks, so they are halted before the chunks are freed. The subsystem
    // is shut down last, and only if open() started it.
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    if (clip->ready().empty()) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
        return nullptr;
    }
    Chunk entry;
    entry.clip = clip;
    const size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the grown result. From mono at 22050 Hz
    // to 16-bit stereo at 44100 Hz, 1000 samples go from 2000 to about 8000 bytes.
    entry.bytes.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(entry.bytes.data(), clip->samples.data(), bytes);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = entry.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const int length = cvt.needed ? cvt.len_cvt : cvt.len;
    // The mixer does not copy these bytes, and Mix_FreeChunk does not free them. They must stay
    // where they are for as long as the chunk is in use.
    entry.chunk = Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(length));
    if (!entry.chunk) return nullptr;
    Mix_Chunk* chunk = entry.chunk;
    chunks_.emplace(clip.get(), std::move(entry));
    return chunk;
}

// Gives -1 for a voice that was stopped or whose channel now plays another, so a late call cannot
// touch the newer sound.
int MixerAudioBackend::channelOf(int voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    const int channel = it->second;
    return channel < static_cast<int>(channelVoice_.size()) &&
                   channelVoice_[static_cast<size_t>(channel)] == voice
               ? channel
               : -1;
}

int MixerAudioBackend::start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    Mix_Chunk* chunk = clip ? chunkFor(clip) : nullptr;
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Every channel busy: a busy scene (a swarm of buzzing bees) gets more channels rather than silence.
    if (channel < 0 && static_cast<int>(channelVoice_.size()) < maxChannelCount) {
        // Doubles from 32 through 64 and 128 to 256; once those are all busy, start() returns -1.
        const int more = std::min(maxChannelCount, static_cast<int>(channelVoice_.size()) * 2);
        Mix_AllocateChannels(more);
        channelVoice_.resize(static_cast<size_t>(more), -1);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return -1;
    // A channel keeps the volume of its previous sound, so it is set on each start. 0.3 becomes 38
    // of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const int voice = nextVoice_++;
    // A channel the mixer hands out again has finished whatever voice held it before.
    if (static_cast<size_t>(channel) >= channelVoice_.size())
        channelVoice_.resize(static_cast<size_t>(channel) + 1, -1);
    if (const int previous = channelVoice_[static_cast<size_t>(channel)]; previous >= 0)
        voiceChannel_.erase(previous);
    channelVoice_[static_cast<size_t>(channel)] = voice;
    voiceChannel_[voice] = channel;
    return voice;
}

void MixerAudioBackend::pause(int voice) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resume(int voice) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Resume(channel);
}

// If the channel has passed to another voice, nothing is halted and only the leftover entry, if
// any, is erased.
void MixerAudioBackend::stop(int voice) {
    if (const int channel = channelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<size_t>(channel)] = -1;
    }
    voiceChannel_.erase(voice);
}

void MixerAudioBackend::setVolume(int voice, float volume) {
    if (const int channel = channelOf(voice); channel >= 0) {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

}  // namespace pawline
