#pragma once

namespace pawline {

/// Makes what was just written to the data folder outlast the process. On the desktop a write is on disk
/// when it returns, so this does nothing. In the browser the data folder is memory backed by the page's
/// IndexedDB: this starts copying it there (one copy at a time; writes made meanwhile are copied by one
/// more pass right after), so that a closed tab loses nothing written before.
#ifdef __EMSCRIPTEN__
void persistSavedFiles();
#else
inline void persistSavedFiles() {}
#endif

}  // namespace pawline
