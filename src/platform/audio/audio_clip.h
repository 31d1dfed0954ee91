#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pawline {

/// A sound: mono 16-bit samples at a sample rate, made in code (see ClipSynthesizer) and shared by every
/// source that plays it. Content files name clips by resource path ("Sounds/pop").
///
/// A clip may be made lazily: it then holds the recipe and makes its samples the first time anything asks
/// for them (ready(), length(), a source taking it or playing it), so that a scene that names a long tune
/// it does not play yet costs nothing for it at start.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    /// The samples; empty until ready() runs for a clip made lazily.
    std::vector<int16_t> samples;

    /// Makes the samples now if they are still to be made, and gives them.
    const std::vector<int16_t>& ready() const {
        if (make_) {
            auto make = std::exchange(make_, nullptr);
            make(const_cast<AudioClip&>(*this));
        }
        return samples;
    }
    /// Whether the samples exist yet.
    bool made() const { return !make_; }
    /// The recipe that fills samples (and may set sampleRate) on first use.
    void makeLater(std::function<void(AudioClip&)> make) { make_ = std::move(make); }

    /// Seconds.
    float length() const {
        const auto& s = ready();
        return sampleRate > 0 ? static_cast<float>(s.size()) / static_cast<float>(sampleRate) : 0.0f;
    }

private:
    mutable std::function<void(AudioClip&)> make_;
};

}  // namespace pawline
