#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/random.h"

namespace pawline::synth {

/// The rate every clip is made at: plenty for soft tones, and half the memory of CD rate.
constexpr int sampleRate = 22050;

/// Tone colours. Each is a pair of single-cycle wave tables, bright and mellow; a note starts bright and
/// mellows as it decays, the way a plucked string does.
enum class Timbre {
    sine,   ///< pure, for blips and whistles
    pluck,  ///< warm string-like melody voice
    bell,   ///< glassy, for coins, chimes and sparkles
    pad,    ///< soft sustained chords
    bass,   ///< round low notes
    reed,   ///< buzzing, rich in harmonics, for the bee
};

/// Attack in seconds, then an exponential fall (time constant `decay`) towards `sustain` (0 to 1); after
/// the note's length it fades with time constant `release`.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.3f;
    float sustain = 0.0f;
    float release = 0.08f;
};

struct Note {
    float start = 0.0f;   ///< seconds
    float length = 0.2f;  ///< seconds until release
    float frequency = 440.0f;
    float glideTo = 0.0f;  ///< if set, the pitch slides exponentially to this frequency over the length
    float gain = 0.5f;
    Timbre timbre = Timbre::sine;
    Envelope envelope;
    float vibratoRate = 0.0f;   ///< Hz
    float vibratoDepth = 0.0f;  ///< fraction of the frequency
    float brightness = 1.0f;    ///< how bright the attack is, 0 (mellow throughout) to 1
};

struct Noise {
    float start = 0.0f;
    float length = 0.1f;
    float gain = 0.3f;
    float lowCut = 0.0f;      ///< Hz; removes rumble below
    float highCut = 8000.0f;  ///< Hz; removes hiss above
    Envelope envelope;
};

/// A mono mix in progress. A looping buffer wraps what runs past its end round to its start, so tails of
/// the last notes ring on into the first beat and the loop has no seam.
class Mix {
public:
    Mix(float seconds, bool looping);

    void add(const Note& note);
    void add(const Noise& noise, Random& random);
    /// Adds another mix over and over from the start, as a loop repeated to fill this one.
    void addRepeated(const Mix& loop);
    /// Soft clipping and scaling so the loudest sample sits at `peak` (0 to 1), then 16-bit samples.
    std::shared_ptr<AudioClip> finish(std::string name, float peak) const;

    float seconds() const { return static_cast<float>(samples_.size()) / sampleRate; }

private:
    void addSample(long index, float value);

    std::vector<float> samples_;
    bool looping_;
};

/// Frequency of a note name with octave ("A4" = 440 Hz, "C#5", "Bb3"); 0 for a rest ("r") or a bad name.
float noteFrequency(std::string_view name);

/// A tune: chords, one per bar of four beats ("C", "Am", "F#m", "G7"), and a melody of
/// "<note>:<beats>" tokens ("E5:1 G5:0.5 r:0.5"); '|' marks bars for the reader and is skipped.
struct TuneDef {
    float bpm = 110.0f;
    std::vector<std::string> chords;
    std::string melody;
    Timbre lead = Timbre::pluck;
    /// The second time round the melody is doubled an octave up on bells.
    bool sparkleSecondPass = true;
    bool drums = true;
    /// Sleigh-bell shaker on the off-beats, for the festive tunes.
    bool jingle = false;
};

/// Renders a tune twice through as a seamless loop.
std::shared_ptr<AudioClip> renderTune(const std::string& name, const TuneDef& tune);

}  // namespace pawline::synth
