#pragma once

namespace pawline {

class World;

/// Lets the page that runs the browser build read the game: window.pawline.state() in web/page.js returns
/// this world's state dump as JSON, the same document --dump-state writes, for the browser tests and for
/// anyone debugging in the browser's console. Nothing to do on the desktop.
#ifdef __EMSCRIPTEN__
void exposeToPage(World& world);
/// The world shown to the page, or nullptr before the game has set up.
World* pageWorld();
#else
inline void exposeToPage(World&) {}
#endif

}  // namespace pawline
