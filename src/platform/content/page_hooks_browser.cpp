#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/content/page_hooks.h"
#include "platform/content/state_dump.h"

namespace pawline {

namespace {

World* shown = nullptr;

}  // namespace

void exposeToPage(World& world) {
    shown = &world;
}

World* pageWorld() {
    return shown;
}

}  // namespace pawline

extern "C" {

// The state dump as JSON text, valid until the next call (the page copies it at once).
EMSCRIPTEN_KEEPALIVE const char* pawline_state_json() {
    static std::string text;
    text = pawline::shown ? pawline::StateDump::dump(*pawline::shown).dump() : "null";
    return text.c_str();
}
}
#endif
