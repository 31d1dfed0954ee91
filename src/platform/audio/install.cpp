/*
 * Connects the audio parts to a world and its content: the asset loader hands out clips whose
 * samples come later, and the system plays them through the backend chosen here. The system and
 * the haptics service are each added only if the world lacks one, so a second call keeps the
 * backend and the recorded events.
 */
#include "platform/audio/install.h"

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_prefetch.h"
#include "platform/audio/clip_synthesizer.h"
#include "platform/audio/haptics.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

namespace pawline {

void installAudio(World& world, Content& content, bool headless) {
    content.components().add<AudioSource>();
    content.assets().addKind<AudioClip>("audio clip", [](const std::string& path, std::string& error) {
        return ClipSynthesizer::makeLazy(path, error);
    });

    if (!world.system<AudioSystem>()) {
        std::unique_ptr<AudioBackend> backend;
        if (!headless) {
            // The game's sounds are made on a worker from the start, ahead of the scenes that play them.
            ClipPrefetch::start();
            std::string error;
            backend = MixerAudioBackend::open(error);
            if (!backend) world.log().info("Sound is off: no audio device could be opened (" + error + ")");
        }
        // AudioSystem::backendName() uses the backend without a null check, so there must be one.
        if (!backend) backend = std::make_unique<NullAudioBackend>();
        world.addSystem(std::make_unique<AudioSystem>(world, std::move(backend)));
    }
    if (!world.service<Haptics>()) world.setService(std::make_shared<Haptics>(world));
}

}  // namespace pawline
