/*
 * Builds sound clips by arithmetic: notes are sums of sines read from a table, noise is filtered
 * random numbers, and both are shaped by an envelope and added into a float buffer. renderTune
 * parses the chords and melody, adds their notes and noises to one looping Mix, lays that pass
 * twice into a second Mix and has finish() turn the result into 16-bit samples. Times stay in
 * seconds until the two add() methods round them to sample indexes, and addSample alone decides
 * what happens past the buffer's ends. Levels may exceed 1 while mixing, because finish() rescales
 * the whole.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/core/math.h"

namespace pawline::synth {

namespace {

constexpr int tableSize = 2048;

// The extra entry holds the value at the full cycle, so interpolating from the last step, 2047,
// can read its neighbour 2048 without a wrap test. The table is filled on the first call and
// shared after that.
const std::array<float, tableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, tableSize + 1> t{};
        for (int i = 0; i <= tableSize; ++i) t[static_cast<size_t>(i)] = std::sin(2.0f * pi * i / tableSize);
        return t;
    }();
    return table;
}

// Only the fraction of the cycle count matters: 2.25 cycles gives position 512 of 2048, the crest
// of the sine.
float sineAt(double cycles) {
    const double frac = cycles - std::floor(cycles);
    const double pos = frac * tableSize;
    const int i = static_cast<int>(pos);
    const float f = static_cast<float>(pos - i);
    const auto& t = sineTable();
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

/// One sine component of a timbre: its frequency ratio to the note, its level while the note is bright
/// and once it has mellowed.
struct Partial {
    float ratio;
    float bright;
    float mellow;
};

// The fundamental comes first at level 1 and the other levels are relative to it. Where bright and
// mellow are equal, as in the reed, the tone keeps its colour for the whole note; where mellow is
// 0 the partial vanishes along with the brightness.
std::vector<Partial> partials(Timbre timbre) {
    switch (timbre) {
        case Timbre::sine:
            return {{1.0f, 1.0f, 1.0f}};
        case Timbre::pluck:
            return {{1.0f, 1.0f, 1.0f},   {2.0f, 0.5f, 0.22f}, {3.0f, 0.3f, 0.06f},
                    {4.0f, 0.18f, 0.02f}, {5.0f, 0.1f, 0.0f},  {6.0f, 0.06f, 0.0f}};
        case Timbre::bell:
            // Bells ring with partials that are not whole multiples; that is what makes them glassy.
            return {{1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.15f}, {2.76f, 0.3f, 0.05f}, {5.4f, 0.12f, 0.0f}};
        case Timbre::pad:
            // The last partial sits 0.3% above the fundamental, so the two drift in and out of
            // step: at 440 Hz they beat about 1.3 times a second.
            return {{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 0.2f}, {3.0f, 0.12f, 0.05f}, {1.003f, 0.5f, 0.5f}};
        case Timbre::bass:
            return {{1.0f, 1.0f, 1.0f}, {2.0f, 0.4f, 0.15f}, {3.0f, 0.15f, 0.04f}};
        case Timbre::reed:
            return {{1.0f, 1.0f, 1.0f}, {2.0f, 0.5f, 0.5f},   {3.0f, 0.33f, 0.33f}, {4.0f, 0.25f, 0.25f},
                    {5.0f, 0.2f, 0.2f}, {6.0f, 0.16f, 0.16f}, {7.0f, 0.12f, 0.12f}, {8.0f, 0.1f, 0.1f}};
    }
    return {{1.0f, 1.0f, 1.0f}};
}

/// The envelope sample by sample, with running products instead of an exponential per sample.
class EnvelopeRun {
public:
    // An attack of zero gives attackSamples_ 0, so next() skips the branch that divides by it.
    // Each step is the fall over one sample: a decay of 0.3 s lasts 6615 samples, so the factor is
    // exp(-1/6615) and 6615 products bring the level down to 1/e. The 1 ms minimum keeps a zero
    // decay or release from dividing by zero.
    EnvelopeRun(const Envelope& e, float length)
        : attackSamples_(e.attack <= 0.0f ? 0.0f : std::max(0.0005f, e.attack) * sampleRate),
          releaseFrom_(static_cast<long>(length * sampleRate)),
          sustain_(e.sustain),
          decayStep_(std::exp(-1.0f / (std::max(0.001f, e.decay) * sampleRate))),
          releaseStep_(std::exp(-1.0f / (std::max(0.001f, e.release) * sampleRate))) {}

    // Call it once per sample, in order, since the products carry the state. The release
    // multiplies whatever level the attack or decay has reached, so a note let go early fades from
    // there without a jump.
    float next() {
        float level;
        if (static_cast<float>(i_) < attackSamples_) {
            level = static_cast<float>(i_) / attackSamples_;
        } else {
            level = sustain_ + (1.0f - sustain_) * decay_;
            decay_ *= decayStep_;
        }
        if (i_ > releaseFrom_) release_ *= releaseStep_;
        ++i_;
        return level * release_;
    }

private:
    float attackSamples_;
    long releaseFrom_;
    float sustain_;
    float decayStep_;
    float releaseStep_;
    float decay_ = 1.0f;
    float release_ = 1.0f;
    long i_ = 0;
};

/// How long a sound with this envelope is audible at all: until it has fallen by about 50 dB.
float audibleFor(const Envelope& e, float length) {
    constexpr float fallen = 6.0f;  // time constants
    float end = length + fallen * std::max(0.0f, e.release);
    // Without sustain the decay may silence the sound before the release does. With length 0.02,
    // decay 0.02 and release 0.08 the end moves from 0.5 s to 0.122 s, which saves rendering
    // samples nobody hears.
    if (e.sustain <= 0.0f)
        end = std::min(end, std::max(0.002f, e.attack) + fallen * std::max(0.001f, e.decay));
    return end;
}

/// Coefficient of a one-pole low-pass filter with this corner frequency.
float onePole(float cutoff) {
    return 1.0f - std::exp(-2.0f * pi * std::clamp(cutoff, 1.0f, sampleRate * 0.49f) / sampleRate);
}

// Returns a MIDI number, or -1 for a name it cannot read; a rest "r" ends up there because R lies
// past G. "A4" gives 12 * 5 + 9 = 69 and "Bb3" gives 58. The octave is a single digit, and
// anything after it is ignored.
int noteNumber(std::string_view name) {
    if (name.empty()) return -1;
    static constexpr int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = steps[letter - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++pc;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + pc;
}

float midiFrequency(int midi) {
    return 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f);
}

struct Chord {
    int root = 0;  ///< pitch class, C = 0
    bool minor = false;
    bool seventh = false;
};

// noteNumber insists on an octave, so a "4" is appended and then removed again by the remainder:
// "F#m" becomes "F#4", 66, pitch class 6. A root that cannot be read falls back to C.
Chord parseChord(const std::string& text) {
    Chord c;
    const int n =
        noteNumber(text.substr(0, text.size() > 1 && (text[1] == '#' || text[1] == 'b') ? 2 : 1) + "4");
    c.root = n < 0 ? 0 : n % 12;
    c.minor = text.find('m') != std::string::npos;
    c.seventh = text.find('7') != std::string::npos;
    return c;
}

struct MelodyNote {
    float beat;
    float beats;
    float frequency;  ///< 0 for a rest
};

// Start times are the running sum of the lengths: "E5:1 G5:0.5 r:0.5" starts at beats 0, 1 and
// 1.5. A rest is kept with frequency 0 so that it still takes up its time, while a token without a
// colon takes none. The text after the colon must begin with a number, or std::stof throws.
std::vector<MelodyNote> parseMelody(const std::string& melody) {
    std::vector<MelodyNote> out;
    std::istringstream in(melody);
    std::string token;
    float beat = 0.0f;
    while (in >> token) {
        if (token == "|") continue;
        const size_t colon = token.find(':');
        if (colon == std::string::npos) continue;
        const float beats = std::stof(token.substr(colon + 1));
        out.push_back({beat, beats, noteFrequency(token.substr(0, colon))});
        beat += beats;
    }
    return out;
}

}  // namespace

float noteFrequency(std::string_view name) {
    const int n = noteNumber(name);
    return n < 0 ? 0.0f : midiFrequency(n);
}

// At least one sample is allocated, so the remainders taken by the buffer length in addSample and
// addRepeated never divide by zero.
Mix::Mix(float seconds, bool looping)
    : samples_(static_cast<size_t>(std::max(1.0f, seconds * sampleRate))), looping_(looping) {}

void Mix::addSample(long index, float value) {
    const long n = static_cast<long>(samples_.size());
    if (index >= 0 && index < n) {
        samples_[static_cast<size_t>(index)] += value;
        return;
    }
    // The remainder keeps the sign of the index in C++, hence the correction: in a loop of 10
    // samples, index -3 lands on 7. A one-shot drops what falls outside.
    if (looping_) {
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<size_t>(index)] += value;
}

void Mix::add(const Note& note) {
    if (note.frequency <= 0.0f) return;
    const float nyquist = sampleRate * 0.45f;
    std::vector<Partial> parts;
    // Partials too close to half the sample rate would fold back as false lower tones, so they are
    // left out: a 2000 Hz bell loses its 5.4 partial at 10800 Hz, above the limit of 9922.5 Hz.
    for (const Partial& p : partials(note.timbre)) {
        if (note.frequency * p.ratio < nyquist) parts.push_back(p);
    }
    // Phases as 32-bit fixed point: the top bits index the sine table, the rest interpolate. A tune has
    // thousands of notes, and this keeps making one well under a tenth of a second.
    std::vector<uint32_t> phases(parts.size(), 0u);
    // One cycle is the full 32-bit range, so unsigned overflow wraps the phase by itself. At 440
    // Hz a step is about 85.7 million, which moves the upper 11 bits by 40.87 table entries per
    // sample.
    constexpr int fractionBits = 32 - 11;  // 2048-entry table
    static_assert((1 << 11) == tableSize);
    const float cyclesToPhase = 4294967296.0f / sampleRate;
    const auto& table = sineTable();

    const long first = std::lround(note.start * sampleRate);
    const long count = std::lround(audibleFor(note.envelope, note.length) * sampleRate);
    // The logarithm makes the slide even in musical intervals: from 110 to 42 Hz, the halfway
    // pitch is about 68 Hz, their geometric mean, not 76.
    const float glide = note.glideTo > 0.0f ? std::log(note.glideTo / note.frequency) : 0.0f;
    const float brightFall = std::exp(-1.0f / (0.15f * sampleRate));
    float bright = note.brightness;
    EnvelopeRun envelope(note.envelope, note.length);
    const bool steady = glide == 0.0f && note.vibratoDepth <= 0.0f;
    std::vector<uint32_t> steps(parts.size());
    // The limit is checked again here because a glide or vibrato can lift a partial past it after
    // the note began. Step 0 marks it as silent, and its phase waits until it comes back into
    // range.
    auto setSteps = [&](float f) {
        for (size_t k = 0; k < parts.size(); ++k) {
            const float partFrequency = f * parts[k].ratio;
            steps[k] = partFrequency < nyquist ? static_cast<uint32_t>(partFrequency * cyclesToPhase) : 0u;
        }
    };
    setSteps(note.frequency);
    for (long i = 0; i < count; ++i) {
        // A changing pitch alters only the steps, while the phases run on, so the wave has no
        // breaks. Steady notes keep the steps set before the loop.
        if (!steady) {
            const float t = static_cast<float>(i) / sampleRate;
            float f = note.frequency;
            if (glide != 0.0f) f *= std::exp(glide * std::min(1.0f, t / std::max(0.001f, note.length)));
            if (note.vibratoDepth > 0.0f) f *= 1.0f + note.vibratoDepth * sineAt(note.vibratoRate * t);
            setSteps(f);
        }
        float v = 0.0f;
        for (size_t k = 0; k < parts.size(); ++k) {
            if (steps[k] == 0u) continue;
            const uint32_t phase = phases[k];
            const uint32_t index = phase >> fractionBits;
            const float frac =
                static_cast<float>(phase & ((1u << fractionBits) - 1u)) * (1.0f / (1u << fractionBits));
            const float sine = table[index] + (table[index + 1] - table[index]) * frac;
            v += (parts[k].mellow + (parts[k].bright - parts[k].mellow) * bright) * sine;
            phases[k] = phase + steps[k];
        }
        bright *= brightFall;
        addSample(first + i, v * note.gain * envelope.next());
    }
}

// Every sample draws one number from the shared generator, so adding, removing or reordering
// noises changes the random values the later ones receive.
void Mix::add(const Noise& noise, Random& random) {
    const long first = std::lround(noise.start * sampleRate);
    const long count = std::lround(audibleFor(noise.envelope, noise.length) * sampleRate);
    const float low = onePole(noise.highCut);
    const float rumble = onePole(std::max(1.0f, noise.lowCut));
    float lp1 = 0.0f;
    float lp2 = 0.0f;
    float hp = 0.0f;
    EnvelopeRun envelope(noise.envelope, noise.length);
    for (long i = 0; i < count; ++i) {
        const float white = random.range(-1.0f, 1.0f);
        // Two low-pass stages in a row cut the hiss more steeply than one. The third follows only
        // the slow part of the result, and subtracting that leaves the band above lowCut.
        lp1 += low * (white - lp1);
        lp2 += low * (lp1 - lp2);
        hp += rumble * (lp2 - hp);
        const float band = noise.lowCut > 0.0f ? lp2 - hp : lp2;
        addSample(first + i, band * noise.gain * envelope.next());
    }
}

void Mix::addRepeated(const Mix& loop) {
    const size_t n = loop.samples_.size();
    for (size_t i = 0; i < samples_.size(); ++i) samples_[i] += loop.samples_[i % n];
}

// Scales by the loudest sample found in the whole buffer, so the balance between sounds is kept. A
// silent mix gets scale 0 instead of a division by zero, and a silent one-shot shrinks to a single
// sample.
std::shared_ptr<AudioClip> Mix::finish(std::string name, float peak) const {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    size_t used = samples_.size();
    if (!looping_) {
        // Drop the silent tail so a one-shot ends (and stops counting as playing) when it is heard to end.
        const float floor = loudest * 1e-3f;
        while (used > 1 && std::abs(samples_[used - 1]) <= floor) --used;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.resize(used);
    const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
    // One-shots fade over their last 110 samples, about 5 ms, so that cutting the tail makes no
    // click. Loops are neither trimmed nor faded, as either would spoil the join.
    const size_t fade = looping_ ? 0 : std::min<size_t>(used, sampleRate / 200);
    for (size_t i = 0; i < used; ++i) {
        float v = samples_[i] * scale;
        if (i + fade >= used && fade > 0) v *= static_cast<float>(used - i) / static_cast<float>(fade);
        clip->samples[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return clip;
}

std::shared_ptr<AudioClip> renderTune(const std::string& name, const TuneDef& tune) {
    const float beat = 60.0f / tune.bpm;
    const float bar = 4.0f * beat;
    const float passLength = bar * static_cast<float>(tune.chords.size());
    // Both times round are the same music, so one pass is made as a loop of its own and laid down twice;
    // only the sparkle of the second time is added on top.
    Mix pass(passLength, true);
    Random random(0x7a11);
    const std::vector<MelodyNote> melody = parseMelody(tune.melody);

    for (size_t b = 0; b < tune.chords.size(); ++b) {
        const Chord chord = parseChord(tune.chords[b]);
        const float at = bar * static_cast<float>(b);
        // Roots above G drop an octave, which holds all roots between 56 and 67 so that
        // neighbouring chords stay close in pitch: G starts at 67, A at 57.
        const int root = chord.root > 7 ? 48 + chord.root : 60 + chord.root;
        // The fourth tone is the minor seventh or the octave. Only the arpeggio reaches it, since
        // the pad below takes the first three.
        const int tones[] = {root, root + (chord.minor ? 3 : 4), root + 7, root + (chord.seventh ? 10 : 12)};
        // Folds the root into 40 to 51 without changing its pitch class: C gives 48, E gives 40.
        const int bass = 40 + (chord.root + 8) % 12;

        for (int i = 0; i < 3; ++i) {
            pass.add(Note{at,
                          bar,
                          midiFrequency(tones[i]),
                          0.0f,
                          0.05f,
                          Timbre::pad,
                          {0.2f, 1.2f, 0.6f, 0.3f},
                          0.0f,
                          0.0f,
                          0.1f});
        }
        const Envelope bassEnvelope{0.006f, 0.35f, 0.35f, 0.08f};
        pass.add(Note{at, 1.6f * beat, midiFrequency(bass), 0.0f, 0.3f, Timbre::bass, bassEnvelope});
        pass.add(Note{at + 2.0f * beat, 1.6f * beat, midiFrequency(bass + 7), 0.0f, 0.24f, Timbre::bass,
                      bassEnvelope});
        static constexpr int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            pass.add(Note{at + 0.5f * beat * e,
                          0.4f * beat,
                          midiFrequency(tones[arpeggio[e]]),
                          0.0f,
                          0.06f,
                          Timbre::pluck,
                          {0.004f, 0.18f, 0.0f, 0.05f},
                          0.0f,
                          0.0f,
                          0.5f});
        }
        if (tune.drums) {
            // Beats 1 and 3 get a sine falling from 110 to 42 Hz, beats 2 and 4 a burst of noise.
            for (int k = 0; k < 4; k += 2) {
                pass.add(Note{
                    at + beat * k, 0.12f, 110.0f, 42.0f, 0.35f, Timbre::sine, {0.002f, 0.1f, 0.0f, 0.05f}});
                pass.add(
                    Noise{at + beat * (k + 1), 0.05f, 0.05f, 900.0f, 5000.0f, {0.002f, 0.06f, 0.0f, 0.04f}},
                    random);
            }
            for (int e = 0; e < 8; ++e) {
                pass.add(Noise{at + 0.5f * beat * e, 0.02f, 0.025f, 6000.0f, 10000.0f, {0.001f, 0.02f}},
                         random);
            }
        }
        if (tune.jingle) {
            for (int e = 1; e < 8; e += 2) {
                pass.add(Noise{at + 0.5f * beat * e, 0.06f, 0.05f, 5000.0f, 10000.0f, {0.002f, 0.05f}},
                         random);
            }
        }
    }
    for (const MelodyNote& m : melody) {
        if (m.frequency <= 0.0f) continue;
        // Notes longer than one beat get a slight 5 Hz vibrato; shorter ones stay steady and take
        // the cheaper path in add().
        const bool held = m.beats > 1.0f;
        pass.add(Note{m.beat * beat,
                      m.beats * beat * 0.9f,
                      m.frequency,
                      0.0f,
                      0.28f,
                      tune.lead,
                      {0.01f, 0.5f, 0.35f, 0.12f},
                      held ? 5.0f : 0.0f,
                      held ? 0.004f : 0.0f,
                      0.8f});
    }

    // This mix loops as well, so bell tails from the end of the second pass ring into the start of
    // the first.
    Mix whole(2.0f * passLength, true);
    whole.addRepeated(pass);
    if (tune.sparkleSecondPass) {
        for (const MelodyNote& m : melody) {
            if (m.frequency <= 0.0f) continue;
            whole.add(Note{passLength + m.beat * beat,
                           m.beats * beat * 0.9f,
                           2.0f * m.frequency,
                           0.0f,
                           0.08f,
                           Timbre::bell,
                           {0.004f, 0.4f, 0.0f, 0.2f}});
        }
    }
    return whole.finish(name, 0.55f);
}

}  // namespace pawline::synth
