/*
 * Registers one manager as the shared instance and routes sound, music and vibration requests
 * through it. The first manager to wake claims the instance and is kept across scene loads, and
 * later ones remove themselves. The switches work by volume alone: they neither stop nor start a
 * source, and they record their state in a field that is not written to the preferences here.
 * Vibration cues all pass through one helper that sets the shared options.
 */
#include "common/audio_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/application.h"

namespace pawline {

Ref<AudioManager> AudioManager::instance;

namespace {
constexpr float musicVolume = 0.4f;
}

void AudioManager::fields(FieldVisitor& v) {
    v("musicSource", musicSource);
    v("failAudio", failAudio);
    v("winAudio", winAudio);
    v("dogAudio", dogAudio);
    v("buttonAudio", buttonAudio);
    v("breakAudio", breakAudio);
    v("kisSound", kisSound);
    v("rewardSound", rewardSound);
    v("coinCollectionSound", coinCollectionSound);
    v("love", love);
    v("drawingSound", drawingSound);
    v("kisses", kisses);
    v("bgs", bgs);
    v("santa", santa);
    v("christmiswish", christmiswish);
    v("popUpSound", popUpSound);
    v("smash", smash);
    v("fireWork", fireWork);
    v("hit", hit);
    v("blast", blast);
    v("effect1", effect1);
    v("effect2", effect2);
    v("childrenChristmas", childrenChristmas);
    v("mainmenu", mainmenu);
    v("soundState", soundState);
    v("musicState", musicState);
}

// A duplicate returns before it touches the instance, so references held through it stay on the
// first manager.
void AudioManager::awake() {
    // A scene that brings its own copy keeps the one carried over from earlier scenes.
    if (world().findObjectsOfType<AudioManager>().size() > 1) {
        world().destroy(gameObject());
        return;
    }
    instance = Ref<AudioManager>(std::static_pointer_cast<AudioManager>(shared_from_this()));
    world().dontDestroyOnLoad(gameObject());
    if (auto* app = world().service<Application>()) app->setKeepScreenOn(true);
}

// A duplicate being destroyed is not the instance, so this test keeps it from clearing the
// surviving manager's reference.
void AudioManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

// An unassigned source is skipped silently. The clip is set before play so that the new one is
// heard.
void AudioManager::playOn(AudioSource* source, const Clip& clip) {
    if (!source) return;
    source->setClip(clip);
    source->play();
}

void AudioManager::PlayEffect1(const Clip& clip) {
    playOn(effect1.get(), clip);
}

void AudioManager::PlayEffect2(const Clip& clip) {
    playOn(effect2.get(), clip);
}

// Sources left unassigned are dropped, so callers can use each pointer without a null test and the
// result may hold fewer than ten.
std::vector<AudioSource*> AudioManager::switchedSources() const {
    std::vector<AudioSource*> out;
    for (const Ref<AudioSource>* r : {&failAudio, &dogAudio, &winAudio, &buttonAudio, &breakAudio, &kisSound,
                                      &rewardSound, &coinCollectionSound, &love, &drawingSound}) {
        if (AudioSource* s = r->get()) out.push_back(s);
    }
    return out;
}

void AudioManager::TurnSoundOff() {
    for (AudioSource* s : switchedSources()) s->setVolume(0.0f);
    soundState = 0;
}

// Every switched source goes to full volume; a level set on it earlier is not restored.
void AudioManager::TurnSoundOn() {
    for (AudioSource* s : switchedSources()) s->setVolume(1.0f);
    soundState = 1;
}

void AudioManager::TurnMusicOff() {
    if (AudioSource* m = musicSource.get()) m->setVolume(0.0f);
    musicState = 0;
}

// The state is recorded even when no music source is assigned.
void AudioManager::TurnMusicOn() {
    if (AudioSource* m = musicSource.get()) m->setVolume(musicVolume);
    musicState = 1;
}

// Does nothing when the world has no haptics service.
void AudioManager::haptic(HapticPattern pattern) {
    Haptics* haptics = world().service<Haptics>();
    if (!haptics) return;
    HapticOptions options;
    options.fallbackToVibration = false;
    options.alsoRumble = true;
    options.controller = -1;
    options.host = Ref<Component>(shared_from_this());
    haptics->play(pattern, options);
}

void AudioManager::LightImpect() {
    haptic(HapticPattern::lightImpact);
}

void AudioManager::MediumImpect() {
    haptic(HapticPattern::mediumImpact);
}

void AudioManager::HeavyImpect() {
    haptic(HapticPattern::heavyImpact);
}

void AudioManager::WinEffect() {
    haptic(HapticPattern::success);
}

void AudioManager::FailureImpect() {
    haptic(HapticPattern::failure);
}

}  // namespace pawline
