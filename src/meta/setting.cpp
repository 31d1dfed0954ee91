/*
 * Keeps the two saved switches, their pictures and labels, and the audio manager in step. Each
 * toggle saves the new value first and then goes through the same show function that Refresh()
 * uses at start, so both routes give the same result. Without an audio manager the screen still
 * updates and the choice is still saved.
 */
#include "meta/setting.h"

#include "common/audio_manager.h"
#include "common/menu_support.h"
#include "common/saved_keys.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace pawline {

void Setting::fields(FieldVisitor& v) {
    v("musicImage", musicImage);
    v("soundImage", soundImage);
    v("musicOn", musicOn);
    v("musicOff", musicOff);
    v("soundOn", soundOn);
    v("soundOff", soundOff);
    v("musicTxt", musicTxt);
    v("soundTxt", soundTxt);
}

void Setting::showMusic(bool on) {
    if (musicImage) musicImage->sprite = on ? musicOn : musicOff;
    if (musicTxt) musicTxt->text = on ? "ON" : "OFF";
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) return;
    if (on) {
        audio->TurnMusicOn();
    } else {
        audio->TurnMusicOff();
    }
}

void Setting::showSound(bool on) {
    if (soundImage) soundImage->sprite = on ? soundOn : soundOff;
    if (soundTxt) soundTxt->text = on ? "ON" : "OFF";
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) return;
    if (on) {
        audio->TurnSoundOn();
    } else {
        audio->TurnSoundOff();
    }
}

void Setting::Refresh() {
    showMusic(Prefs::getInt(keys::music) == 0);
    showSound(Prefs::getInt(keys::sound) == 0);
}

void Setting::ToggleMusic() {
    // Asked for before the switch changes, so the click is played under the old setting.
    playButtonSound();
    const bool wasOff = Prefs::getInt(keys::music) != 0;
    Prefs::setInt(keys::music, wasOff ? 0 : 1);
    showMusic(wasOff);
}

void Setting::ToggleSound() {
    playButtonSound();
    const bool wasOff = Prefs::getInt(keys::sound) != 0;
    // The old "off" is the new "on": a saved 1 gives wasOff true, saves 0 and shows ON.
    Prefs::setInt(keys::sound, wasOff ? 0 : 1);
    showSound(wasOff);
}

}  // namespace pawline
