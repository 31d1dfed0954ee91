#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace pawline {

/// Makes the game's sounds in code, by resource path: short effects under "Sounds/" and looping tunes
/// under "Music/". Soft waveforms, smooth envelopes and major-key melodies, so that nothing is harsh on
/// repeat. The same name always gives the same samples.
///
/// Effects: pop, button, tick, hit, coin, coins (a shower of coins), reward, win, fail, smash, blast,
/// break (glass), kiss1, kiss2, kiss3, love, yelp (dog hurt), buzz (bee, loops), scribble (drawing,
/// loops), santa, wish, firework. Tunes (all loop): home, rescue1, rescue2, rescue3, smash.
class ClipSynthesizer {
public:
    /// Every name that make() accepts.
    static std::vector<std::string> names();
    /// The clip for a name, or nullptr with error set for an unknown one.
    static std::shared_ptr<AudioClip> make(const std::string& name, std::string& error);
    /// The same clip, whose samples are made the first time they are needed (AudioClip::ready): how the
    /// game loads its sounds, so that tunes a scene only names cost nothing until they play.
    static std::shared_ptr<AudioClip> makeLazy(const std::string& name, std::string& error);
};

}  // namespace pawline
