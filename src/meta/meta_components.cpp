#include "meta/meta_components.h"

#include "meta/audio_manager.h"
#include "platform/content/component_registry.h"

namespace pawline {

void registerMetaComponents(ComponentRegistry& registry) {
    registry.add<AudioManager>();
}

}  // namespace pawline
