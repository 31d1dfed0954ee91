/*
 * Turns resource paths into audio clips computed from recipes. Effect functions add notes and
 * noise bursts to a Mix and finish it under the clip's name; tune functions fill a TuneDef, which
 * renderTune turns into a clip. A static table joins each path to its recipe, and all three
 * ClipSynthesizer methods read it. make() renders at once on the calling thread, which is how the
 * ClipPrefetch worker uses it, while makeLazy() returns a clip that fetches the worker's samples
 * when first needed, or runs the recipe itself if there are none.
 */
#include "platform/audio/clip_synthesizer.h"

#include <functional>
#include <map>

#include "platform/audio/clip_prefetch.h"
#include "platform/audio/synth.h"

namespace pawline {

namespace {

using namespace synth;
using Maker = std::function<std::shared_ptr<AudioClip>(const std::string& name)>;

float hz(const char* note) {
    return noteFrequency(note);
}

// ---- short effects ----

std::shared_ptr<AudioClip> pop(const std::string& name) {
    Mix m(0.25f, false);
    // In a Note the first three values are start, length and pitch; the fourth is the pitch it
    // slides to, with 0 holding the pitch still. Here 320 rises to 900, and the next note joins at
    // 0.035 s, before this one's 0.06 s are over.
    m.add(Note{0.0f, 0.06f, 320.0f, 900.0f, 0.6f, Timbre::sine, {0.002f, 0.05f, 0.0f, 0.03f}});
    m.add(Note{0.035f, 0.04f, 700.0f, 1300.0f, 0.25f, Timbre::sine, {0.002f, 0.035f, 0.0f, 0.03f}});
    return m.finish(name, 0.7f);
}

std::shared_ptr<AudioClip> button(const std::string& name) {
    Mix m(0.15f, false);
    m.add(Note{0.0f, 0.03f, 880.0f, 640.0f, 0.5f, Timbre::pluck, {0.002f, 0.035f, 0.0f, 0.02f}, 0, 0, 0.6f});
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> tick(const std::string& name) {
    Mix m(0.06f, false);
    // The generator is local and has a constant seed, so each render draws the same numbers. One
    // shared between sounds would make the result depend on which clips were made earlier.
    Random r(11);
    m.add(Note{0.0f, 0.01f, 1800.0f, 1400.0f, 0.5f, Timbre::sine, {0.001f, 0.008f, 0.0f, 0.01f}});
    m.add(Noise{0.0f, 0.005f, 0.2f, 2000.0f, 7000.0f, {0.001f, 0.004f}}, r);
    return m.finish(name, 0.5f);
}

std::shared_ptr<AudioClip> hit(const std::string& name) {
    Mix m(0.3f, false);
    Random r(12);
    m.add(Note{0.0f, 0.08f, 240.0f, 140.0f, 0.6f, Timbre::bass, {0.002f, 0.07f, 0.0f, 0.04f}});
    m.add(Noise{0.0f, 0.03f, 0.3f, 200.0f, 2500.0f, {0.001f, 0.025f}}, r);
    return m.finish(name, 0.7f);
}

std::shared_ptr<AudioClip> coin(const std::string& name) {
    Mix m(0.7f, false);
    m.add(Note{0.0f, 0.08f, hz("B5"), 0.0f, 0.4f, Timbre::bell, {0.002f, 0.12f, 0.0f, 0.05f}});
    // Starts at 0.075 s, just before the first note's 0.08 s are up, so the two ring as one sound
    // without a gap.
    m.add(Note{0.075f, 0.3f, hz("E6"), 0.0f, 0.45f, Timbre::bell, {0.002f, 0.25f, 0.0f, 0.15f}});
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> coins(const std::string& name) {
    Mix m(1.6f, false);
    Random r(13);
    const char* notes[] = {"B5", "E6", "G#5", "B5", "E6", "B6", "G#6"};
    float at = 0.0f;
    for (const char* n : notes) {
        m.add(Note{at, 0.15f, hz(n), 0.0f, 0.35f, Timbre::bell, {0.002f, 0.18f, 0.0f, 0.1f}});
        // Uneven gaps make it sound like falling coins. Six gaps of 0.09 to 0.15 s put the seventh
        // note between 0.54 and 0.9 s, well inside the 1.6 s mix; more notes or wider gaps need a
        // longer mix.
        at += r.range(0.09f, 0.15f);
    }
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> reward(const std::string& name) {
    Mix m(1.6f, false);
    const char* notes[] = {"C5", "E5", "G5", "C6", "E6"};
    for (int i = 0; i < 5; ++i) {
        m.add(Note{0.07f * i, 0.4f, hz(notes[i]), 0.0f, 0.3f, Timbre::bell, {0.003f, 0.35f, 0.0f, 0.25f}});
    }
    // The run above starts its notes at 0, 0.07, 0.14, 0.21 and 0.28 s, so 0.35 s is the next step
    // and this G6 completes the climb.
    m.add(Note{0.35f, 0.6f, hz("G6"), 0.0f, 0.12f, Timbre::sine, {0.05f, 0.6f, 0.3f, 0.3f}, 9.0f, 0.01f});
    m.add(Note{0.3f, 0.7f, hz("C5"), 0.0f, 0.12f, Timbre::pad, {0.05f, 0.8f, 0.5f, 0.3f}});
    m.add(Note{0.3f, 0.7f, hz("E5"), 0.0f, 0.1f, Timbre::pad, {0.05f, 0.8f, 0.5f, 0.3f}});
    return m.finish(name, 0.65f);
}

std::shared_ptr<AudioClip> win(const std::string& name) {
    Mix m(2.2f, false);
    const char* run[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) {
        m.add(Note{0.12f * i, 0.11f, hz(run[i]), 0.0f, 0.35f, Timbre::pluck, {0.004f, 0.2f, 0.2f, 0.06f}});
    }
    // The three run notes start at 0, 0.12 and 0.24 s, so the long C6 falls on the next step, 0.36
    // s. The chord and the bell below share that start; change the step and all of them must move.
    m.add(Note{0.36f, 0.9f, hz("C6"), 0.0f, 0.4f, Timbre::pluck, {0.004f, 0.6f, 0.4f, 0.3f}, 5.5f, 0.005f});
    for (const char* n : {"C4", "E4", "G4", "C5"}) {
        m.add(Note{0.36f, 0.9f, hz(n), 0.0f, 0.12f, Timbre::pad, {0.02f, 0.9f, 0.6f, 0.35f}});
    }
    m.add(Note{0.36f, 0.5f, hz("G6"), 0.0f, 0.12f, Timbre::bell, {0.003f, 0.4f, 0.0f, 0.3f}});
    return m.finish(name, 0.7f);
}

std::shared_ptr<AudioClip> fail(const std::string& name) {
    // A friendly "oh no": three falling steps and a long, wobbling last note, nothing harsh.
    Mix m(2.2f, false);
    const char* steps[] = {"E5", "D#5", "D5"};
    for (int i = 0; i < 3; ++i) {
        // Each step lasts 0.24 s of its 0.28 s slot, which leaves a short break between the
        // falling notes.
        m.add(Note{0.28f * i,
                   0.24f,
                   hz(steps[i]),
                   0.0f,
                   0.35f,
                   Timbre::pluck,
                   {0.01f, 0.3f, 0.4f, 0.06f},
                   0,
                   0,
                   0.4f});
    }
    // Comes in on the fourth slot, 3 * 0.28 = 0.84 s, together with the chord below, and sags from
    // C#5 to C5 as it wobbles.
    m.add(Note{0.84f,
               0.8f,
               hz("C#5"),
               hz("C5"),
               0.38f,
               Timbre::pluck,
               {0.01f, 0.6f, 0.5f, 0.25f},
               6.0f,
               0.012f,
               0.4f});
    for (const char* n : {"A3", "C#4", "E4"}) {
        m.add(Note{0.84f, 0.8f, hz(n), 0.0f, 0.08f, Timbre::pad, {0.05f, 0.8f, 0.5f, 0.3f}});
    }
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> smash(const std::string& name) {
    Mix m(0.7f, false);
    Random r(14);
    m.add(Note{0.0f, 0.2f, 150.0f, 40.0f, 0.7f, Timbre::sine, {0.002f, 0.16f, 0.0f, 0.06f}});
    m.add(Noise{0.0f, 0.08f, 0.5f, 60.0f, 1500.0f, {0.002f, 0.12f}}, r);
    // A higher knock 10 ms after the low thump gives the blow an edge; both slide downwards.
    m.add(Note{0.01f, 0.09f, 620.0f, 200.0f, 0.2f, Timbre::pluck, {0.002f, 0.07f, 0.0f, 0.04f}});
    return m.finish(name, 0.75f);
}

std::shared_ptr<AudioClip> blast(const std::string& name) {
    Mix m(1.4f, false);
    Random r(15);
    m.add(Note{0.0f, 0.6f, 90.0f, 28.0f, 0.8f, Timbre::sine, {0.003f, 0.45f, 0.0f, 0.2f}});
    m.add(Noise{0.0f, 0.3f, 0.6f, 30.0f, 900.0f, {0.004f, 0.45f}}, r);
    for (int i = 0; i < 10; ++i) {
        // Ten short crackles scattered from 0.08 to 0.68 s over the rumble. Their places come from
        // the seeded generator, so they fall the same way each time.
        m.add(Noise{0.08f + r.range(0.0f, 0.6f), 0.01f, 0.12f, 1500.0f, 6000.0f, {0.001f, 0.012f}}, r);
    }
    return m.finish(name, 0.75f);
}

std::shared_ptr<AudioClip> glassBreak(const std::string& name) {
    Mix m(1.0f, false);
    Random r(16);
    m.add(Noise{0.0f, 0.04f, 0.4f, 3000.0f, 9500.0f, {0.001f, 0.05f}}, r);
    for (int i = 0; i < 12; ++i) {
        const float start = r.range(0.0f, 0.12f);
        // Each shard draws its start, pitch, loudness and envelope time in that order, since
        // braces are evaluated left to right. Reordering the draws, or adding one, changes this
        // shard and those after it.
        m.add(Note{start,
                   0.05f,
                   r.range(2200.0f, 7500.0f),
                   0.0f,
                   r.range(0.06f, 0.14f),
                   Timbre::sine,
                   {0.001f, r.range(0.05f, 0.3f), 0.0f, 0.1f}});
    }
    return m.finish(name, 0.6f);
}

// The shared recipe of the three kisses. pitch scales both ends of the slide and length also sets
// the envelope: kiss2, with 1.25 and 0.09, rises from 600 to 1312.5 and uses 0.8 * 0.09 = 0.072 s
// in its envelope.
std::shared_ptr<AudioClip> kiss(const std::string& name, float pitch, float length) {
    Mix m(0.5f, false);
    Random r(17);
    m.add(Noise{0.0f, 0.008f, 0.3f, 800.0f, 5000.0f, {0.001f, 0.01f}}, r);
    m.add(Note{0.006f,
               length,
               480.0f * pitch,
               1050.0f * pitch,
               0.5f,
               Timbre::sine,
               {0.004f, length * 0.8f, 0.0f, 0.04f}});
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> love(const std::string& name) {
    Mix m(2.0f, false);
    const char* chime[] = {"E6", "C#6", "A5"};
    for (int i = 0; i < 3; ++i) {
        // The chimes fall at 0, 0.18 and 0.36 s over a chord that sounds from the start and lasts
        // a full second.
        m.add(Note{0.18f * i, 0.3f, hz(chime[i]), 0.0f, 0.3f, Timbre::bell, {0.003f, 0.5f, 0.0f, 0.3f}});
    }
    for (const char* n : {"A4", "C#5", "E5"}) {
        m.add(Note{0.0f, 1.0f, hz(n), 0.0f, 0.1f, Timbre::pad, {0.15f, 1.0f, 0.6f, 0.4f}, 4.0f, 0.004f});
    }
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> yelp(const std::string& name) {
    Mix m(0.7f, false);
    m.add(Note{
        0.0f, 0.16f, 1100.0f, 620.0f, 0.5f, Timbre::pluck, {0.006f, 0.14f, 0.3f, 0.05f}, 14.0f, 0.02f, 0.3f});
    // A second, lower and quieter cry, 0.04 s after the first one's length of 0.16 s has passed.
    m.add(Note{
        0.2f, 0.12f, 900.0f, 520.0f, 0.35f, Timbre::pluck, {0.006f, 0.1f, 0.3f, 0.05f}, 14.0f, 0.02f, 0.3f});
    return m.finish(name, 0.55f);
}

std::shared_ptr<AudioClip> buzz(const std::string& name) {
    // One second, with whole numbers of carrier, vibrato and tremolo cycles, so the loop is seamless.
    Mix m(1.0f, true);
    // Keeps the level even from end to end; a fade at either end would be heard as a dip on each
    // repeat.
    const Envelope drone{0.0f, 1.0f, 1.0f, 0.0f};
    // In one second this makes 210 carrier and 6 vibrato cycles, and the note below 420 and 6. A
    // pitch of 210.5 would end half a cycle off and click at the seam.
    m.add(Note{0.0f, 1.0f, 210.0f, 0.0f, 0.4f, Timbre::reed, drone, 6.0f, 0.03f, 0.0f});
    m.add(Note{0.0f, 1.0f, 420.0f, 0.0f, 0.08f, Timbre::sine, drone, 6.0f, 0.03f, 0.0f});
    return m.finish(name, 0.35f);
}

std::shared_ptr<AudioClip> scribble(const std::string& name) {
    // A pencil on paper: soft filtered noise in short strokes of different weight.
    Mix m(2.0f, true);
    Random r(18);
    float at = 0.0f;
    // Each turn moves on by at least 0.08 s, so the loop ends after at most 25 strokes. The last
    // stroke starts before 2.0 s but may reach past it: one from 1.95 s lasting 0.2 s would run to
    // 2.15 s.
    while (at < 2.0f) {
        const float stroke = r.range(0.08f, 0.2f);
        m.add(Noise{at, stroke, r.range(0.25f, 0.5f), 900.0f, 3200.0f, {0.03f, 0.2f, 0.7f, 0.04f}}, r);
        at += stroke + r.range(0.0f, 0.05f);
    }
    return m.finish(name, 0.3f);
}

std::shared_ptr<AudioClip> santa(const std::string& name) {
    Mix m(2.4f, false);
    Random r(19);
    const char* tune[] = {"G5", "E5", "G5", "C6", "A5", "G5", "E5", "C6"};
    for (int i = 0; i < 8; ++i) {
        m.add(Note{0.18f * i, 0.15f, hz(tune[i]), 0.0f, 0.3f, Timbre::bell, {0.003f, 0.3f, 0.0f, 0.15f}});
        // A jingle halfway between melody notes: the notes are 0.18 s apart, so each noise burst
        // comes 0.09 s after its note.
        m.add(Noise{0.18f * i + 0.09f, 0.05f, 0.12f, 5000.0f, 10000.0f, {0.002f, 0.06f}}, r);
    }
    for (const char* n : {"C4", "E4", "G4"}) {
        m.add(Note{0.0f, 1.5f, hz(n), 0.0f, 0.07f, Timbre::pad, {0.1f, 1.0f, 0.6f, 0.3f}});
    }
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> wish(const std::string& name) {
    Mix m(2.6f, false);
    const char* up[] = {"C6", "D6", "E6", "G6", "A6", "C7", "E7"};
    for (int i = 0; i < 7; ++i) {
        m.add(Note{0.06f * i, 0.3f, hz(up[i]), 0.0f, 0.22f, Timbre::bell, {0.002f, 0.5f, 0.0f, 0.4f}});
    }
    for (const char* n : {"C5", "E5", "G5", "B5"}) {
        // The chord swells in under the quick run, whose last note starts at 0.36 s, and carries
        // on to 1.5 s after the run is over.
        m.add(Note{0.1f, 1.4f, hz(n), 0.0f, 0.08f, Timbre::pad, {0.3f, 1.2f, 0.6f, 0.5f}, 5.0f, 0.004f});
    }
    return m.finish(name, 0.6f);
}

std::shared_ptr<AudioClip> firework(const std::string& name) {
    Mix m(2.2f, false);
    Random r(20);
    m.add(Note{0.0f, 0.6f, 700.0f, 1900.0f, 0.12f, Timbre::sine, {0.1f, 1.0f, 0.8f, 0.03f}, 12.0f, 0.01f});
    // The rising whistle lasts 0.6 s and the bang follows at 0.62 s. The noise burst shares the
    // bang's start, so the two must be moved together.
    m.add(Note{0.62f, 0.3f, 80.0f, 35.0f, 0.6f, Timbre::sine, {0.002f, 0.3f, 0.0f, 0.1f}});
    m.add(Noise{0.62f, 0.15f, 0.4f, 40.0f, 1200.0f, {0.002f, 0.3f}}, r);
    for (int i = 0; i < 24; ++i) {
        // Twenty-four sparks start between 0.7 and 1.6 s, after the bang. The 2.2 s mix leaves
        // room for the last of them to die away.
        m.add(Noise{0.7f + r.range(0.0f, 0.9f),
                    0.006f,
                    r.range(0.05f, 0.15f),
                    2500.0f,
                    9000.0f,
                    {0.001f, 0.008f}},
              r);
    }
    return m.finish(name, 0.6f);
}

// ---- tunes ----

TuneDef homeTune() {
    TuneDef t;
    t.bpm = 104.0f;
    // One chord for each bar of the melody: eight chords, eight bars parted by "|". The numbers in
    // a bar add up to 4, as in 1 + 1 + 0.5 + 0.5 + 1 for the first. The other tunes keep to the
    // same layout, so an edit to a bar must keep its sum.
    t.chords = {"C", "G", "Am", "F", "C", "G", "F", "C"};
    t.melody =
        "E5:1 G5:1 A5:0.5 G5:0.5 E5:1 | D5:1 G5:1 B4:1 D5:1 | C5:1 E5:0.5 A5:0.5 A5:1 G5:1 | "
        "F5:1.5 E5:0.5 C5:1 A4:1 | E5:1 G5:1 C6:1 G5:1 | B4:0.5 D5:0.5 G5:1 F5:1 D5:1 | "
        "A4:1 C5:1 F5:1 E5:0.5 D5:0.5 | C5:3 r:1";
    return t;
}

TuneDef rescueTune1() {
    TuneDef t;
    t.bpm = 112.0f;
    t.chords = {"G", "Em", "C", "D", "G", "Em", "C", "D"};
    t.melody =
        "B4:0.5 D5:0.5 G5:1 F#5:0.5 E5:0.5 D5:1 | E5:1 G5:0.5 E5:0.5 B4:2 | "
        "C5:0.5 E5:0.5 G5:1 A5:0.5 G5:0.5 E5:1 | D5:1 F#5:1 A5:1.5 r:0.5 | B5:1 A5:0.5 G5:0.5 D5:1 B4:1 | "
        "E5:0.5 F#5:0.5 G5:1 B5:1 G5:1 | A5:1 G5:0.5 E5:0.5 D5:0.5 C5:0.5 A4:1 | "
        "D5:0.5 E5:0.5 F#5:1 A5:0.5 F#5:0.5 D5:1";
    return t;
}

TuneDef rescueTune2() {
    TuneDef t;
    t.bpm = 96.0f;
    t.chords = {"F", "Dm", "Bb", "C", "F", "Dm", "Bb", "C"};
    t.melody =
        "A4:1 C5:1 F5:1.5 E5:0.5 | D5:1 F5:1 A5:2 | Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | E5:1.5 D5:0.5 C5:2 | "
        "F5:1 A5:1 C6:1.5 A5:0.5 | A5:1 G5:0.5 F5:0.5 D5:2 | D5:1 F5:1 Bb5:1 A5:0.5 G5:0.5 | "
        "G5:1 E5:1 C5:1 r:1";
    // A field left unset keeps its TuneDef default; this tune swaps the lead for a bell and turns
    // the second-pass sparkle off.
    t.lead = Timbre::bell;
    t.sparkleSecondPass = false;
    return t;
}

TuneDef rescueTune3() {
    TuneDef t;
    t.bpm = 120.0f;
    t.chords = {"D", "A", "Bm", "G", "D", "A", "G", "A"};
    t.melody =
        "F#5:0.5 A5:0.5 D6:0.5 A5:0.5 F#5:1 D5:1 | E5:0.5 C#5:0.5 E5:0.5 A5:0.5 C#6:1 A5:1 | "
        "B5:0.5 F#5:0.5 D5:0.5 F#5:0.5 B5:1 A5:1 | G5:0.5 B5:0.5 D6:1 B5:0.5 A5:0.5 G5:1 | "
        "A5:1 F#5:0.5 A5:0.5 D6:1 A5:1 | C#6:0.5 B5:0.5 A5:0.5 E5:0.5 C#5:1 E5:1 | "
        "D5:0.5 G5:0.5 B5:0.5 G5:0.5 D6:1 B5:1 | A5:1 G5:0.5 F#5:0.5 E5:1 r:1";
    return t;
}

TuneDef smashTune() {
    TuneDef t;
    t.bpm = 126.0f;
    t.chords = {"C", "F", "G", "C", "Am", "F", "G7", "C"};
    t.melody =
        "G5:0.5 G5:0.5 E5:1 G5:0.5 C6:0.5 G5:1 | A5:0.5 A5:0.5 F5:1 A5:0.5 C6:0.5 A5:1 | "
        "B5:0.5 D6:0.5 B5:0.5 G5:0.5 D5:1 G5:1 | E5:0.5 G5:0.5 C6:2 r:1 | "
        "C6:0.5 B5:0.5 A5:1 E5:0.5 A5:0.5 C6:1 | A5:0.5 G5:0.5 F5:1 C5:0.5 F5:0.5 A5:1 | "
        "G5:1 B5:0.5 D6:0.5 F5:0.5 E5:0.5 D5:1 | C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:2";
    t.lead = Timbre::bell;
    t.jingle = true;
    return t;
}

// Wraps a tune's definition as a Maker. It stores just the function pointer, so the TuneDef is
// built when the clip is rendered, not when the table is made.
Maker tune(TuneDef (*def)()) {
    return [def](const std::string& name) { return renderTune(name, def()); };
}

// Built on first use, which C++ makes thread-safe for a local static, and const afterwards, so the
// worker and the game can read it at the same time without a lock. The kisses need lambdas because
// a Maker takes only the name.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> table = {
        {"Sounds/pop", pop},
        {"Sounds/button", button},
        {"Sounds/tick", tick},
        {"Sounds/hit", hit},
        {"Sounds/coin", coin},
        {"Sounds/coins", coins},
        {"Sounds/reward", reward},
        {"Sounds/win", win},
        {"Sounds/fail", fail},
        {"Sounds/smash", smash},
        {"Sounds/blast", blast},
        {"Sounds/break", glassBreak},
        {"Sounds/kiss1", [](const std::string& n) { return kiss(n, 1.0f, 0.12f); }},
        {"Sounds/kiss2", [](const std::string& n) { return kiss(n, 1.25f, 0.09f); }},
        {"Sounds/kiss3", [](const std::string& n) { return kiss(n, 0.85f, 0.16f); }},
        {"Sounds/love", love},
        {"Sounds/yelp", yelp},
        {"Sounds/buzz", buzz},
        {"Sounds/scribble", scribble},
        {"Sounds/santa", santa},
        {"Sounds/wish", wish},
        {"Sounds/firework", firework},
        {"Music/home", tune(homeTune)},
        {"Music/rescue1", tune(rescueTune1)},
        {"Music/rescue2", tune(rescueTune2)},
        {"Music/rescue3", tune(rescueTune3)},
        {"Music/smash", tune(smashTune)},
    };
    return table;
}

}  // namespace

std::vector<std::string> ClipSynthesizer::names() {
    std::vector<std::string> out;
    // The map is sorted, so the names come in alphabetical order, not in the order of the table;
    // ClipPrefetch does its own tunes-first ordering.
    for (const auto& [name, maker] : makers()) out.push_back(name);
    return out;
}

// Must not ask ClipPrefetch for the clip: the worker calls this to make it, and would wait forever
// for its own result. error is written only when the name is unknown.
std::shared_ptr<AudioClip> ClipSynthesizer::make(const std::string& name, std::string& error) {
    const auto& table = makers();
    auto it = table.find(name);
    if (it == table.end()) {
        error = "no sound named '" + name + "' (sounds are made in code: Sounds/pop, Music/home, ...)";
        return nullptr;
    }
    return it->second(name);
}

std::shared_ptr<AudioClip> ClipSynthesizer::makeLazy(const std::string& name, std::string& error) {
    const auto& table = makers();
    auto it = table.find(name);
    // An unknown name fails at load time, not at first play; make() is called here for its error
    // text and nullptr.
    if (it == table.end()) return make(name, error);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // Runs later, perhaps long after this call has returned, so it holds its own copies of the
    // recipe and the name.
    clip->makeLater([maker = it->second, name](AudioClip& self) {
        // May block until the worker reaches this sound. nullptr means that nothing was made
        // ahead, as in a headless run or the browser build, and the recipe then runs here.
        if (auto ahead = ClipPrefetch::take(name)) {
            self.sampleRate = ahead->sampleRate;
            // Copied, not moved: the worker's clip is const and shared, and another clip of the
            // same name may still take it.
            self.samples = ahead->samples;
            return;
        }
        auto made = maker(name);
        self.sampleRate = made->sampleRate;
        self.samples = std::move(made->samples);
    });
    return clip;
}

}  // namespace pawline
