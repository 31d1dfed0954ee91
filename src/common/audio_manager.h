#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/haptics.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// The one owner of the game's sound sources and shared clips, and the way to the vibration cues. Made in
/// the first scene, it survives every scene change; a copy that a later scene brings destroys itself, so
/// music started before the change plays on. Other components play its sources directly or call its
/// effect operations; the settings screen drives its two switches.
class AudioManager : public ComponentOf<AudioManager> {
public:
    using Clip = AssetRef<AudioClip>;

    /// The live manager.
    static Ref<AudioManager> instance;

    const char* typeName() const override { return "AudioManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    /// Makes clip the clip of effect1 and starts it from the beginning, cutting off what it played.
    void PlayEffect1(const Clip& clip);
    /// The same on effect2.
    void PlayEffect2(const Clip& clip);
    /// Silences the ten switched sources (music and the two effect sources are not switched).
    void TurnSoundOff();
    void TurnSoundOn();
    /// Music plays on silently while off, so switching it on resumes where it is.
    void TurnMusicOff();
    /// Music comes back at 0.4, its normal level.
    void TurnMusicOn();

    // Vibration cues; they are given whatever the sound switch says.
    void LightImpect();
    void MediumImpect();
    void HeavyImpect();
    void WinEffect();
    void FailureImpect();

    /// The ten sources the sound switch covers.
    std::vector<AudioSource*> switchedSources() const;

    Ref<AudioSource> musicSource;
    Ref<AudioSource> failAudio;
    Ref<AudioSource> winAudio;
    Ref<AudioSource> dogAudio;
    Ref<AudioSource> buttonAudio;
    Ref<AudioSource> breakAudio;
    Ref<AudioSource> kisSound;
    Ref<AudioSource> rewardSound;
    Ref<AudioSource> coinCollectionSound;
    Ref<AudioSource> love;
    Ref<AudioSource> drawingSound;
    std::vector<Clip> kisses;
    std::vector<Clip> bgs;
    Clip santa;
    Clip christmiswish;
    Clip popUpSound;
    Clip smash;
    Clip fireWork;
    Clip hit;
    Clip blast;
    Ref<AudioSource> effect1;
    Ref<AudioSource> effect2;
    Clip childrenChristmas;
    Clip mainmenu;
    int soundState = 1;
    int musicState = 1;

private:
    void playOn(AudioSource* source, const Clip& clip);
    void haptic(HapticPattern pattern);
};

}  // namespace pawline
