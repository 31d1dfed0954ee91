/*
 * Checks sound playback by stepping a World frame by frame and comparing source state and the
 * AudioSystem's event log with known values. The AudioTest fixture runs on a null backend, so clip
 * time advances without a sound device: source() makes an object with a clip, run() steps the
 * world, and actions() turns the log into text. Clip positions move when frames run, so a clip's
 * end has to be read after run(). The later cases build their own World for haptics, for
 * installAudio and for the SDL mixer backend, with ScopedEnv controlling which audio driver SDL
 * picks.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/haptics.h"
#include "platform/audio/install.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

/// A clip of exactly `seconds`, so that ends fall on known frames.
std::shared_ptr<AudioClip> silentClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // One sample lasts a millisecond at this rate, so 0.5 seconds gives 500 zero samples. The cast
    // below cuts off any fraction, so pass lengths that are whole milliseconds.
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000.0f), 0);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    // The unique_ptr hands the system to the world, and the reference that comes back is what the
    // tests read events from.
    AudioTest()
        : audio(world.addSystem(std::make_unique<AudioSystem>(world, std::make_unique<NullAudioBackend>()))) {
    }

    // Makes a new object on each call, even for a repeated name. The clip is set but not started,
    // so a test can still change loop or volume before the play it wants recorded.
    AudioSource& source(const std::string& objectName, std::shared_ptr<AudioClip> clip) {
        auto& s = world.createObject(objectName).addComponent<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }
    void run(float seconds) {
        // A step of 0.125 is exact in binary, so t gathers no rounding error and times can be
        // compared closely. The small margin keeps a length that is a hair too long from costing
        // one more frame. run(0.375f) steps at t = 0, 0.125 and 0.25, which is three frames; a
        // length between steps rounds up.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.125f) world.frame(0.125f);
    }
    // Joins object, action and clip name with spaces. Volume and frame are left out, so tests that
    // care about them read audio.events() directly.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const SoundEvent& e : audio.events())
            out.push_back(e.object + " " + soundActionName(e.action) + " " + e.clip);
        return out;
    }

    // Must stay above audio: members are initialised in declaration order, and the constructor
    // calls world.addSystem to bind that reference.
    World world;
    AudioSystem& audio;
};

TEST_F(AudioTest, NullBackendRecordsEveryCallInOrder) {
    AudioSource& win = source("winAudio", silentClip("Sounds/win", 1.0f));
    AudioSource& music = source("musicSource", silentClip("Music/rescue1", 4.0f));
    music.loop = true;
    music.setVolume(0.5f);
    music.play();
    // Two frames of 0.125 pass here, which is why the pause below is logged at frame 2 while the
    // first play is at frame 0.
    run(0.25f);
    music.pause();
    win.play();
    music.unPause();
    music.stop();
    // Wrapping the literal in std::string makes this compare text, even if the name comes back as
    // a plain char pointer.
    EXPECT_EQ(audio.backendName(), std::string("null"));
    EXPECT_EQ(actions(),
              (std::vector<std::string>{"musicSource play Music/rescue1", "musicSource pause Music/rescue1",
                                        "winAudio play Sounds/win", "musicSource unPause Music/rescue1",
                                        "musicSource stop Music/rescue1"}));
    EXPECT_FLOAT_EQ(audio.events().front().volume, 0.5f);
    EXPECT_EQ(audio.events().front().frame, 0u);
    EXPECT_EQ(audio.events()[1].frame, 2u);
}

TEST_F(AudioTest, ClipThatDoesNotLoopEndsOnTime) {
    AudioSource& pop = source("effect1", silentClip("Sounds/pop", 0.5f));
    pop.play();
    // Three of the four frames the clip needs, so it is still playing at 0.375 of 0.5 seconds.
    run(0.375f);
    EXPECT_TRUE(pop.isPlaying());
    EXPECT_FLOAT_EQ(pop.time(), 0.375f);
    // The fourth frame lands exactly on 0.5. Reaching the end clears the playing state and puts
    // the time back to 0 instead of leaving it at the clip's length.
    run(0.125f);
    EXPECT_FALSE(pop.isPlaying());
    EXPECT_FLOAT_EQ(pop.time(), 0.0f);
    EXPECT_EQ(audio.playingCount(), 0u);
}

TEST_F(AudioTest, LoopingClipWrapsAround) {
    AudioSource& buzz = source("Bee", silentClip("Sounds/buzz", 1.0f));
    buzz.loop = true;
    buzz.play();
    // Eighteen frames carry a one-second clip through two full rounds: 2.25 - 2 * 1.0 leaves 0.25.
    run(2.25f);
    EXPECT_TRUE(buzz.isPlaying());
    EXPECT_FLOAT_EQ(buzz.time(), 0.25f);
}

TEST_F(AudioTest, PauseHoldsThePlaceAndPlayCarriesOn) {
    AudioSource& drawing = source("drawingSound", silentClip("Sounds/scribble", 1.0f));
    drawing.play();
    run(0.5f);
    drawing.pause();
    EXPECT_FALSE(drawing.isPlaying());
    EXPECT_TRUE(drawing.isPaused());
    // Twice the clip's length passes while paused, so a source that kept counting would have ended
    // by now.
    run(2.0f);
    EXPECT_FLOAT_EQ(drawing.time(), 0.5f);
    drawing.play();  // resumes: the drawing sound picks up where the last stroke left it
    run(0.25f);
    EXPECT_FLOAT_EQ(drawing.time(), 0.75f);
    drawing.play();  // while playing, play starts again from the beginning
    EXPECT_FLOAT_EQ(drawing.time(), 0.0f);
    // Tells a restart from a resume: from 0 the clip reaches 0.75 and is still playing, while from
    // the earlier 0.75 it would have run past its one-second end.
    run(0.75f);
    EXPECT_TRUE(drawing.isPlaying());
    EXPECT_FLOAT_EQ(drawing.time(), 0.75f);
}

TEST_F(AudioTest, TimeScaleDoesNotSlowSound) {
    AudioSource& win = source("winAudio", silentClip("Sounds/win", 1.0f));
    // Scaled time stands still from here on, yet eight frames of 0.125 must still bring the
    // one-second clip to its end.
    world.time().timeScale = 0.0f;
    win.play();
    run(1.0f);
    EXPECT_FALSE(win.isPlaying());
}

TEST_F(AudioTest, NewClipCutsOffTheOldOneAndTheSecondPlayIsHeardToItsEnd) {
    // Two quick one-shots on one general-purpose source: only the second is heard to its end.
    AudioSource& effect = source("effect1", silentClip("Sounds/blast", 1.0f));
    effect.play();
    run(0.25f);
    // Swapping the clip ends playback at once, with no frame in between. It adds no stop event
    // either, so the list at the end holds just the two plays.
    effect.setClip(silentClip("Sounds/smash", 0.5f));
    EXPECT_FALSE(effect.isPlaying());
    effect.play();
    // The new clip counts from 0: 0.375 of its 0.5 seconds is still playing, and one more frame
    // ends it.
    run(0.375f);
    EXPECT_TRUE(effect.isPlaying());
    run(0.125f);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(actions(),
              (std::vector<std::string>{"effect1 play Sounds/blast", "effect1 play Sounds/smash"}));
}

TEST_F(AudioTest, HidingOrDestroyingTheObjectStopsItsSound) {
    AudioSource& hidden = source("coinCollectionSound", silentClip("Sounds/coins", 5.0f));
    AudioSource& gone = source("Bee", silentClip("Sounds/buzz", 1.0f));
    gone.loop = true;
    hidden.play();
    gone.play();
    // Neither sound could end by itself in the single frame that follows: one clip lasts five
    // seconds and the other loops.
    hidden.gameObject().setActive(false);
    world.destroy(gone.gameObject());
    run(0.125f);
    EXPECT_FALSE(hidden.isPlaying());
    // Covers the destroyed source through the system's count, because its reference must not be
    // used once the object is gone.
    EXPECT_EQ(audio.playingCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenShown) {
    GameObject& o = world.createObject("Ticker");
    // Hidden before the component is added, so that playOnAwake can be set before the object is
    // first shown. The source() helper would not do here, as it adds the component to an object
    // that has not been hidden.
    o.setActive(false);
    auto& tick = o.addComponent<AudioSource>();
    tick.setClip(silentClip("Sounds/tick", 1.0f));
    tick.playOnAwake = true;
    EXPECT_FALSE(tick.isPlaying());
    // Showing the object starts the sound inside this call; no frame runs before the check.
    o.setActive(true);
    EXPECT_TRUE(tick.isPlaying());
}

TEST_F(AudioTest, WithoutAClipNothingPlaysButTheCallIsRecorded) {
    auto& empty = world.createObject("failAudio").addComponent<AudioSource>();
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    // The clip part of the text is empty, so the entry ends in the space that actions() puts
    // before it.
    EXPECT_EQ(actions(), std::vector<std::string>{"failAudio play "});
}

TEST_F(AudioTest, VolumeStaysWithinRange) {
    AudioSource& tick = source("tick", silentClip("Sounds/tick", 1.0f));
    tick.setVolume(720.0f);  // a wheel turning at 720 degrees per second
    // Volume is clamped to 0 to 1 when it is set: 720 reads back as 1 and -3 as 0.
    EXPECT_FLOAT_EQ(tick.volume(), 1.0f);
    tick.setVolume(-3.0f);
    EXPECT_FLOAT_EQ(tick.volume(), 0.0f);
}

TEST_F(AudioTest, CopiesStartSilentWithTheSameSettings) {
    AudioSource& original = source("Bee", silentClip("Sounds/buzz", 1.0f));
    original.loop = true;
    original.setVolume(0.3f);
    original.play();
    // Copied while the original is playing, so that the clone's silence shows playback state is
    // not carried over with loop, volume and clip.
    GameObject& copy = world.instantiate(original.gameObject());
    auto* clone = copy.getComponent<AudioSource>();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->isPlaying());
    EXPECT_TRUE(clone->loop);
    EXPECT_FLOAT_EQ(clone->volume(), 0.3f);
    EXPECT_EQ(clone->clipName(), "Sounds/buzz");
}

TEST(HapticsTest, RecordsPatternAndOptions) {
    World world;
    Haptics haptics(world);
    auto& manager = world.createObject("AudioManager").addComponent<AudioSource>();
    HapticOptions options;
    options.fallbackToVibration = false;
    options.alsoRumble = true;
    options.controller = -1;
    // shared_from_this needs the component to be owned by a shared_ptr already, which is why it
    // comes from addComponent and is not a local object.
    options.host = Ref<Component>(manager.shared_from_this());
    std::vector<std::string> heard;
    // The listener fills heard by reference, so heard has to live as long as cues may still be
    // played.
    haptics.setListener([&](const HapticCue& cue) { heard.push_back(hapticPatternName(cue.pattern)); });
    for (HapticPattern p : {HapticPattern::heavyImpact, HapticPattern::lightImpact, HapticPattern::success,
                            HapticPattern::failure, HapticPattern::mediumImpact}) {
        haptics.play(p, options);
    }
    // Fatal on purpose: front() below must not be called on an empty list.
    ASSERT_EQ(haptics.cues().size(), 5u);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"heavyImpact", "lightImpact", "success", "failure", "mediumImpact"}));
    const HapticCue& first = haptics.cues().front();
    EXPECT_FALSE(first.fallbackToVibration);
    EXPECT_TRUE(first.alsoRumble);
    EXPECT_EQ(first.controller, -1);
    // The cue holds the name of the host's object, not a reference to the component.
    EXPECT_EQ(first.host, "AudioManager");
}

/// Sets an environment variable for the length of a scope, then puts back what was there.
class ScopedEnv {
public:
    // A null value means the variable is to be unset for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // or unsetenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive the scope,
    // as a string literal does.
    const char* name_;
    // Empty means the variable was not set before, which is not the same as set to empty text: the
    // destructor then unsets it.
    std::optional<std::string> old_;
};

TEST(InstallAudioTest, HeadlessGetsTheSilentBackendAndSynthesizedClips) {
    World world;
    Content content;
    installAudio(world, content, true);
    ASSERT_NE(world.system<AudioSystem>(), nullptr);
    EXPECT_EQ(world.system<AudioSystem>()->backendName(), std::string("null"));
    EXPECT_NE(world.service<Haptics>(), nullptr);
    EXPECT_TRUE(content.components().has("AudioSource"));
    std::string error;
    auto pop = content.assets().load<AudioClip>("Sounds/pop", error);
    ASSERT_NE(pop, nullptr) << error;
    // A second load gives back the same shared clip, so one name is not synthesized twice.
    EXPECT_EQ(pop, content.assets().load<AudioClip>("Sounds/pop", error));
    EXPECT_EQ(content.assets().load<AudioClip>("Sounds/nope", error), nullptr);
    EXPECT_NE(error.find("no sound named 'Sounds/nope'"), std::string::npos);
    // Asking for headless is a choice, not a failure, so no line is logged, unlike the fallback in
    // the next test.
    EXPECT_TRUE(world.log().entries().empty());
}

TEST(InstallAudioTest, NoSoundDeviceFallsBackToSilenceWithOneLine) {
    // Clears any driver chosen in the surrounding environment, so that SDL picks one as it would
    // on a player's machine.
    ScopedEnv env("SDL_AUDIODRIVER", nullptr);
    World world;
    Content content;
    installAudio(world, content, false);
    AudioSystem* audio = world.system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    if (audio->backendName() != std::string("null"))
        GTEST_SKIP() << "this machine has a working sound device";
    ASSERT_EQ(world.log().entries().size(), 1u);
    EXPECT_EQ(world.log().entries()[0].level, Log::Level::info);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(world.log().entries()[0].message.rfind("Sound is off: ", 0), 0u);
}

TEST(MixerBackendTest, PlaysThroughSdlMixerOnTheDummyDriver) {
    // Has to come before open(), since SDL reads the variable when audio starts. The dummy driver
    // accepts sound without a device.
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto backend = MixerAudioBackend::open(error);
    ASSERT_NE(backend, nullptr) << error;
    World world;
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(world, std::move(backend)));
    EXPECT_EQ(audio.backendName(), std::string("mixer"));
    // Many sources at once: more than the mixer's first channels, as a swarm of bees would be.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto& s = world.createObject("Bee" + std::to_string(i)).addComponent<AudioSource>();
        s.setClip(silentClip("Sounds/buzz", 0.5f));
        s.play();
        sources.push_back(&s);
    }
    sources[0]->pause();
    sources[0]->unPause();
    sources[1]->setVolume(0.2f);
    sources[2]->stop();
    // Six frames of 0.1 make 0.6 seconds, past the 0.5 second clips, so the sources must all have
    // ended, including the one paused and resumed at once and the one stopped early.
    for (int i = 0; i < 6; ++i) world.frame(0.1f);
    for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace pawline
