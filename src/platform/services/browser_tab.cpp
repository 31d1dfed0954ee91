#ifdef __EMSCRIPTEN__
#include "platform/services/browser_tab.h"

#include <emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace pawline {

void openInBrowserTab(const std::string& address) {
    // noopener: the new tab gets no handle on the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
}

}  // namespace pawline
#endif
