#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/core/host_loop.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    using namespace pawline;
    std::string error;
    auto options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "pawline: %s\n", printableLine(error).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("pawline %s\n", GameApp::version().c_str());
        return 0;
    }
    options->crashReport = true;
    if (!options->headless && !hostHasDisplay()) {
        std::fprintf(stderr, "pawline: no display found, running the headless demo instead\n");
        GameApp::useHeadlessDemo(*options);
    }
    // On the heap: in a browser the page's frames go on using the game after main has been left.
    auto app = std::make_unique<GameApp>(std::move(*options));
    // Errors quote files and the command line: each is printed as one line.
    if (!app->setUp(error)) {
        std::fprintf(stderr, "pawline: %s\n", printableLine(error).c_str());
        return 2;
    }
    const int status = app->run(error);
    if (status != 0) std::fprintf(stderr, "pawline: %s\n", printableLine(error).c_str());
    if (status == 0 && app->isDemo()) std::printf("%s\n", app->demoSummary().c_str());
    return status;
}
