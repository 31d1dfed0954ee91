#include "platform/services/install.h"

#include <memory>

#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/services/app_settings.h"
#include "platform/services/application.h"
#include "platform/services/network_status.h"
#include "platform/services/screen_upkeep.h"
#include "platform/services/url_opener.h"

namespace pawline {

void installServices(World& world, Content&, const AppSettings& settings) {
    world.setService(std::make_shared<Application>(world.log(), settings.packageIdentifier));
    world.setService(std::make_shared<NetworkStatus>(settings.reachability));
    UrlOpenerDef opener;
    opener.program = settings.browserProgram;
    opener.headless = settings.headless;
    world.setService(std::make_shared<UrlOpener>(world.log(), opener));

    if (settings.screenWidth > 0 && settings.screenHeight > 0) {
        screenOf(world).setSize(settings.screenWidth, settings.screenHeight);
    }
    if (!world.system<ScreenUpkeep>()) {
        world.addSystem(std::make_unique<ScreenUpkeep>(settings.safeAreaInsets)).apply(world);
    }
}

}  // namespace pawline
