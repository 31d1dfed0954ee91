#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pawline {

/// A sound: mono 16-bit samples at a sample rate, made in code when the game starts (see ClipSynthesizer)
/// and shared by every source that plays it. Content files name clips by resource path ("Sounds/pop").
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    /// Seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace pawline
