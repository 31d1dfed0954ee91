#pragma once

namespace pawline {

class Content;
class World;

/// Registers the AudioSource component and the "audio clip" asset kind (sounds are made in code by
/// resource path, see ClipSynthesizer), adds the AudioSystem and the Haptics service. Headless runs, and
/// machines where no sound device opens, get the silent backend (the latter with one line in the log).
void installAudio(World& world, Content& content, bool headless);

}  // namespace pawline
