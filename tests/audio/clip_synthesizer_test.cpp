/*
 * Checks the clips that ClipSynthesizer makes from names alone: loudness, length, clean loop
 * joins, faded ends, repeatable output and the error for an unknown name. Most tests walk
 * ClipSynthesizer::names() and fetch clips through a shared cache, so a newly added name is
 * checked without editing them. loops() decides whether a clip must join end to start or fade out,
 * and the last test compares lazily made clips with those made at once.
 */
#include "platform/audio/clip_synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace pawline {
namespace {

/// Each clip made once for the whole file: the tunes take a while.
std::shared_ptr<AudioClip> clip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<AudioClip>> made;
    // Refers to the map's own slot, so filling c stores the clip. A failed make leaves the slot
    // null, and the next call tries again.
    auto& c = made[name];
    std::string error;
    if (!c) c = ClipSynthesizer::make(name, error);
    return c;
}

bool isTune(const std::string& name) {
    return name.rfind("Music/", 0) == 0;
}
// Splits the names between the two tests on clip ends. A new looping sound has to be added here,
// or it will be held to the fade of a one-shot.
bool loops(const std::string& name) {
    return isTune(name) || name == "Sounds/buzz" || name == "Sounds/scribble";
}

TEST(ClipSynthesizerTest, EveryClipIsAudibleUnclippedAndOfASensibleLength) {
    const auto names = ClipSynthesizer::names();
    // These names must exist, but the synthesizer may offer more; kiss2, used further down, is not
    // listed.
    for (const char* wanted :
         {"Sounds/pop",    "Sounds/smash",    "Sounds/blast",    "Sounds/coin",  "Sounds/button",
          "Sounds/buzz",   "Sounds/win",      "Sounds/fail",     "Sounds/break", "Sounds/kiss1",
          "Sounds/reward", "Sounds/love",     "Sounds/scribble", "Sounds/tick",  "Sounds/santa",
          "Sounds/wish",   "Sounds/firework", "Sounds/hit",      "Music/home",   "Music/rescue1",
          "Music/rescue2", "Music/rescue3",   "Music/smash"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto made = clip(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name, name);
        int peak = 0;
        // Widened to int first because -32768 has the absolute value 32768, which int16_t cannot
        // hold.
        for (int16_t s : made->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Loud enough to hear, with headroom left: nothing is pushed into the ceiling.
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 27000);
        if (isTune(name)) {
            EXPECT_GT(made->length(), 15.0f);
            EXPECT_LT(made->length(), 60.0f);
        } else {
            EXPECT_GT(made->length(), 0.02f);
            EXPECT_LT(made->length(), 3.0f);
        }
    }
}

TEST(ClipSynthesizerTest, LoopsJoinWithoutAClick) {
    for (const std::string& name : ClipSynthesizer::names()) {
        if (!loops(name)) continue;
        SCOPED_TRACE(name);
        const auto& s = clip(name)->samples;
        // The step from the last sample back to the first is no bigger than steps inside the clip.
        int largestStep = 0;
        // The differences are worked out as int, so a swing from -32768 to 32767 does not
        // overflow.
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    }
}

TEST(ClipSynthesizerTest, OneShotsFadeToSilence) {
    for (const std::string& name : ClipSynthesizer::names()) {
        if (loops(name)) continue;
        SCOPED_TRACE(name);
        // 64 out of 32767 is about 0.2 percent of full scale, too little to click when playback
        // stops.
        EXPECT_LE(std::abs(static_cast<int>(clip(name)->samples.back())), 64);
    }
}

TEST(ClipSynthesizerTest, SameNameGivesTheSameSound) {
    std::string error;
    // Calls make directly, past the cache, so two separate runs of the synthesizer are compared.
    EXPECT_EQ(ClipSynthesizer::make("Sounds/break", error)->samples, clip("Sounds/break")->samples);
    EXPECT_NE(clip("Sounds/kiss1")->samples, clip("Sounds/kiss2")->samples);
}

TEST(ClipSynthesizerTest, UnknownNameSaysSo) {
    for (auto maker : {&ClipSynthesizer::make, &ClipSynthesizer::makeLazy}) {
        std::string error;
        // Names are case-sensitive: Sounds/pop exists, Sounds/Pop does not.
        EXPECT_EQ(maker("Sounds/Pop", error), nullptr);
        EXPECT_NE(error.find("no sound named 'Sounds/Pop'"), std::string::npos);
    }
}

TEST(ClipSynthesizerTest, ALazyClipIsMadeOnFirstUseAndSoundsTheSame) {
    for (const char* name : {"Music/rescue2", "Sounds/wish"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto lazy = ClipSynthesizer::makeLazy(name, error);
        ASSERT_NE(lazy, nullptr) << error;
        EXPECT_EQ(lazy->name, name);
        EXPECT_FALSE(lazy->made());
        EXPECT_TRUE(lazy->samples.empty()) << "nothing is synthesized until the clip is needed";
        // Asking for the length is what makes the clip, so the checks that it is still unmade have
        // to stand above this line.
        EXPECT_FLOAT_EQ(lazy->length(), clip(name)->length());
        EXPECT_TRUE(lazy->made());
        EXPECT_EQ(lazy->sampleRate, clip(name)->sampleRate);
        EXPECT_EQ(lazy->ready(), clip(name)->samples) << "the same samples as made at once";
    }
}

}  // namespace
}  // namespace pawline
