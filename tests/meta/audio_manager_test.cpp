/*
 * Loads the audio manager prefab into a small world with the audio system installed and drives its
 * switches, effects and haptic cues directly, reading the results back from the audio sources and
 * the haptics service. The fixture builds the first scene before each test and keeps a pointer to
 * the manager that registered itself as the instance. Time passes only when a test steps frames,
 * so playback positions and scene changes depend on how many it runs.
 */
#include "common/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "meta/meta_components.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/install.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

// Two scenes that each carry the shipped audio manager, as the game's first and later scenes do.
struct AudioManagerTest : ::testing::Test {
    // The order matters: content, audio and component types have to be in place before the scene
    // loads, because the builder instantiates the prefab from them during that load.
    AudioManagerTest() {
        content->addFolder(PAWLINE_ASSETS_DIR);
        world.setService(content);
        installAudio(world, *content, true);
        registerMetaComponents(content->components());
        world.setSceneTable({"First", "Second"});
        // The scene name is ignored, so loading either scene brings in another copy of the
        // manager.
        world.setSceneBuilder([this](World& w, const std::string&, std::string& error) {
            auto prefab = content->loadPrefab("Prefabs/AudioManager", error);
            if (!prefab) return false;
            w.instantiate(*prefab);
            return true;
        });
        std::string error;
        EXPECT_TRUE(world.loadSceneNow("First", error)) << error;
        manager = AudioManager::instance.get();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }

    // Declared before the world and so destroyed after it, which keeps it alive for the scene
    // builder that reaches it through this fixture.
    std::shared_ptr<Content> content = std::make_shared<Content>();
    World world;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, SoundSwitchCoversExactlyTheTenSources) {
    ASSERT_NE(manager, nullptr);
    const auto switched = manager->switchedSources();
    ASSERT_EQ(switched.size(), 10u) << "every switched source is set on the shipped manager";
    manager->TurnSoundOff();
    for (AudioSource* s : switched) EXPECT_EQ(s->volume(), 0.0f) << s->gameObject().name();
    EXPECT_EQ(manager->soundState, 0);
    // The music and the two effect sources stay outside the sound switch: they must remain audible
    // and must not appear in the switched list.
    for (AudioSource* unswitched :
         {manager->musicSource.get(), manager->effect1.get(), manager->effect2.get()}) {
        ASSERT_NE(unswitched, nullptr);
        EXPECT_GT(unswitched->volume(), 0.0f) << unswitched->gameObject().name() << " is not switched";
        EXPECT_EQ(std::count(switched.begin(), switched.end(), unswitched), 0);
    }
    manager->TurnSoundOn();
    for (AudioSource* s : switched) EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_EQ(manager->soundState, 1);
}

TEST_F(AudioManagerTest, MusicOnComesBackAtPointFourAndOffKeepsPlaying) {
    manager->musicSource->play();
    manager->TurnMusicOff();
    frames(5);
    EXPECT_TRUE(manager->musicSource->isPlaying()) << "music off silences, it does not stop";
    EXPECT_EQ(manager->musicSource->volume(), 0.0f);
    manager->TurnMusicOn();
    EXPECT_FLOAT_EQ(manager->musicSource->volume(), 0.4f);
    EXPECT_EQ(manager->musicState, 1);
}

TEST_F(AudioManagerTest, PlayEffectCutsThePreviousClip) {
    manager->PlayEffect1(manager->smash);
    frames(2);
    manager->PlayEffect1(manager->blast);
    EXPECT_EQ(manager->effect1->clipName(), "Sounds/blast");
    EXPECT_TRUE(manager->effect1->isPlaying());
    // Two frames have moved the first clip to about 0.033 s. A position under 0.02 s therefore
    // shows that the second clip began at zero and did not inherit the old position.
    EXPECT_LT(manager->effect1->time(), 0.02f) << "started from the beginning";
    EXPECT_EQ(world.system<AudioSystem>()->playingCount(), 1u) << "the smash was cut off";
    manager->TurnSoundOff();
    manager->PlayEffect2(manager->hit);
    EXPECT_EQ(manager->effect2->volume(), 1.0f) << "effects are heard with sound off";
}

// The five calls are made with sound and music both off, and each must still leave one cue, in
// calling order.
TEST_F(AudioManagerTest, HapticCuesCarryTheirOptionsWhateverTheSwitches) {
    manager->TurnSoundOff();
    manager->TurnMusicOff();
    manager->LightImpect();
    manager->MediumImpect();
    manager->HeavyImpect();
    manager->WinEffect();
    manager->FailureImpect();
    const auto& cues = world.service<Haptics>()->cues();
    ASSERT_EQ(cues.size(), 5u);
    const HapticPattern expected[] = {HapticPattern::lightImpact, HapticPattern::mediumImpact,
                                      HapticPattern::heavyImpact, HapticPattern::success,
                                      HapticPattern::failure};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cues[i].pattern, expected[i]);
        EXPECT_FALSE(cues[i].fallbackToVibration);
        EXPECT_TRUE(cues[i].alsoRumble);
        EXPECT_EQ(cues[i].controller, -1);
        EXPECT_EQ(cues[i].host, "AudioManager(Clone)");
    }
}

TEST_F(AudioManagerTest, SecondManagerDestroysItselfAndKeepsTheFirstPlaying) {
    manager->musicSource->play();
    frames(3);
    // The three frames that follow let the change happen. It builds a second manager beside the
    // persistent first one, and only the first may remain.
    world.loadScene("Second");
    frames(3);
    EXPECT_EQ(AudioManager::instance.get(), manager);
    EXPECT_EQ(world.findObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_TRUE(manager->musicSource->isPlaying()) << "music started before the change plays on";
    EXPECT_TRUE(manager->gameObject().persistent());
}

}  // namespace
}  // namespace pawline
