#include "meta/meta_components.h"

#include "meta/audio_manager.h"
#include "meta/store.h"
#include "platform/content/component_registry.h"

namespace pawline {

void registerMetaComponents(ComponentRegistry& registry) {
    registry.add<AudioManager>();
    registry.add<Store>();
}

}  // namespace pawline
