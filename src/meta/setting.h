#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIImage;
class UIText;

/// The settings screen: music and sound switches, each a button with an on/off picture and an "ON" or
/// "OFF" label. It alone reads and writes "Music" and "Sound" (0 or absent: on; anything else: off) and
/// applies them to the audio manager: once before its first frame, and at each toggle.
class Setting : public ComponentOf<Setting> {
public:
    const char* typeName() const override { return "Setting"; }
    void fields(FieldVisitor& v) override;
    void start() override { Refresh(); }

    /// Applies the saved switches to the pictures, labels and the audio manager.
    void Refresh();
    void ToggleMusic();
    void ToggleSound();

    Ref<UIImage> musicImage;
    Ref<UIImage> soundImage;
    /// Sprite names of the on and off looks.
    std::string musicOn = "toggle/on";
    std::string musicOff = "toggle/off";
    std::string soundOn = "toggle/on";
    std::string soundOff = "toggle/off";
    Ref<UIText> musicTxt;
    Ref<UIText> soundTxt;

private:
    void showMusic(bool on);
    void showSound(bool on);
};

}  // namespace pawline
